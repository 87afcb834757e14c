#pragma once

#include "downloads/SDownloader.h"
#include "store/DownloadStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVector>
#include <functional>

// The scheduled-download queue: the rows of the downloads table in order of
// work, the night window in which they are fetched one at a time by the
// worker, and pausing while an item plays or while the learner holds a
// course back. It owns the worker and shows nothing itself; the list screen
// follows it through its signals and reads Rows() for what they name.
//
// The order of work keeps a course's rows together, so that the list can
// show them under their course in that same order: the courses come in the
// order of their oldest row, and a course's rows in the order they were
// added.
class DownloadQueue : public QObject {
    Q_OBJECT

public:
    // A row of the downloads table with the state of its last transfer.
    // status: 0 waiting, -1 last transfer ended incomplete (eligible again),
    // 1 or more an error code (skipped until errors are reset).
    struct Row : DownloadStore::Row {
        int status = 0;
        int detail = 0;     // what the status tells more (a file error)
        int percent = -1;   // of the last transfer; -1 before any report
    };

    // What became of an item asked for.
    enum class Outcome {
        Added,
        Listed,   // the same file of the item is in the list already
        Refused,  // no identifier, or the table would not take it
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
    // Whether the list holds this file of a course's item (low: the
    // low-complexity one), or either of its files.
    bool Listed(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low) const;
    bool Listed(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid) const;
    bool CoursePaused(const QByteArray& lid, const QByteArray& cid) const;
    // The index in Rows() of the row with this id; -1 when it is not listed.
    int IndexOf(qint64 id) const;
    // The key of a course, and of a file of one of its items.
    static QByteArray CourseKey(const QByteArray& lid, const QByteArray& cid);
    static QByteArray FileKey(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low);
    bool WindowOpen() const { return windowOpen; }
    bool Paused() const { return paused; }
    // The row the worker was last started on (it may have left the list since).
    qint64 CurrentId() const { return current.id; }
    SDownloader& Worker() { return worker; }
    const QTimer& WindowTimer() const { return windowTimer; }

    // The pause button's icon for the present window and paused states.
    QString PauseIcon() const;

public slots:
    Outcome Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low, qint64 size,
                const QString& name);
    // Adds many rows (their ids are not read) as one write of the table and
    // one change of the list. Rows without an identifier and files in the
    // list already are passed by. How many were added; none at all when the
    // write failed.
    int AddAll(const QVector<DownloadStore::Row>& wanted);
    void Remove(qint64 id);
    // Takes every row of a course off the list; their files stay.
    void RemoveCourse(const QByteArray& lid, const QByteArray& cid);
    // A course held back: the worker passes its rows by (and leaves the one
    // it is on) until it is let go again. Like the pause button, it lasts
    // until the program ends.
    void SetCoursePaused(const QByteArray& lid, const QByteArray& cid, bool pause);
    // from: hour 0 to 23, or -1 for scheduled downloading off; till: hour 1
    // to 24 and greater than from.
    void SetWindow(int from, int till);
    void CheckWindow();
    // With the identifier of the media item about to play (item activation):
    // that item becomes the playing one (see SetPlaying), and when the worker
    // is on it, waits until it has closed the file (ReleaseWait); false when
    // it still holds it.
    bool SetPaused(bool pause, const QByteArray& mid = QByteArray());
    // The media item that plays, whose file has the on-demand fetcher as its
    // only writer: the queue never starts or resumes it, however it is
    // resumed, until this is called with an empty identifier. Leaving an
    // item calls SetPlaying({}) and then SetPaused(false).
    void SetPlaying(const QByteArray& mid);
    const QByteArray& Playing() const { return playing; }
    // Lets go of media items of a course whose files are about to be
    // deleted: when the worker is on one of them, stops it and waits until
    // it has closed the file; then forgets their rows (both variants), so
    // that the queue never fetches them again unasked, and goes on. False,
    // with nothing forgotten, when the worker still holds the file.
    bool Forget(const QByteArray& lid, const QByteArray& cid, const QVector<QByteArray>& mids);
    void ResetErrors();
    void Next();
    // A report of the worker about the transfer of row id.
    void Report(qint64 id, double fraction, int status, int detail);

signals:
    // Rows came into the list (Rows() has them), or left it.
    void Added(const QVector<qint64>& ids);
    void Removed(const QVector<qint64>& ids);
    void CoursePausedChanged(const QByteArray& lid, const QByteArray& cid, bool paused);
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
    // Puts rows into the order of work: each after the last row of its
    // course, or at the end for a course with none.
    void Insert(const QVector<Row>& added);
    // Takes the rows that match off the list (not the table); their ids.
    QVector<qint64> Drop(const std::function<bool(const Row&)>& match);
    int FirstEligible() const;
    void MarkError(Row& row, int status, int detail);
    void ArmWindowTimer(qint64 milliseconds);
    bool WaitForWorker() const;

    Clock now;
    QVector<Row> rows;
    QSet<QByteArray> files;          // FileKey of every row
    QSet<QByteArray> pausedCourses;  // CourseKey of every course held back
    Row current;
    int from = -1;
    int till = 0;
    bool windowOpen = false;
    bool paused = false;
    QByteArray playing;
    QTimer windowTimer;
    SDownloader worker;
};
