#include "downloads/DownloadQueue.h"

#include "library/JsonRead.h"
#include "playback/MediaFile.h"
#include "store/CourseStore.h"

#include <QDir>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <limits>
#include <utility>

namespace {
// The window timer fires this long after an edge, so that the check it runs
// lands inside the new state.
constexpr qint64 EdgeMarginMs = 1000;
constexpr int WorkerPollMs = 10;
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
    Load();
    windowTimer.setSingleShot(true);
    windowTimer.setTimerType(Qt::VeryCoarseTimer);
    connect(&windowTimer, &QTimer::timeout, this, &DownloadQueue::CheckWindow);
    connect(&worker, &SDownloader::Reported, this, &DownloadQueue::Report, Qt::QueuedConnection);
}

void DownloadQueue::Load()
{
    for (const DownloadStore::Row& stored : DownloadStore::Rows())
        rows.append(Row{stored});
}

QString DownloadQueue::PauseIcon() const
{
    if (windowOpen)
        return paused ? QStringLiteral(":/img/play_on.svg") : QStringLiteral(":/img/pause_on.svg");
    return paused ? QStringLiteral(":/img/play.svg") : QStringLiteral(":/img/pause.svg");
}

void DownloadQueue::Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low,
                        qint64 size, const QString& name)
{
    // Without an identifier there is no file of its own to fetch into.
    if (mid.size() != JsonRead::IdBytes)
        return;
    const std::optional<qint64> id = DownloadStore::Add(lid, cid, mid, low, size, name);
    if (!id)
        return;
    Row row;
    row.id = *id;
    row.lid = lid;
    row.cid = cid;
    row.mid = mid;
    row.low = low;
    row.size = size;
    row.name = name;
    rows.append(row);
    emit Added(row.id, name);
    if (rows.size() == 1)
        emit EmptyChanged(false);
    Next();
}

void DownloadQueue::Remove(qint64 id)
{
    const int index = IndexOf(id);
    if (index < 0)
        return;
    // A failed delete still takes the row off the list: the user asked for it.
    DownloadStore::Delete(id);
    rows.removeAt(index);
    emit Removed(id);
    if (rows.isEmpty())
        emit EmptyChanged(true);
    if (id == current.id && worker.Busy()) {
        // The worker's end report starts the next row.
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

void DownloadQueue::SetPaused(bool pause, const QByteArray& mid)
{
    paused = pause;
    if (!mid.isEmpty())
        playing = mid;
    if (paused || !windowOpen) {
        worker.Stop();
        if (!mid.isEmpty() && mid == current.mid)
            WaitForWorker();
    } else {
        Next();
    }
    emit PauseIconChanged(PauseIcon());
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

void DownloadQueue::Forget(const QByteArray& lid, const QByteArray& cid, const QVector<QByteArray>& mids)
{
    const auto forgotten = [&](const Row& row) { return row.lid == lid && row.cid == cid && mids.contains(row.mid); };
    if (worker.Busy() && forgotten(current)) {
        worker.Stop();
        WaitForWorker();
    }
    // A failed delete still forgets the rows here: their files go anyway.
    for (const QByteArray& mid : mids)
        DownloadStore::DeleteItem(lid, cid, mid);
    const bool hadRows = !rows.isEmpty();
    QVector<qint64> gone;
    for (const Row& row : qAsConst(rows)) {
        if (forgotten(row))
            gone << row.id;
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(), forgotten), rows.end());
    for (const qint64 id : qAsConst(gone))
        emit Removed(id);
    if (hadRows && rows.isEmpty())
        emit EmptyChanged(true);
    Next();
}

// The item about to play is the one being fetched: playback may open its
// file only after the worker has closed it. The stop aborts the worker's
// request or ends its back-off within 100 ms.
void DownloadQueue::WaitForWorker() const
{
    while (worker.Busy())
        QThread::msleep(WorkerPollMs);
}

void DownloadQueue::ResetErrors()
{
    for (Row& row : rows) {
        if (row.status > 0)
            emit StatusChanged(row.id, 0, 0);
        row.status = 0;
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
        emit Progressed(id, static_cast<int>(fraction * 100));
        if (status != 0) {
            rows[index].status = status;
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

// The playing item's rows wait: its file has one writer, the fetcher.
int DownloadQueue::FirstEligible() const
{
    for (int index = 0; index < rows.size(); ++index) {
        if (rows[index].status < 1 && rows[index].mid != playing)
            return index;
    }
    return -1;
}

void DownloadQueue::MarkError(Row& row, int status, int detail)
{
    row.status = status;
    emit StatusChanged(row.id, status, detail);
    emit ResetErrorsChanged(true);
}
