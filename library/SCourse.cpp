#include "library/SCourse.h"

#include "app/look/Elision.h"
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

WContent* SCourse::MakeRow(int index, QWidget* parent, WSegment* holder)
{
    const ContentRow& row = content->rows.at(index);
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
    rows[index] = widget;
    widget->SetSegment(holder);
    // The gate comes before the row, so making it never comes back here.
    if (row.gate >= 0)
        widget->SetGate(static_cast<WExam*>(Row(row.gate)));
    connect(widget, &WContent::Clicked, this, &SCourse::Activate);
    return widget;
}

void SCourse::Load(const QDir& courseFolder, const QJsonObject& info, const QJsonArray& items,
                   const QJsonObject& userState)
{
    ResetSearch();
    folder = courseFolder;
    content = std::make_shared<const CourseContent>(CourseContent::Parse(folder, items, userState));
    rows = QVector<WContent*>(content->rows.size(), nullptr);
    segments.clear();
    topLevel.clear();
    Title()->setText(Elision::Elide(info.value(QLatin1String("name")).toString()));
    QWidget* list = NewContent();
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);

    const WSegment::RowMaker make = [this](int row, WSegment* holder) {
        return MakeRow(row, holder->Container(), holder);
    };
    for (int index = 0; index < content->segments.size(); ++index)
        segments.append(new WSegment(content, index, make, list));
    for (const CourseContent::Entry& entry : content->topLevel) {
        WSearch* widget = nullptr;
        if (entry.segment)
            widget = segments.at(entry.index);
        else
            widget = MakeRow(entry.index, list, nullptr);
        layout->addWidget(widget);
        topLevel.append(widget);
    }
    layout->addStretch();
    show();
}

WContent* SCourse::Row(int index)
{
    if (!rows.at(index))
        segments.at(content->rows.at(index).segment)->Build();
    return rows.at(index);
}

int SCourse::IndexOf(const QByteArray& id) const
{
    if (!content || id.isEmpty())
        return -1;
    for (int index = 0; index < content->rows.size(); ++index) {
        if (content->rows.at(index).id == id)
            return index;
    }
    return -1;
}

const QVector<WContent*>& SCourse::Rows()
{
    for (WSegment* segment : qAsConst(segments))
        segment->Build();
    return rows;
}

void SCourse::Search(const QString& query)
{
    for (WSearch* row : qAsConst(topLevel))
        row->Search(query);
}
