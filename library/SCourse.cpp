#include "library/SCourse.h"

#include "app/Elision.h"
#include "library/CourseContent.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegment.h"
#include "library/WText.h"

#include <QLabel>
#include <QVBoxLayout>

SCourse::SCourse(QWidget* parent) : WSPane(parent)
{
}

WContent* SCourse::MakeRow(const ContentRow& row, const QDir& folder, QWidget* parent)
{
    WContent* widget = nullptr;
    if (row.kind == ContentRow::MediaKind) {
        auto* media = new WMedia(row, folder, parent);
        connect(media, &WMedia::AddDownload, this, &SCourse::AddDownload);
        connect(media, &WMedia::DeleteFiles, this, &SCourse::DeleteFiles);
        widget = media;
    } else if (row.kind == ContentRow::TextKind) {
        widget = new WText(row, parent);
    } else {
        widget = new WExam(row, parent);
    }
    connect(widget, &WContent::Clicked, this, &SCourse::Activate);
    return widget;
}

void SCourse::Load(const QDir& folder, const QJsonObject& info, const QJsonArray& items, const QJsonObject& userState)
{
    ResetSearch();
    rows.clear();
    topLevel.clear();
    Title()->setText(Elision::Elide(info.value(QLatin1String("name")).toString()));
    QWidget* content = NewContent();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);

    const CourseContent course = CourseContent::Parse(folder, items, userState);
    QVector<WSegment*> segments;
    for (const ContentSegment& segment : course.segments)
        segments.append(new WSegment(segment.title, segment.description, content));
    for (const ContentRow& row : course.rows) {
        WSegment* holder = row.segment >= 0 ? segments.at(row.segment) : nullptr;
        WContent* widget = MakeRow(row, folder, holder ? holder->Container() : content);
        widget->SetSegment(holder);
        if (row.gate >= 0)
            widget->SetGate(static_cast<WExam*>(rows.at(row.gate)));
        if (holder)
            holder->AddRow(widget);
        rows.append(widget);
    }
    for (const CourseContent::Entry& entry : course.topLevel) {
        WSearch* widget = entry.segment ? static_cast<WSearch*>(segments.at(entry.index)) : rows.at(entry.index);
        layout->addWidget(widget);
        topLevel.append(widget);
    }
    layout->addStretch();
    show();
}

void SCourse::Search(const QString& query)
{
    for (WSearch* row : qAsConst(topLevel))
        row->Search(query);
}
