/*
 * Fills the course page and keeps its rows and counts in step with the learner's progress. Load
 * parses the course and makes the segments and the top-level rows; a row inside a segment comes
 * from MakeRow when its segment is built, so its place in rows can be null until then. Progress is
 * held apart from the widgets, by row index: Watched, Opened and Passed change it first and then
 * refresh the widgets that exist.
 */
#include "library/SCourse.h"

#include "app/look/AccessRoles.h"
#include "app/look/Elision.h"
#include "controls/BButton.h"
#include "library/CourseContent.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WText.h"

#include <QLabel>
#include <QVBoxLayout>

SCourse::SCourse(QWidget* parent) : WSPane(parent)
{
    download = AddHeaderButton(QStringLiteral("download"), tr("Download All"));
    download->hide();
    // -1 stands for the whole course, as DownloadPlan::WholeCourse does; a segment's head sends
    // its own index instead.
    connect(download, &QPushButton::clicked, this, [this] { emit DownloadAll(-1); });
}

WContent* SCourse::MakeRow(int index, QWidget* parent, WSegment* holder)
{
    const ContentRow& row = content->rows.at(index);
    WContent* widget = nullptr;
    if (row.kind == ContentRow::MediaKind) {
        auto* media = new WMedia(row, folder, listed, parent);
        connect(media, &WMedia::AddDownload, this, &SCourse::AddDownload);
        connect(media, &WMedia::DeleteFiles, this, &SCourse::DeleteFiles);
        widget = media;
    } else if (row.kind == ContentRow::TextKind) {
        widget = new WText(row, parent);
    } else {
        widget = new WExam(row, parent);
    }
    // Stored before the gate is looked up, since Row may build a segment and so enter MakeRow
    // again for other rows.
    rows[index] = widget;
    widget->SetSegment(holder);
    // A row made late starts from the current progress, so changes that came before it was made
    // are not lost.
    widget->ShowProgress(progress.Share(index), progress.Done(index));
    // The gate comes before the row, so making it never comes back here.
    if (row.gate >= 0)
        widget->SetGate(static_cast<WExam*>(Row(row.gate)));
    connect(widget, &WContent::Clicked, this, &SCourse::Activate);
    return widget;
}

void SCourse::Load(const QDir& courseFolder, const QJsonObject& info, const QJsonArray& items,
                   const QJsonObject& userState, const QVector<ProgressStore::Item>& done,
                   MediaMenu::Listed courseListed)
{
    ResetSearch();
    folder = courseFolder;
    listed = std::move(courseListed);
    content = std::make_shared<const CourseContent>(CourseContent::Parse(folder, items, userState));
    progress = CourseProgress(*content, done);
    // Sized up front with null entries, because rows are filled by content index and not in the
    // order they are made.
    rows = QVector<WContent*>(content->rows.size(), nullptr);
    segments.clear();
    topLevel.clear();
    Title()->setText(Elision::Elide(info.value(QLatin1String("name")).toString()));
    QWidget* list = NewContent();
    list->setProperty(AccessRoles::Role, int(QAccessible::Tree));
    AccessRoles::Built(list);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);

    const WSegment::RowMaker make = [this](int row, WSegment* holder) {
        return MakeRow(row, holder->Container(), holder);
    };
    // All segments exist before the first top-level row is made, because that row's gate may lie
    // inside a segment, which Row then builds. ShowCount also needs the segment to be in the list
    // already.
    for (int index = 0; index < content->segments.size(); ++index) {
        auto* segment = new WSegment(content, index, make, list);
        segments.append(segment);
        ShowCount(index);
        segment->Head()->OfferDownload(content->HasMedia(content->segments.at(index).rows));
        connect(segment->Head(), &WSegHead::DownloadAll, this, [this, index] { emit DownloadAll(index); });
    }
    download->setVisible(content->HasMedia());
    for (const CourseContent::Entry& entry : content->topLevel) {
        WSearch* widget = nullptr;
        if (entry.segment)
            widget = segments.at(entry.index);
        else
            widget = MakeRow(entry.index, list, nullptr);
        // Segments and single rows were created in separate steps; the order of the layout comes
        // from this loop alone.
        layout->addWidget(widget);
        topLevel.append(widget);
    }
    layout->addStretch();
    show();
}

WContent* SCourse::Row(int index)
{
    // Building the segment fills the entry. A top-level row has no segment to build, so it must
    // have been made before it is asked for here.
    if (!rows.at(index))
        segments.at(content->rows.at(index).segment)->Build();
    return rows.at(index);
}

void SCourse::ShowProgress(int index)
{
    // A row without a widget needs no refresh, but its segment's count changes all the same.
    if (rows.at(index))
        rows.at(index)->ShowProgress(progress.Share(index), progress.Done(index));
    const int segment = content->rows.at(index).segment;
    if (segment >= 0)
        ShowCount(segment);
}

void SCourse::ShowCount(int segment)
{
    const CourseProgress::Count count = progress.Of(content->segments.at(segment).rows);
    segments.at(segment)->Head()->SetCount(count.done, count.total);
}

// Shared path of the three progress updates: an id that is not in the course is ignored, and the
// change is made before the display reads it.
void SCourse::Change(const QByteArray& id, const std::function<void(int)>& change)
{
    const int index = IndexOf(id);
    if (index < 0)
        return;
    change(index);
    ShowProgress(index);
}

void SCourse::Watched(const QByteArray& id, const WatchedSeconds& seen)
{
    Change(id, [this, &seen](int index) { progress.SetWatched(index, seen); });
}

void SCourse::Opened(const QByteArray& id)
{
    Change(id, [this](int index) { progress.SetOpened(index); });
}

void SCourse::Passed(const QByteArray& id)
{
    Change(id, [this](int index) { progress.SetPassed(index); });
}

int SCourse::IndexOf(const QByteArray& id) const
{
    // Before the first Load there is no content, so every id is unknown and progress updates do
    // nothing.
    return content ? content->IndexOf(id) : -1;
}

const QVector<WContent*>& SCourse::Rows()
{
    // Builds the segments first, so that their rows have widgets in the returned list. A segment
    // that Row has built already is asked again.
    for (WSegment* segment : qAsConst(segments))
        segment->Build();
    return rows;
}

void SCourse::Search(const QString& query)
{
    // Only top-level widgets are asked; a segment receives the query as one of them.
    for (WSearch* row : qAsConst(topLevel))
        row->Search(query);
}
