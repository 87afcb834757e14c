/*
 * Shows the download queue as a list of course groups with their rows and passes the user's
 * presses back to the queue. The queue holds the truth: its signals lead to Added, Removed and
 * Progressed, and after entries come or go Sync compares the queue's rows with the groups, while
 * Fill does the same for the rows of one group. Two hashes carry the state between them, one of
 * groups by course key and one of row widgets by entry id. An entry may have no widget, so row
 * updates allow for a null one and Make catches up later. Tallies are built once the pane is
 * shown.
 */
#include "downloads/SDownloads.h"

#include "app/look/AccessRoles.h"
#include "app/look/Theme.h"
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "downloads/WDownload.h"
#include "downloads/WDownloadCourse.h"
#include "library/CourseContent.h"
#include "library/StorageView.h"
#include "net/ServerAddress.h"
#include "store/CourseStore.h"

#include <QDesktopServices>
#include <QIcon>
#include <QJsonDocument>
#include <QLabel>
#include <QSet>
#include <QUrl>
#include <QVBoxLayout>

SDownloads::SDownloads(QWidget* parent, DownloadQueue::Clock now) : WPane(parent), queue(std::move(now))
{
    Title()->setText(tr("Download List"));
    reset = AddHeaderButton(QStringLiteral("refresh"), tr("Reset Errors"));
    pause = AddHeaderButton(QStringLiteral("pause"), tr("Pause/Download"));
    help = AddHeaderButton(QStringLiteral("help"), tr("Downloads Help"));
    reset->hide();
    // Scheduled downloading is off until the settings hand over the window.
    pause->hide();
    pause->setIcon(QIcon(queue.PauseIcon()));

    // Neither notice is hidden on creation: the one for downloads off holds until the queue's
    // first OffChanged, the one for an empty list is set from the queue further down.
    off = Notice(tr("Downloads Off."));
    empty = Notice(tr("Downloads Empty."));
    Outer()->insertWidget(1, off);
    Outer()->insertWidget(2, empty);

    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(0);
    auto* holder = new QWidget(Content());
    holder->setProperty(AccessRoles::Role, int(QAccessible::List));
    AccessRoles::Built(holder);
    list = new QVBoxLayout(holder);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(25);
    layout->addWidget(holder);
    layout->addStretch();

    // The queue may already hold entries, and signals tell only of later changes, so the groups
    // and the empty notice take their first state from it directly.
    Sync();
    empty->setVisible(queue.Rows().isEmpty());

    connect(reset, &QPushButton::clicked, &queue, &DownloadQueue::ResetErrors);
    // Only the queue's state is switched here; the button's new icon comes back through
    // PauseIconChanged.
    connect(pause, &QPushButton::clicked, this, [this] { queue.SetPaused(!queue.Paused()); });
    connect(help, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(ServerAddress::Help(QStringLiteral("downloads")))); });
    connect(&queue, &DownloadQueue::Added, this, &SDownloads::Added);
    connect(&queue, &DownloadQueue::Removed, this, &SDownloads::Removed);
    connect(&queue, &DownloadQueue::Progressed, this, &SDownloads::Progressed);
    // An entry beyond its group's limit has no row. Its status is not lost, as Make reads it from
    // the queue when the row is made.
    connect(&queue, &DownloadQueue::StatusChanged, this, [this](qint64 id, int status, int detail) {
        if (WDownload* row = Row(id))
            row->SetStatus(status, detail);
    });
    // The row takes a number, not a flag: 0 starts the spinner and 1 stops it.
    connect(&queue, &DownloadQueue::SpinnerChanged, this, [this](qint64 id, bool spinning) {
        if (WDownload* row = Row(id))
            row->SetSpinner(spinning ? 0 : 1);
    });
    connect(&queue, &DownloadQueue::CoursePausedChanged, this,
            [this](const QByteArray& lid, const QByteArray& cid, bool paused) {
                if (WDownloadCourse* group = Group(lid, cid))
                    group->SetPaused(paused);
            });
    connect(&queue, &DownloadQueue::EmptyChanged, empty, &QWidget::setVisible);
    connect(&queue, &DownloadQueue::OffChanged, this, [this](bool isOff) {
        off->setVisible(isOff);
        pause->setVisible(!isOff);
    });
    connect(&queue, &DownloadQueue::PauseIconChanged, this, [this](const QString& icon) { pause->setIcon(QIcon(icon)); });
    connect(&queue, &DownloadQueue::ResetErrorsChanged, reset, &QWidget::setVisible);
}

QLabel* SDownloads::Notice(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // A style sheet with a border sets the label's margins itself, so the
    // 15 pixels around the text are given as padding.
    label->setStyleSheet(QStringLiteral("background: %1; border-top: 1px solid %2; padding: 15px;")
                             .arg(QLatin1String(Theme::ColorNoticeBack), QLatin1String(Theme::ColorNoticeBorder)));
    return label;
}

DownloadQueue::Outcome SDownloads::Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low,
                                       qint64 size, const QString& name)
{
    return queue.Add(lid, cid, mid, low, size, name);
}

void SDownloads::SetWindow(int from, int till)
{
    queue.SetWindow(from, till);
}

bool SDownloads::SetPaused(bool paused, const QByteArray& mid)
{
    return queue.SetPaused(paused, mid);
}

void SDownloads::SetPlaying(const QByteArray& mid)
{
    queue.SetPlaying(mid);
}

// Walks the layout because the hash of courses has no order; the cast skips items that are not
// groups.
QList<WDownloadCourse*> SDownloads::Groups() const
{
    QList<WDownloadCourse*> ordered;
    for (int index = 0; index < list->count(); ++index) {
        if (auto* group = qobject_cast<WDownloadCourse*>(list->itemAt(index)->widget()))
            ordered << group;
    }
    return ordered;
}

// An unknown key gives a default Course, whose widget is null, so the caller gets null and nothing
// is inserted.
WDownloadCourse* SDownloads::Group(const QByteArray& lid, const QByteArray& cid) const
{
    return courses.value(DownloadQueue::CourseKey(lid, cid)).widget;
}

QList<WDownload*> SDownloads::Rows() const
{
    QList<WDownload*> ordered;
    for (WDownloadCourse* group : Groups()) {
        QVBoxLayout* rowList = group->List();
        for (int index = 0; index < rowList->count(); ++index) {
            if (auto* row = qobject_cast<WDownload*>(rowList->itemAt(index)->widget()))
                ordered << row;
        }
    }
    return ordered;
}

// Works in three passes: sort the queue's rows by course, drop groups with no entries left, then
// create, place and fill the rest. Courses come in the order of their first entry: rows A1, B1, A2
// give the order A, B with the indices 0, 2 for A and 1 for B.
void SDownloads::Sync()
{
    const QVector<DownloadQueue::Row>& all = queue.Rows();
    QVector<QByteArray> order;
    QHash<QByteArray, QVector<int>> indices;
    for (int index = 0; index < all.size(); ++index) {
        const QByteArray key = DownloadQueue::CourseKey(all.at(index).lid, all.at(index).cid);
        auto found = indices.find(key);
        if (found == indices.end()) {
            order << key;
            found = indices.insert(key, {});
        }
        found->append(index);
    }
    // The iterator moves on either by the increment or by what erase returns, never both, or a
    // course would be skipped.
    for (auto course = courses.begin(); course != courses.end();) {
        if (indices.contains(course.key())) {
            ++course;
            continue;
        }
        // The ids leave the hash before the group goes, so that Row cannot hand out a deleted
        // widget.
        for (const qint64 id : qAsConst(course->shown))
            rows.remove(id);
        course->widget->hide();
        list->removeWidget(course->widget);
        course->widget->deleteLater();
        course = courses.erase(course);
    }
    for (int position = 0; position < order.size(); ++position) {
        const QByteArray& key = order.at(position);
        // A course seen for the first time gets an empty record here, and its null widget marks it
        // as one to set up.
        Course& course = courses[key];
        if (!course.widget) {
            const DownloadQueue::Row& first = all.at(indices.value(key).constFirst());
            course.lid = first.lid;
            course.cid = first.cid;
            const std::optional<CourseStore::Course> stored = CourseStore::Find(course.lid, course.cid);
            course.name = stored ? QJsonDocument::fromJson(stored->info).object().value(QLatin1String("name")).toString()
                                 : QString();
            // A course gone from the library, or one without a name, still needs a heading.
            if (course.name.isEmpty())
                course.name = QString::fromLatin1(course.cid.toHex());
            course.widget = new WDownloadCourse(course.name, list->parentWidget());
            course.widget->SetPaused(queue.CoursePaused(course.lid, course.cid));
            // The handlers capture the key and look the course up at each press, since a reference
            // into the hash would not outlive changes to it.
            connect(course.widget, &WDownloadCourse::Pause, this, [this, key] {
                const Course& group = courses.value(key);
                queue.SetCoursePaused(group.lid, group.cid, !queue.CoursePaused(group.lid, group.cid));
            });
            connect(course.widget, &WDownloadCourse::Remove, this, [this, key] { ConfirmRemove(key); });
            connect(course.widget, &WDownloadCourse::More, this, [this, key] {
                // Raises the limit by one page, say from 50 to 100; Fill then makes only the rows
                // still missing.
                courses[key].limit += Page;
                Sync();
            });
        }
        // Everything before this position is already in order. With A, B, C on screen and C, A, B
        // wanted, C moves to the front and the other two then match. For a new group the removal
        // does nothing.
        if (list->indexOf(course.widget) != position) {
            list->removeWidget(course.widget);
            list->insertWidget(position, course.widget);
        }
        Fill(course, indices.value(key));
    }
    // Counting is put off while the pane is hidden; showEvent makes up for it.
    if (isVisible())
        CountAll();
}

// The group shows the first rows of its course; rows only ever join a
// course at its end, so what it shows stays the start of what it has.
void SDownloads::Fill(Course& course, const QVector<int>& indices)
{
    const QVector<DownloadQueue::Row>& all = queue.Rows();
    // Removed has already taken the widgets of deleted entries out of the hash, so ids missing
    // there are dropped first. The positions below then match the widgets left in the layout.
    course.shown.erase(std::remove_if(course.shown.begin(), course.shown.end(),
                                      [this](qint64 id) { return !rows.contains(id); }),
                       course.shown.end());
    const int count = qMin(course.limit, indices.size());
    // Rows already in place are kept and gaps are filled. With a limit of 3, entries 1 to 5 and
    // entry 2 deleted, 1 and 3 stay and 4 is made at position 2. This needs the entries of a
    // course to keep their relative order, or a shown entry would get a second widget.
    for (int position = 0; position < count; ++position) {
        const DownloadQueue::Row& row = all.at(indices.at(position));
        if (position < course.shown.size() && course.shown.at(position) == row.id)
            continue;
        course.widget->List()->insertWidget(position, Make(row, course.widget->List()->parentWidget()));
        course.shown.insert(position, row.id);
    }
    // The first count ids now match the queue, so any surplus is taken from the end, which leaves
    // the other positions alone.
    while (course.shown.size() > count) {
        WDownload* row = rows.take(course.shown.takeLast());
        row->hide();
        course.widget->List()->removeWidget(row);
        row->deleteLater();
    }
    // With 120 entries and a limit of 50 this passes 70, and 0 once every entry has its row.
    course.widget->SetMore(indices.size() - count);
}

// Registers the row in the hash, which Fill and Removed rely on to tell which entries have a
// widget.
WDownload* SDownloads::Make(const DownloadQueue::Row& row, QWidget* parent)
{
    auto* widget = new WDownload(row.id, row.name, parent);
    rows.insert(row.id, widget);
    connect(widget, &WDownload::Delete, &queue, &DownloadQueue::Remove);
    connect(widget, &WDownload::OpenFolder, this, &SDownloads::ShowFolder);
    // A row made late shows what the queue knows of its entry.
    if (row.percent >= 0)
        widget->SetPercent(row.percent);
    if (row.status > 0)
        widget->SetStatus(row.status, row.detail);
    // This comes after the status because SetStatus stops the spinner, while starting the spinner
    // hides the error icon.
    if (row.id == queue.CurrentId() && queue.Worker().Busy())
        widget->SetSpinner(0);
    return widget;
}

void SDownloads::Added(const QVector<qint64>& ids)
{
    const QSet<qint64> added(ids.cbegin(), ids.cend());
    QHash<QByteArray, QVector<DownloadStore::Row>> listed;
    for (const DownloadQueue::Row& row : queue.Rows()) {
        if (added.contains(row.id))
            listed[DownloadQueue::CourseKey(row.lid, row.cid)].append(row);
    }
    // The tallies learn of the new rows before Sync. Sync may build tallies from the whole queue,
    // new rows included, and those would otherwise be given the same rows twice.
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        auto course = courses.find(it.key());
        if (course != courses.end() && course->tally)
            course->tally->Listed(it.value());
    }
    Sync();
    for (const Course& course : qAsConst(courses))
        ShowFigures(course);
}

void SDownloads::Removed(const QVector<qint64>& ids)
{
    // The hash must lose these ids before Sync, as Fill judges by it which rows are gone; Fill
    // then moves later entries up into the free places.
    for (const qint64 id : ids) {
        if (WDownload* row = rows.take(id)) {
            row->hide();
            row->parentWidget()->layout()->removeWidget(row);
            // Deletion waits for the event loop, since the row's own Delete signal may still be
            // running.
            row->deleteLater();
        }
    }
    for (Course& course : courses) {
        if (course.tally)
            course.tally->Left(ids);
    }
    Sync();
    for (const Course& course : qAsConst(courses))
        ShowFigures(course);
}

void SDownloads::Progressed(qint64 id, int percent)
{
    if (WDownload* row = Row(id))
        row->SetPercent(percent);
    // The figures follow the progress even when the entry has no row.
    for (Course& course : courses) {
        if (course.tally && course.tally->Has(id)) {
            course.tally->Progress(id, percent);
            ShowFigures(course);
        }
    }
}

void SDownloads::showEvent(QShowEvent* event)
{
    WPane::showEvent(event);
    CountAll();
}

// A course that has its tally is skipped, so repeated calls from Sync and showEvent cost one pass
// over the queue and count only new groups.
void SDownloads::CountAll()
{
    QHash<QByteArray, QVector<DownloadStore::Row>> listed;
    for (const DownloadQueue::Row& row : queue.Rows()) {
        const QByteArray key = DownloadQueue::CourseKey(row.lid, row.cid);
        // Only known courses are collected, so the lookup by key below cannot create a record
        // without a widget.
        if (courses.contains(key) && !courses.value(key).tally)
            listed[key].append(row);
    }
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        Course& course = courses[it.key()];
        const std::optional<CourseStore::Course> stored = CourseStore::Find(course.lid, course.cid);
        if (!stored) {
            course.tally.emplace(nullptr, QString(), it.value());
        } else {
            const CourseContent content = CourseContent::Stored(*stored);
            // The content lives only to the end of this block, so the tally has to take what it
            // needs from it while being built.
            course.tally.emplace(&content, stored->path, it.value());
        }
        ShowFigures(course);
    }
}

void SDownloads::ShowFigures(const Course& course)
{
    if (course.tally && course.widget)
        course.widget->SetFigures(course.tally->Sum());
}

void SDownloads::ConfirmRemove(const QByteArray& key)
{
    const Course& course = courses.value(key);
    if (!course.widget)
        return;
    // The answer comes later, when the record may be gone, so the button's handler keeps its own
    // copies of both ids.
    const QByteArray lid = course.lid;
    const QByteArray cid = course.cid;
    auto* dialog = new WDialog(window());
    dialog->AddButton(tr("Cancel"), nullptr);
    dialog->AddButton(tr("Remove"), [this, lid, cid] { queue.RemoveCourse(lid, cid); });
    dialog->SetText(tr("Remove Course Downloads %1?").arg(course.name.toHtmlEscaped()), true);
}

void SDownloads::ShowFolder(qint64 id)
{
    // The entry may have left the queue since the row was pressed, which gives a negative index.
    const int index = queue.IndexOf(id);
    if (index < 0)
        return;
    const DownloadQueue::Row& row = queue.Rows().at(index);
    if (const auto course = CourseStore::Find(row.lid, row.cid)) {
        StorageView::Show(window(), course->path);
        return;
    }
    auto* dialog = new WDialog(window());
    dialog->AddButton(tr("Close"), nullptr);
    dialog->SetText(tr("Course Gone."), true);
}
