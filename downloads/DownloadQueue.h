#pragma once

#include "downloads/SDownloader.h"
#include "store/DownloadStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <functional>

// The scheduled-download queue: the rows of the downloads table in order of
// work, the night window in which they are fetched one at a time by the
// worker, and pausing while an item plays. It owns the worker and shows
// nothing itself; the list screen follows it through its signals and reads
// Rows() once for the rows loaded at construction.
class DownloadQueue : public QObject {
    Q_OBJECT

public:
    // A row of the downloads table with the state of its last transfer.
    // status: 0 waiting, -1 last transfer ended incomplete (eligible again),
    // 1 or more an error code (skipped until errors are reset).
    struct Row : DownloadStore::Row {
        int status = 0;
    };

    // Status of a row whose course is no longer in the library: its file has
    // no folder to be opened in. A status of its own, so that the list can
    // say so rather than report a file error.
    static constexpr int CourseGone = 4;

    using Clock = std::function<QDateTime()>;

    // Loads the rows of the downloads table and starts the worker. Nothing is
    // fetched before SetWindow. now gives the local time for the night window.
    explicit DownloadQueue(Clock now = &QDateTime::currentDateTime, QObject* parent = nullptr);

    const QVector<Row>& Rows() const { return rows; }
    bool WindowOpen() const { return windowOpen; }
    bool Paused() const { return paused; }
    // The row the worker was last started on (it may have left the list since).
    qint64 CurrentId() const { return current.id; }
    SDownloader& Worker() { return worker; }
    const QTimer& WindowTimer() const { return windowTimer; }

    // The pause button's icon for the present window and paused states.
    QString PauseIcon() const;

public slots:
    void Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low, qint64 size,
             const QString& name);
    void Remove(qint64 id);
    // from: hour 0 to 23, or -1 for scheduled downloading off; till: hour 1
    // to 24 and greater than from.
    void SetWindow(int from, int till);
    void CheckWindow();
    // With the identifier of the media item about to play (item activation):
    // that item becomes the playing one (see SetPlaying), and when the worker
    // is on it, waits until it has closed the file.
    void SetPaused(bool pause, const QByteArray& mid = QByteArray());
    // The media item that plays, whose file has the on-demand fetcher as its
    // only writer: the queue never starts or resumes it, however it is
    // resumed, until this is called with an empty identifier. Leaving an
    // item calls SetPlaying({}) and then SetPaused(false).
    void SetPlaying(const QByteArray& mid);
    const QByteArray& Playing() const { return playing; }
    // Lets go of media items of a course whose files are about to be
    // deleted: when the worker is on one of them, stops it and waits until
    // it has closed the file; then forgets their rows (both variants), so
    // that the queue never fetches them again unasked, and goes on.
    void Forget(const QByteArray& lid, const QByteArray& cid, const QVector<QByteArray>& mids);
    void ResetErrors();
    void Next();
    // A report of the worker about the transfer of row id.
    void Report(qint64 id, double fraction, int status, int detail);

signals:
    void Added(qint64 id, const QString& name);
    void Removed(qint64 id);
    void Progressed(qint64 id, int percent);
    // The screen's row shows status as an error icon when above 0; any new
    // status hides the row's spinner.
    void StatusChanged(qint64 id, int status, int detail);
    void SpinnerChanged(qint64 id, bool spinning);
    void EmptyChanged(bool empty);
    // Off: "Downloads Off." shown and the pause button hidden.
    void OffChanged(bool off);
    void PauseIconChanged(const QString& icon);
    void ResetErrorsChanged(bool shown);

private:
    void Load();
    int IndexOf(qint64 id) const;
    int FirstEligible() const;
    void MarkError(Row& row, int status, int detail);
    void ArmWindowTimer(qint64 milliseconds);
    void WaitForWorker() const;

    Clock now;
    QVector<Row> rows;
    Row current;
    int from = -1;
    int till = 0;
    bool windowOpen = false;
    bool paused = false;
    QByteArray playing;
    QTimer windowTimer;
    SDownloader worker;
};
