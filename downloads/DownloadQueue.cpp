#include "downloads/DownloadQueue.h"

#include "downloads/ReleaseWait.h"

#include "library/JsonRead.h"
#include "playback/MediaFile.h"
#include "store/CourseStore.h"
#include "store/Transaction.h"

#include <QDir>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <limits>
#include <utility>

namespace {
// The window timer fires this long after an edge, so that the check it runs
// lands inside the new state.
constexpr qint64 EdgeMarginMs = 1000;
constexpr int LastHour = 24;  // a window ending at 24 ends at the next midnight

QDateTime HourOfDay(const QDate& day, int hour)
{
    if (hour >= LastHour)
        return QDateTime(day.addDays(1), QTime(0, 0));
    return QDateTime(day, QTime(hour, 0));
}
}  // namespace

DownloadQueue::DownloadQueue(Clock now, QObject* parent) : QObject(parent), now(std::move(now))
{
    qRegisterMetaType<QVector<qint64>>();
    Load();
    windowTimer.setSingleShot(true);
    windowTimer.setTimerType(Qt::VeryCoarseTimer);
    connect(&windowTimer, &QTimer::timeout, this, &DownloadQueue::CheckWindow);
    connect(&worker, &SDownloader::Reported, this, &DownloadQueue::Report, Qt::QueuedConnection);
}

void DownloadQueue::Load()
{
    QVector<Row> stored;
    for (const DownloadStore::Row& row : DownloadStore::Rows())
        stored.append(Row{row});
    Insert(stored);
}

QByteArray DownloadQueue::CourseKey(const QByteArray& lid, const QByteArray& cid)
{
    return lid + '/' + cid;
}

QByteArray DownloadQueue::FileKey(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low)
{
    return CourseKey(lid, cid) + '/' + mid + (low ? 'L' : 'N');
}

bool DownloadQueue::Listed(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low) const
{
    return files.contains(FileKey(lid, cid, mid, low));
}

bool DownloadQueue::Listed(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid) const
{
    return Listed(lid, cid, mid, false) || Listed(lid, cid, mid, true);
}

bool DownloadQueue::CoursePaused(const QByteArray& lid, const QByteArray& cid) const
{
    return pausedCourses.contains(CourseKey(lid, cid));
}

// Rows come in the order they were added, so each batch of a course goes
// after the course's last row; a course's place is where its first row came.
void DownloadQueue::Insert(const QVector<Row>& added)
{
    QVector<QByteArray> courses;
    QHash<QByteArray, QVector<Row>> batches;
    for (const Row& row : added) {
        const QByteArray course = CourseKey(row.lid, row.cid);
        if (!batches.contains(course))
            courses << course;
        batches[course].append(row);
        files.insert(FileKey(row.lid, row.cid, row.mid, row.low));
    }
    for (const QByteArray& course : qAsConst(courses)) {
        const QVector<Row>& batch = batches.value(course);
        int end = -1;
        for (int index = 0; index < rows.size(); ++index) {
            if (CourseKey(rows.at(index).lid, rows.at(index).cid) == course)
                end = index + 1;
        }
        if (end < 0 || end == rows.size()) {
            rows += batch;
            continue;
        }
        QVector<Row> ordered;
        ordered.reserve(rows.size() + batch.size());
        ordered += rows.mid(0, end);
        ordered += batch;
        ordered += rows.mid(end);
        rows = ordered;
    }
}

QString DownloadQueue::PauseIcon() const
{
    if (windowOpen)
        return paused ? QStringLiteral(":/img/play_on.svg") : QStringLiteral(":/img/pause_on.svg");
    return paused ? QStringLiteral(":/img/play.svg") : QStringLiteral(":/img/pause.svg");
}

DownloadQueue::Outcome DownloadQueue::Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid,
                                          bool low, qint64 size, const QString& name)
{
    if (mid.size() == JsonRead::IdBytes && Listed(lid, cid, mid, low))
        return Outcome::Listed;
    return AddAll({{0, lid, cid, mid, low, size, name}}) == 1 ? Outcome::Added : Outcome::Refused;
}

int DownloadQueue::AddAll(const QVector<DownloadStore::Row>& wanted)
{
    QVector<DownloadStore::Row> fresh;
    QSet<QByteArray> asked;
    for (const DownloadStore::Row& row : wanted) {
        // Without an identifier there is no file of its own to fetch into.
        if (row.mid.size() != JsonRead::IdBytes)
            continue;
        const QByteArray file = FileKey(row.lid, row.cid, row.mid, row.low);
        if (files.contains(file) || asked.contains(file))
            continue;
        asked.insert(file);
        fresh << row;
    }
    if (fresh.isEmpty())
        return 0;
    Transaction adding;
    const QVector<std::optional<qint64>> ids = DownloadStore::AddAll(fresh);
    if (!adding.Commit())
        return 0;
    QVector<Row> added;
    QVector<qint64> addedIds;
    for (int index = 0; index < fresh.size(); ++index) {
        if (!ids.at(index))
            continue;
        Row row{fresh.at(index)};
        row.id = *ids.at(index);
        added << row;
        addedIds << row.id;
    }
    if (added.isEmpty())
        return 0;
    const bool wasEmpty = rows.isEmpty();
    Insert(added);
    emit Added(addedIds);
    if (wasEmpty)
        emit EmptyChanged(false);
    Next();
    return added.size();
}

QVector<qint64> DownloadQueue::Drop(const std::function<bool(const Row&)>& match)
{
    QVector<qint64> gone;
    QVector<Row> kept;
    kept.reserve(rows.size());
    for (const Row& row : qAsConst(rows)) {
        if (!match(row)) {
            kept << row;
            continue;
        }
        gone << row.id;
        files.remove(FileKey(row.lid, row.cid, row.mid, row.low));
    }
    if (gone.isEmpty())
        return gone;
    rows = kept;
    emit Removed(gone);
    if (rows.isEmpty())
        emit EmptyChanged(true);
    return gone;
}

void DownloadQueue::Remove(qint64 id)
{
    if (IndexOf(id) < 0)
        return;
    // A failed delete still takes the row off the list: the user asked for it.
    DownloadStore::Delete(id);
    Drop([id](const Row& row) { return row.id == id; });
    if (id == current.id && worker.Busy()) {
        // The worker's end report starts the next row.
        worker.Stop();
        return;
    }
    Next();
}

void DownloadQueue::RemoveCourse(const QByteArray& lid, const QByteArray& cid)
{
    const auto ofCourse = [&lid, &cid](const Row& row) { return row.lid == lid && row.cid == cid; };
    // A failed delete still takes the rows off the list: the user asked for it.
    DownloadStore::DeleteCourse(lid, cid);
    Drop(ofCourse);
    if (worker.Busy() && ofCourse(current)) {
        worker.Stop();
        return;
    }
    Next();
}

void DownloadQueue::SetCoursePaused(const QByteArray& lid, const QByteArray& cid, bool pause)
{
    const QByteArray course = CourseKey(lid, cid);
    if (pause == pausedCourses.contains(course))
        return;
    if (pause)
        pausedCourses.insert(course);
    else
        pausedCourses.remove(course);
    emit CoursePausedChanged(lid, cid, pause);
    if (pause && worker.Busy() && current.lid == lid && current.cid == cid) {
        // The worker's end report starts the next row of another course.
        worker.Stop();
        return;
    }
    Next();
}

void DownloadQueue::SetWindow(int fromHour, int tillHour)
{
    emit OffChanged(fromHour == -1);
    from = fromHour;
    till = tillHour;
    windowOpen = false;
    windowTimer.stop();
    if (from == -1) {
        worker.Stop();
        return;
    }
    CheckWindow();
}

void DownloadQueue::CheckWindow()
{
    if (from < 0)
        return;
    const QDateTime moment = now().toLocalTime();
    const QDateTime start = HourOfDay(moment.date(), from);
    const QDateTime end = HourOfDay(moment.date(), till);
    qint64 toStart = moment.msecsTo(start);
    const qint64 toEnd = moment.msecsTo(end);
    if (toStart < 0 && toEnd > 0) {
        windowOpen = true;
        ArmWindowTimer(toEnd + EdgeMarginMs);
    } else {
        windowOpen = false;
        if (toStart < 0)
            toStart = moment.msecsTo(start.addDays(1));
        ArmWindowTimer(toStart + EdgeMarginMs);
    }
    SetPaused(paused);
}

void DownloadQueue::ArmWindowTimer(qint64 milliseconds)
{
    windowTimer.start(static_cast<int>(qBound<qint64>(0, milliseconds, std::numeric_limits<int>::max())));
}

bool DownloadQueue::SetPaused(bool pause, const QByteArray& mid)
{
    paused = pause;
    if (!mid.isEmpty())
        playing = mid;
    bool released = true;
    if (paused || !windowOpen) {
        worker.Stop();
        if (!mid.isEmpty() && mid == current.mid)
            released = WaitForWorker();
    } else {
        Next();
    }
    emit PauseIconChanged(PauseIcon());
    return released;
}

void DownloadQueue::SetPlaying(const QByteArray& mid)
{
    playing = mid;
    if (!mid.isEmpty() && mid == current.mid && worker.Busy()) {
        worker.Stop();
        WaitForWorker();
    }
    Next();
}

bool DownloadQueue::Forget(const QByteArray& lid, const QByteArray& cid, const QVector<QByteArray>& mids)
{
    const auto forgotten = [&](const Row& row) { return row.lid == lid && row.cid == cid && mids.contains(row.mid); };
    if (worker.Busy() && forgotten(current)) {
        worker.Stop();
        if (!WaitForWorker())
            return false;
    }
    // A failed delete still forgets the rows here: their files go anyway.
    Transaction forgetting;
    for (const QByteArray& mid : mids)
        DownloadStore::DeleteItem(lid, cid, mid);
    forgetting.Commit();
    Drop(forgotten);
    Next();
    return true;
}

// The item about to play is the one being fetched: playback may open its
// file only after the worker has closed it. The stop aborts the worker's
// request or ends its back-off within 100 ms, unless a write hangs on the
// drive.
bool DownloadQueue::WaitForWorker() const
{
    return ReleaseWait::Until([this] { return !worker.Busy(); });
}

void DownloadQueue::ResetErrors()
{
    for (Row& row : rows) {
        if (row.status > 0)
            emit StatusChanged(row.id, 0, 0);
        row.status = 0;
        row.detail = 0;
    }
    emit ResetErrorsChanged(false);
    Next();
}

void DownloadQueue::Next()
{
    if (paused || !windowOpen || worker.Busy())
        return;
    for (int index = FirstEligible(); index >= 0; index = FirstEligible()) {
        Row& row = rows[index];
        const QString folder = CourseStore::Path(row.lid, row.cid);
        if (folder.isEmpty()) {
            // Without its course the file has nowhere to go; the row keeps an
            // error until errors are reset (the course may come back).
            MarkError(row, CourseGone, 0);
            continue;
        }
        current = row;
        worker.Start(row.id, SDownloader::Address(row.lid, row.cid, row.mid, row.low),
                     QDir(folder).absoluteFilePath(MediaFile::FileName(row.mid, row.low)), row.size);
        emit SpinnerChanged(row.id, true);
        return;
    }
}

void DownloadQueue::Report(qint64 id, double fraction, int status, int detail)
{
    const bool ended = status != 0 || fraction >= 1;
    const int index = IndexOf(id);
    if (index < 0) {
        // The row was deleted while its transfer ran.
        if (ended)
            Next();
        return;
    }
    if (fraction < 1) {
        Row& row = rows[index];
        row.percent = static_cast<int>(fraction * 100);
        emit Progressed(id, row.percent);
        if (status != 0) {
            row.status = status;
            row.detail = detail;
            emit StatusChanged(id, status, detail);
        }
    }
    if (fraction >= 1)
        Remove(id);
    else if (status != 0)
        Next();
    if (status > 0)
        emit ResetErrorsChanged(true);
}

int DownloadQueue::IndexOf(qint64 id) const
{
    for (int index = 0; index < rows.size(); ++index) {
        if (rows[index].id == id)
            return index;
    }
    return -1;
}

// The playing item's rows wait: its file has one writer, the fetcher. So
// do the rows of a course the learner holds back.
int DownloadQueue::FirstEligible() const
{
    for (int index = 0; index < rows.size(); ++index) {
        const Row& row = rows.at(index);
        if (row.status < 1 && row.mid != playing
            && (pausedCourses.isEmpty() || !pausedCourses.contains(CourseKey(row.lid, row.cid))))
            return index;
    }
    return -1;
}

void DownloadQueue::MarkError(Row& row, int status, int detail)
{
    row.status = status;
    row.detail = detail;
    emit StatusChanged(row.id, status, detail);
    emit ResetErrorsChanged(true);
}
