/*
 * Drives a real DownloadQueue against a temporary database and a local host that holds each
 * transfer open, and checks which row is fetched, when, and what is signalled. Time comes from the
 * clock member, which the tests move by hand; the night window is then judged by SetWindow or
 * CheckWindow. A test first makes the queue, adds rows, and opens the window to start work.
 * Effects that need the event loop are awaited with QTRY macros, while a plain check right after a
 * call demands that the call itself did the work.
 */
#include "downloads/DownloadQueue.h"
#include "playback/MediaFile.h"
#include "store/Database.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

// A content host that takes every request (as the HTTP proxy of the whole
// process) and never answers, so that a transfer stays in flight until the
// queue stops it. It keeps the request line of every request.
class SilentHost : public QTcpServer {
public:
    // Listens on a free port chosen by the system and then makes itself the application proxy.
    // This must happen before the queue sends anything, or a request would go out to the network.
    SilentHost()
    {
        connect(this, &QTcpServer::newConnection, this, [this] { Accept(); });
        if (!listen(QHostAddress::LocalHost))
            qFatal("the silent host cannot listen");
        // Through an HTTP proxy a plain http request carries its full address in the request line,
        // so the host name is never looked up and can be checked in the tests.
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), serverPort()));
    }
    // Without this, requests made after a test would still be sent to a port on which nobody
    // listens any more.
    ~SilentHost() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    const QStringList& Requests() const { return requests; }

    // How many requests asked for the file of this media identifier.
    int RequestsFor(const QByteArray& mid) const
    {
        // The file name in the address holds the identifier in hex, so a text match finds it. The
        // count covers the host's whole life, so a resumed transfer raises it from 1 to 2, and
        // equal items of two courses count together.
        return requests.filter(QString::fromLatin1(mid.toHex())).size();
    }

private:
    void Accept()
    {
        // One newConnection signal can stand for several waiting connections, so they are taken
        // until none is left.
        while (QTcpSocket* socket = nextPendingConnection()) {
            socket->setParent(this);
            // The buffer is shared with the handler so that it lives as long as the connection and
            // gathers a request that arrives in pieces.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // The blank line ends the request's header; until it has come the handler only
                // collects and waits for more.
                const int end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                requests << QString::fromLatin1(buffer->left(buffer->indexOf("\r\n")));
                // Drops the request just recorded, so that another one on the same connection
                // begins at the start of the buffer.
                buffer->remove(0, end + 4);
            });
        }
    }

    QStringList requests;
};

class TestDownloadQueue : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<SilentHost> host;
    // Declared after the host and the environment, so it is destroyed before them even if cleanup
    // did not run.
    std::unique_ptr<DownloadQueue> queue;
    // The queue reads this through the function given in MakeQueue. Changing it does not wake the
    // queue: a test must call SetWindow or CheckWindow afterwards.
    QDateTime clock;
    QString folder;
    const QByteArray lid = QByteArray(12, '\x11');
    const QByteArray cid = QByteArray(12, '\x22');
    static constexpr qint64 MediaSize = 1000;

    // Eleven fixed bytes and n make the 12 bytes of a valid identifier; only the last byte tells
    // the items apart.
    static QByteArray Mid(char n) { return QByteArray(11, '\x0a') + n; }

    // A moment in January 2024. The last two arguments are minutes and seconds, so At(16, 1, 0, 1)
    // is one second past one o'clock.
    static QDateTime At(int day, int hour, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(2024, 1, day), QTime(hour, minute, second));
    }

    // Closes the connections of one test so that the next can open its own database. The handle
    // used for closing is a temporary that is gone before removeDatabase, as Qt wants no handle in
    // use at that point; the false keeps it from opening the connection again.
    static void CloseAll()
    {
        for (const QString& name : QSqlDatabase::connectionNames()) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    // Gives the queue the folder for a course's files. The path is stored unchecked, which lets a
    // test name a folder that does not exist.
    static void AddCourse(const QByteArray& courseLid, const QByteArray& courseCid, const QString& path)
    {
        QSqlQuery insert;
        insert.prepare(QStringLiteral("INSERT INTO courses (lid, cid, path) VALUES (?, ?, ?)"));
        insert.addBindValue(courseLid);
        insert.addBindValue(courseCid);
        insert.addBindValue(path);
        QVERIFY(insert.exec());
    }

    // Reads the table rather than the queue's list, so a test can see that both agree. A failed
    // query gives -1 and cannot pass for an empty table.
    static int StoredRows()
    {
        QSqlQuery count(QStringLiteral("SELECT count(*) FROM downloads"));
        return count.next() ? count.value(0).toInt() : -1;
    }

    // The queue loads the stored rows when it is built, so rows inserted by hand must be there
    // first. The clock is captured by reference through this and read anew at each call.
    DownloadQueue& MakeQueue()
    {
        queue = std::make_unique<DownloadQueue>([this] { return clock; });
        return *queue;
    }

    // Returns the id of the last row in the list, or 0 when it is empty. That is the new row only
    // if its course is the last group: rows are kept together by course, so a row added to an
    // earlier course would not stand last.
    qint64 Add(const QByteArray& mid, const QByteArray& courseLid = QByteArray())
    {
        queue->Add(courseLid.isEmpty() ? lid : courseLid, cid, mid, false, MediaSize, QStringLiteral("Item"));
        return queue->Rows().isEmpty() ? 0 : queue->Rows().constLast().id;
    }

    // A version-1 file that holds the whole item.
    void WriteCompleteFile(const QByteArray& mid)
    {
        QFile file(QDir(folder).filePath(MediaFile::FileName(mid, false)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The header comes on top of the media bytes, so the file holds exactly MediaSize of
        // media; the zeros are never looked into here.
        QByteArray bytes(MediaFile::HeaderLength(1) + MediaSize, '\0');
        bytes[0] = 1;
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    // Whether this process holds the file open (Linux: its descriptors).
    static bool OpenHere(const QString& path)
    {
        // The descriptor links show resolved paths, so the file's own path must be resolved as
        // well, or a linked temporary folder would hide a match.
        const QString real = QFileInfo(path).canonicalFilePath();
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        // QDir::System is needed to list links without a target on disk, such as those of sockets
        // and pipes.
        for (const QString& entry : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFileInfo(descriptors.filePath(entry)).symLinkTarget() == real)
                return true;
        }
        return false;
    }

    static QVector<qint64> Ids(const QVector<DownloadQueue::Row>& rows)
    {
        QVector<qint64> ids;
        for (const DownloadQueue::Row& row : rows)
            ids << row.id;
        return ids;
    }

    // Right only while the clock still stands where it was when the timer was set, so it must be
    // read before the clock is moved. Real time does not matter: the interval is added to the
    // test's clock.
    QDateTime TimerEnd() const { return clock.addMSecs(queue->WindowTimer().interval()); }

    // The window 1 to 6 is open at 03:00.
    void OpenWindow()
    {
        // The clock is set first because SetWindow judges at once whether the window is open, and
        // an open window starts the waiting rows.
        clock = At(16, 3);
        queue->SetWindow(1, 6);
        QVERIFY(queue->WindowOpen());
    }

private slots:
    // Set before any queue exists, so that file addresses are built on a made-up domain that the
    // proxy answers for.
    void initTestCase() { qputenv("MARENDO_CDN_DOMAIN", "cdn.test"); }

    void init()
    {
        // The environment comes first, as the database is opened inside it and the course folder
        // lies under its root. The queue is left to each test, which may want rows or files in
        // place before it is built.
        env = std::make_unique<TestEnv>();
        QVERIFY(OpenDatabase());
        host = std::make_unique<SilentHost>();
        folder = QDir(env->Root().path()).filePath(QStringLiteral("course"));
        QVERIFY(QDir().mkpath(folder));
        AddCourse(lid, cid, folder);
        clock = At(16, 3);
    }

    // The queue goes first, while its host and database still exist for the worker's stop; the
    // connections are closed only when nothing uses them.
    void cleanup()
    {
        queue.reset();
        host.reset();
        CloseAll();
    }

    void loadsTheStoredRowsInOrder()
    {
        QSqlQuery insert;
        insert.prepare(QStringLiteral("INSERT INTO downloads (lid, cid, mid, low, size, name) VALUES (?, ?, ?, ?, ?, ?)"));
        for (char n : {'\x01', '\x02'}) {
            insert.addBindValue(lid);
            insert.addBindValue(cid);
            insert.addBindValue(Mid(n));
            insert.addBindValue(n == '\x02' ? 1 : 0);
            // Above the range of 32 bits, so a size cut down on its way through the table would
            // show.
            insert.addBindValue(qint64(5000000000) + n);
            insert.addBindValue(QStringLiteral("Item %1").arg(int(n)));
            QVERIFY(insert.exec());
        }
        MakeQueue();
        QCOMPARE(queue->Rows().size(), 2);
        const DownloadQueue::Row& second = queue->Rows().at(1);
        QCOMPARE(second.mid, Mid('\x02'));
        QCOMPARE(second.lid, lid);
        QCOMPARE(second.cid, cid);
        QVERIFY(second.low);
        QCOMPARE(second.size, qint64(5000000002));
        QCOMPARE(second.name, QStringLiteral("Item 2"));
        QCOMPARE(second.status, 0);
        QVERIFY(queue->Rows().at(0).id < second.id);
        QVERIFY(!queue->Worker().Busy());
    }

    void halfPastMidnightIsClosedUntilOne()
    {
        MakeQueue();
        clock = At(16, 0, 30);
        queue->SetWindow(1, 6);
        QVERIFY(!queue->WindowOpen());
        QVERIFY(queue->WindowTimer().isActive());
        // The timer aims one second past the edge, so that the check it triggers falls inside the
        // new hour: 30 minutes and 1 second from 00:30.
        QCOMPARE(TimerEnd(), At(16, 1, 0, 1));
        QCOMPARE(queue->PauseIcon(), QStringLiteral(":/img/pause.svg"));
    }

    void threeIsOpenUntilSix()
    {
        MakeQueue();
        clock = At(16, 3);
        queue->SetWindow(1, 6);
        QVERIFY(queue->WindowOpen());
        // Inside the window the next edge is its end: 3 hours and 1 second from 03:00.
        QCOMPARE(TimerEnd(), At(16, 6, 0, 1));
        QCOMPARE(queue->PauseIcon(), QStringLiteral(":/img/pause_on.svg"));
    }

    void sevenIsClosedUntilOneNextDay()
    {
        MakeQueue();
        clock = At(16, 7);
        queue->SetWindow(1, 6);
        QVERIFY(!queue->WindowOpen());
        // Past the window's end the next edge is tomorrow's start, 18 hours and 1 second away.
        QCOMPARE(TimerEnd(), At(17, 1, 0, 1));
    }

    void eachCheckMovesTheWindowOnToItsNextEdge()
    {
        MakeQueue();
        clock = At(16, 0, 30);
        queue->SetWindow(1, 6);
        // Stands in for the timer running out: the clock jumps to its end and the check is called
        // by hand, so the test need not wait for hours.
        clock = TimerEnd();
        queue->CheckWindow();
        QVERIFY(queue->WindowOpen());
        QCOMPARE(TimerEnd(), At(16, 6, 0, 1));
        clock = TimerEnd();
        queue->CheckWindow();
        QVERIFY(!queue->WindowOpen());
        QCOMPARE(TimerEnd(), At(17, 1, 0, 1));
    }

    void tillTwentyFourEndsAtMidnight()
    {
        MakeQueue();
        clock = At(16, 23);
        queue->SetWindow(20, 24);
        QVERIFY(queue->WindowOpen());
        // 24 is no valid hour of a QTime, so the end must be taken as 00:00 of the next day: 1
        // hour and 1 second from 23:00.
        QCOMPARE(TimerEnd(), At(17, 0, 0, 1));
        clock = TimerEnd();
        queue->CheckWindow();
        QVERIFY(!queue->WindowOpen());
        // The clock now stands on the 17th, so the next start is that same evening and not a day
        // later.
        QCOMPARE(TimerEnd(), At(17, 20, 0, 1));
    }

    void offShowsTheLabelAndStopsTheWorker()
    {
        MakeQueue();
        Add(Mid(1));
        QSignalSpy off(queue.get(), &DownloadQueue::OffChanged);
        OpenWindow();
        QTRY_COMPARE(host->Requests().size(), 1);
        QVERIFY(queue->Worker().Busy());
        // A start of -1 switches downloading off: the window closes, its timer stops since no edge
        // lies ahead, and the signal carries true.
        queue->SetWindow(-1, 0);
        QCOMPARE(off.constLast().at(0).toBool(), true);
        QVERIFY(!queue->WindowOpen());
        QVERIFY(!queue->WindowTimer().isActive());
        // The stopped transfer reports through the event loop, hence the wait. Status -1 below
        // full progress marks a stopped row, not an error, so it may be fetched again later.
        QTRY_COMPARE(queue->Rows().constFirst().status, -1);
        QVERIFY(!queue->Worker().Busy());
        QCOMPARE(host->Requests().size(), 1);
    }

    // An item without a valid identifier has no file of its own: it is
    // never queued.
    void anItemWithoutAnIdentifierIsNotQueued()
    {
        MakeQueue();
        OpenWindow();
        QSignalSpy added(queue.get(), &DownloadQueue::Added);
        // Lengths 0, 11 and 13 lie around the valid 12. The window is open, so a row wrongly
        // accepted would start at once and show as a busy worker.
        for (const QByteArray& mid : {QByteArray(), QByteArray(11, '\x0a'), QByteArray(13, '\x0a')})
            queue->Add(lid, cid, mid, false, MediaSize, QStringLiteral("Item"));
        QCOMPARE(added.size(), 0);
        QVERIFY(queue->Rows().isEmpty());
        QCOMPARE(StoredRows(), 0);
        QVERIFY(!queue->Worker().Busy());
    }

    void addingWhileClosedOnlyQueues()
    {
        MakeQueue();
        clock = At(16, 0, 30);
        queue->SetWindow(1, 6);
        QSignalSpy spinner(queue.get(), &DownloadQueue::SpinnerChanged);
        QSignalSpy empty(queue.get(), &DownloadQueue::EmptyChanged);
        const qint64 id = Add(Mid(1));
        QCOMPARE(queue->Rows().size(), 1);
        QCOMPARE(StoredRows(), 1);
        // Signalled once, with false, as the list goes from empty to one row.
        QCOMPARE(empty.size(), 1);
        QCOMPARE(empty.at(0).at(0).toBool(), false);
        QVERIFY(!queue->Worker().Busy());
        // The spinner signal belongs to a row that starts, not to one that is added.
        QCOMPARE(spinner.size(), 0);
        // The window opens: the row starts.
        clock = At(16, 1, 0, 1);
        queue->CheckWindow();
        QVERIFY(queue->Worker().Busy());
        QCOMPARE(queue->CurrentId(), id);
        QCOMPARE(spinner.size(), 1);
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 1);
        // The full address in the request line shows that the request went through the proxy and
        // used the domain set in initTestCase.
        QVERIFY(host->Requests().constFirst().startsWith(QStringLiteral("GET http://dl0.cdn.test/")));
    }

    void errorRowsWaitForResetErrors()
    {
        const QByteArray otherLid(12, '\x33');
        // The course is known but its folder does not exist, so the row fails when its file is
        // opened, which is another error than a missing course.
        AddCourse(otherLid, cid, QDir(folder).filePath(QStringLiteral("missing")));
        WriteCompleteFile(Mid(2));
        MakeQueue();
        QSignalSpy spinner(queue.get(), &DownloadQueue::SpinnerChanged);
        QSignalSpy reset(queue.get(), &DownloadQueue::ResetErrorsChanged);
        const qint64 broken = Add(Mid(1), otherLid);
        const qint64 complete = Add(Mid(2));
        OpenWindow();
        // The file in a missing folder cannot be opened; the complete one is
        // removed after it.
        QTRY_COMPARE(queue->Rows().size(), 1);
        QCOMPARE(queue->Rows().constFirst().id, broken);
        QCOMPARE(queue->Rows().constFirst().status, SDownloader::CannotOpen);
        QVERIFY(!reset.isEmpty());
        QCOMPARE(reset.constLast().at(0).toBool(), true);
        QVERIFY(!queue->Worker().Busy());
        // One spinner signal for each row started: the broken one, then the complete one. The
        // failure of the first did not hold up the second.
        const int started = spinner.size();
        QCOMPARE(started, 2);
        QCOMPARE(spinner.at(1).at(0).toLongLong(), complete);
        // A row with an error is not taken up by moving on, otherwise the queue would try it again
        // without end.
        queue->Next();
        QCOMPARE(spinner.size(), started);

        // Clears the error and starts the row once more. The folder is still missing, so it ends
        // in the same error, which shows that it really was tried.
        queue->ResetErrors();
        QCOMPARE(reset.constLast().at(0).toBool(), false);
        QCOMPARE(spinner.size(), started + 1);
        QCOMPARE(spinner.constLast().at(0).toLongLong(), broken);
        QTRY_COMPARE(queue->Rows().constFirst().status, SDownloader::CannotOpen);
    }

    void aRowWithoutItsCourseGetsAnErrorAndTheQueueGoesOn()
    {
        MakeQueue();
        QSignalSpy status(queue.get(), &DownloadQueue::StatusChanged);
        QSignalSpy reset(queue.get(), &DownloadQueue::ResetErrorsChanged);
        const qint64 orphan = Add(Mid(1), QByteArray(12, '\x44'));
        const qint64 next = Add(Mid(2));
        OpenWindow();
        // Checked without waiting: the course is looked up before the worker is given the row, so
        // the error stands when SetWindow returns, and the queue has already gone on to the next
        // row.
        QCOMPARE(queue->Rows().at(0).status, DownloadQueue::CourseGone);
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.at(0).at(0).toLongLong(), orphan);
        QCOMPARE(status.at(0).at(1).toInt(), DownloadQueue::CourseGone);
        QCOMPARE(status.at(0).at(2).toInt(), 0);
        QCOMPARE(reset.constLast().at(0).toBool(), true);
        QCOMPARE(queue->CurrentId(), next);
        QTRY_COMPARE(host->RequestsFor(Mid(2)), 1);
        QCOMPARE(host->RequestsFor(Mid(1)), 0);
    }

    void removingTheRunningRowStopsTheWorker()
    {
        MakeQueue();
        QSignalSpy removed(queue.get(), &DownloadQueue::Removed);
        const qint64 first = Add(Mid(1));
        const qint64 second = Add(Mid(2));
        OpenWindow();
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 1);
        queue->Remove(first);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(0).value<QVector<qint64>>(), QVector<qint64>{first});
        // The stored row goes with the call itself, not when the worker has stopped.
        QCOMPARE(StoredRows(), 1);
        // The silent host never ends the first transfer: only the stop does.
        QTRY_COMPARE(host->RequestsFor(Mid(2)), 1);
        QCOMPARE(queue->CurrentId(), second);
        QCOMPARE(host->RequestsFor(Mid(1)), 1);
    }

    void playingTheDownloadingItemWaitsForTheWorker()
    {
        MakeQueue();
        Add(Mid(1));
        OpenWindow();
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 1);
        QVERIFY(queue->Worker().Busy());
        queue->SetPaused(true, Mid(1));
        // Checked without waiting: with an item named, SetPaused must return only when the worker
        // has let go, so that the item's file is free for playing.
        QVERIFY(!queue->Worker().Busy());
        QCOMPARE(queue->PauseIcon(), QStringLiteral(":/img/play_on.svg"));
        // Leaving the item resumes the same row.
        QTRY_COMPARE(queue->Rows().constFirst().status, -1);
        // Naming no item comes before the pause ends, because resuming while the item still counts
        // as playing would pass its row by.
        queue->SetPlaying(QByteArray());
        queue->SetPaused(false);
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 2);
    }

    // The pause button while an item plays resumes the queue, but never on
    // the playing item's file; leaving the item lets the queue take it again.
    void resumingWhilePlayingPassesThePlayingItemBy()
    {
        MakeQueue();
        Add(Mid(1));
        const qint64 second = Add(Mid(2));
        OpenWindow();
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 1);
        queue->SetPaused(true, Mid(1));
        QCOMPARE(queue->Playing(), Mid(1));
        QTRY_COMPARE(queue->Rows().constFirst().status, -1);
        // Only the pause ends; the item stays the playing one, so the queue goes on to the second
        // row instead.
        queue->SetPaused(false);
        QTRY_COMPARE(host->RequestsFor(Mid(2)), 1);
        QCOMPARE(queue->CurrentId(), second);
        // Moving on after the other row ends passes it by as well.
        queue->Remove(second);
        // The one row left is the playing item's, so the queue has nothing it may fetch and falls
        // idle.
        QTRY_VERIFY(!queue->Worker().Busy());
        QCOMPARE(host->RequestsFor(Mid(1)), 1);
        // An item that starts playing while the worker is on it is let go at once.
        const qint64 third = Add(Mid(3));
        QTRY_COMPARE(host->RequestsFor(Mid(3)), 1);
        // The playing item changes from 1 to 3: the worker must leave 3, and row 1, no longer held
        // back, is fetched a second time.
        queue->SetPlaying(Mid(3));
        // The worker may be idle or already on row 1 at this point; it must only not be on the
        // third row.
        QVERIFY(!queue->Worker().Busy() || queue->CurrentId() != third);
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 2);
        QCOMPARE(host->RequestsFor(Mid(3)), 1);
    }

    void pausingByTheButtonStopsAndResumes()
    {
        MakeQueue();
        QSignalSpy icon(queue.get(), &DownloadQueue::PauseIconChanged);
        Add(Mid(1));
        OpenWindow();
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 1);
        queue->SetPaused(!queue->Paused());
        QCOMPARE(icon.constLast().at(0).toString(), QStringLiteral(":/img/play_on.svg"));
        // Without an item named the stop need not be finished on return, so it is awaited here,
        // unlike when playing begins.
        QTRY_VERIFY(!queue->Worker().Busy());
        QCOMPARE(host->RequestsFor(Mid(1)), 1);
        queue->SetPaused(!queue->Paused());
        QCOMPARE(icon.constLast().at(0).toString(), QStringLiteral(":/img/pause_on.svg"));
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 2);
    }

    void aCompleteFileRemovesItsRow()
    {
        WriteCompleteFile(Mid(1));
        MakeQueue();
        QSignalSpy removed(queue.get(), &DownloadQueue::Removed);
        QSignalSpy empty(queue.get(), &DownloadQueue::EmptyChanged);
        const qint64 id = Add(Mid(1));
        OpenWindow();
        QTRY_COMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(0).value<QVector<qint64>>(), QVector<qint64>{id});
        QVERIFY(queue->Rows().isEmpty());
        QCOMPARE(StoredRows(), 0);
        QCOMPARE(empty.constLast().at(0).toBool(), true);
        // The worker sees from the file alone that nothing lacks and asks the host for nothing.
        QCOMPARE(host->Requests().size(), 0);
    }

    void reportsShowProgressAndEndTransfers()
    {
        MakeQueue();
        QSignalSpy progress(queue.get(), &DownloadQueue::Progressed);
        QSignalSpy status(queue.get(), &DownloadQueue::StatusChanged);
        QSignalSpy reset(queue.get(), &DownloadQueue::ResetErrorsChanged);
        const qint64 id = Add(Mid(1));
        // The reports are made by hand and the window stays shut, so the signals come from Report
        // alone. 0.509 is shown as 50: the percentage is cut off, not rounded, and status 0 means
        // still running.
        queue->Report(id, 0.509, 0, 0);
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress.at(0).at(1).toInt(), 50);
        QCOMPARE(status.size(), 0);
        // An error keeps the row and offers the reset, whatever part has come.
        queue->Report(id, 0.75, 404, 0);
        QCOMPARE(queue->Rows().constFirst().status, 404);
        QCOMPARE(status.constLast().at(1).toInt(), 404);
        QCOMPARE(reset.constLast().at(0).toBool(), true);
        // Full progress with status -1 is the end of a whole file, so the row leaves the list and
        // the table.
        queue->Report(id, 1, -1, 0);
        QVERIFY(queue->Rows().isEmpty());
        QCOMPARE(StoredRows(), 0);
    }

    // The files of items are about to be deleted: the worker has closed the
    // one it was on when Forget returns, and every row of the items goes,
    // both variants, from the list and the table. Another course's row of
    // the same item, its own file elsewhere, stays and is fetched next (the
    // rows of a course are worked on together, so it comes after the first
    // course's).
    void forgettingItemsLetsGoOfTheirFiles()
    {
        const QByteArray otherLid(12, '\x33');
        const QString otherFolder = QDir(env->Root().path()).filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(otherFolder));
        AddCourse(otherLid, cid, otherFolder);
        MakeQueue();
        QSignalSpy removed(queue.get(), &DownloadQueue::Removed);
        const qint64 fetched = Add(Mid(1));
        // Called directly because the Add helper asks for the normal variant only. Both variants
        // of an item are separate rows with separate files.
        queue->Add(lid, cid, Mid(1), true, MediaSize, QStringLiteral("Item"));
        const qint64 low = queue->Rows().constLast().id;
        const qint64 elsewhere = Add(Mid(1), otherLid);
        const qint64 next = Add(Mid(2), otherLid);
        // Made after the rows were added, so it counts only what Forget causes.
        QSignalSpy empty(queue.get(), &DownloadQueue::EmptyChanged);
        OpenWindow();
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 1);
        const QString file = QDir(folder).filePath(MediaFile::FileName(Mid(1), false));
        // Seen open first, otherwise the check after Forget could pass without showing anything.
        QVERIFY(OpenHere(file));

        queue->Forget(lid, cid, {Mid(1)});
        // No event loop runs between the call and this check, so the file must be closed inside
        // Forget. A caller that deletes it straight away depends on that.
        QVERIFY(!OpenHere(file));
        QVERIFY(!queue->Worker().Busy() || queue->CurrentId() != fetched);
        QCOMPARE(removed.size(), 1);
        // Both variants come in one signal, in list order.
        QCOMPARE(removed.at(0).at(0).value<QVector<qint64>>(), (QVector<qint64>{fetched, low}));
        QCOMPARE(Ids(queue->Rows()), (QVector<qint64>{elsewhere, next}));
        QCOMPARE(StoredRows(), 2);
        QTRY_COMPARE(queue->CurrentId(), elsewhere);
        // The second request is the other course's: the same identifier, but a file of its own in
        // another folder.
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 2);

        // Items the worker is not on leave it at work.
        queue->Forget(otherLid, cid, {Mid(2), Mid(3)});
        QVERIFY(queue->Worker().Busy());
        QCOMPARE(queue->CurrentId(), elsewhere);
        QCOMPARE(Ids(queue->Rows()), QVector<qint64>{elsewhere});
        QVERIFY(empty.isEmpty());

        // The last row gone, the list says so.
        queue->Forget(otherLid, cid, {Mid(1)});
        QVERIFY(!queue->Worker().Busy());
        QVERIFY(queue->Rows().isEmpty());
        QCOMPARE(StoredRows(), 0);
        QCOMPARE(empty.size(), 1);
        QCOMPARE(empty.at(0).at(0).toBool(), true);
        QCOMPARE(host->RequestsFor(Mid(1)), 2);
    }

    // Rows as a caller would hand them to AddAll. The id is 0 because the real one is given when
    // the row is stored. The course identifier is written out again since a static method cannot
    // read the member cid.
    static QVector<DownloadStore::Row> Wanted(const QByteArray& courseLid, std::initializer_list<char> mids,
                                              bool low = false)
    {
        QVector<DownloadStore::Row> rows;
        for (const char n : mids)
            rows.append({0, courseLid, QByteArray(12, '\x22'), Mid(n), low, MediaSize, QStringLiteral("Item %1").arg(int(n))});
        return rows;
    }

    // Many rows come in one write and one signal, each course's together:
    // the order of work is the courses in the order of their oldest row, a
    // course's rows in the order they came, also after a restart.
    void manyRowsInOneActionKeepTheirCourseTogether()
    {
        const QByteArray otherLid(12, '\x33');
        AddCourse(otherLid, cid, QDir(folder).filePath(QStringLiteral("other")));
        MakeQueue();
        QSignalSpy added(queue.get(), &DownloadQueue::Added);
        QSignalSpy empty(queue.get(), &DownloadQueue::EmptyChanged);
        QCOMPARE(queue->AddAll(Wanted(lid, {1, 2})), 2);
        QCOMPARE(queue->AddAll(Wanted(otherLid, {1, 3})), 2);
        // Passed by: a file listed already, one asked twice, one without an identifier.
        QVector<DownloadStore::Row> more = Wanted(lid, {3, 2, 4, 4});
        more.append({0, lid, cid, QByteArray(5, '\x01'), false, MediaSize, QStringLiteral("No id")});
        // Of five rows two are new: 3, which so far only the other course has, and the first 4.
        // The return value counts rows added, not rows asked for.
        QCOMPARE(queue->AddAll(more), 2);
        QCOMPARE(queue->AddAll(Wanted(lid, {1, 2})), 0);
        // Three calls added something and each gave one signal; the call that added nothing gave
        // none.
        QCOMPARE(added.size(), 3);
        QCOMPARE(added.at(2).at(0).value<QVector<qint64>>().size(), 2);
        QCOMPARE(empty.size(), 1);
        QCOMPARE(StoredRows(), 6);

        // Writes each row as first byte of the course and last byte of the item, so 0x11 and 0x33
        // read as 17 and 51.
        const auto order = [](const QVector<DownloadQueue::Row>& rows) {
            QStringList names;
            for (const DownloadQueue::Row& row : rows)
                names << QStringLiteral("%1:%2").arg(int(row.lid.at(0))).arg(int(row.mid.at(11)));
            return names;
        };
        const QStringList expected{"17:1", "17:2", "17:3", "17:4", "51:1", "51:3"};
        QCOMPARE(order(queue->Rows()), expected);
        // With a quality given Listed asks for that one file; without it either variant will do,
        // but only within the same course.
        QVERIFY(queue->Listed(lid, cid, Mid(4), false));
        QVERIFY(!queue->Listed(lid, cid, Mid(4), true));
        QVERIFY(queue->Listed(lid, cid, Mid(4)));
        QVERIFY(!queue->Listed(otherLid, cid, Mid(2)));
        // The same file asked for once more is told apart from one refused.
        QCOMPARE(queue->Add(lid, cid, Mid(4), false, MediaSize, "Again"), DownloadQueue::Outcome::Listed);
        QCOMPARE(queue->Add(lid, cid, QByteArray(), false, MediaSize, "No id"), DownloadQueue::Outcome::Refused);
        QCOMPARE(queue->Add(lid, cid, Mid(4), true, MediaSize, "Low"), DownloadQueue::Outcome::Added);
        // The low variant lands at index 4, at the end of its own course and before the rows of
        // the other, though it was added last.
        QCOMPARE(order(queue->Rows()).at(4), QStringLiteral("17:4"));

        // The old queue is destroyed before the new one is built. The assignment in MakeQueue
        // alone would create the new one while the old still lived.
        queue.reset();
        MakeQueue();
        QCOMPARE(order(queue->Rows()), (QStringList{"17:1", "17:2", "17:3", "17:4", "17:4", "51:1", "51:3"}));
        QVERIFY(queue->Listed(lid, cid, Mid(4), true));
    }

    // Rows added in one action wait for the night window and pass by the
    // playing item like any other.
    void manyRowsWaitForTheWindowAndPassThePlayingItemBy()
    {
        MakeQueue();
        clock = At(16, 0, 30);
        queue->SetWindow(1, 6);
        queue->AddAll(Wanted(lid, {1, 2, 3}));
        QVERIFY(!queue->Worker().Busy());
        // Pausing with an item named and then resuming leaves the item as the playing one, so row
        // 1 is held back when the window opens.
        queue->SetPaused(true, Mid(1));
        queue->SetPaused(false);
        clock = At(16, 1, 0, 1);
        queue->CheckWindow();
        QTRY_COMPARE(host->RequestsFor(Mid(2)), 1);
        QCOMPARE(host->RequestsFor(Mid(1)), 0);
        QCOMPARE(queue->CurrentId(), queue->Rows().at(1).id);
    }

    // A course held back is passed by (the worker leaves it at once) until
    // it is let go; taking a course off stops the worker on it, and the
    // other course goes on.
    void aCourseHeldBackAndTakenOff()
    {
        const QByteArray otherLid(12, '\x33');
        AddCourse(otherLid, cid, folder);
        MakeQueue();
        QSignalSpy paused(queue.get(), &DownloadQueue::CoursePausedChanged);
        QSignalSpy removed(queue.get(), &DownloadQueue::Removed);
        queue->AddAll(Wanted(lid, {1, 2}));
        queue->AddAll(Wanted(otherLid, {3}));
        OpenWindow();
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 1);
        queue->SetCoursePaused(lid, cid, true);
        QVERIFY(queue->CoursePaused(lid, cid));
        QCOMPARE(paused.size(), 1);
        // Holding back a course that is held already changes nothing, so no second signal is sent.
        queue->SetCoursePaused(lid, cid, true);
        QCOMPARE(paused.size(), 1);
        // The worker goes past row 2 as well, since the whole course is held back and not just the
        // row it was on.
        QTRY_COMPARE(host->RequestsFor(Mid(3)), 1);
        QCOMPARE(host->RequestsFor(Mid(2)), 0);

        queue->SetCoursePaused(lid, cid, false);
        QCOMPARE(paused.constLast().at(2).toBool(), false);
        queue->RemoveCourse(otherLid, cid);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(0).value<QVector<qint64>>().size(), 1);
        QCOMPARE(StoredRows(), 2);
        // With the other course gone, the queue returns to the oldest row of the course let go,
        // which is asked for a second time.
        QTRY_COMPARE(host->RequestsFor(Mid(1)), 2);

        queue->RemoveCourse(lid, cid);
        QVERIFY(queue->Rows().isEmpty());
        QCOMPARE(StoredRows(), 0);
        QTRY_VERIFY(!queue->Worker().Busy());
        QVERIFY(!queue->Listed(lid, cid, Mid(1)));
        // A course without rows is passed over silently: the count of signals stays at two.
        queue->RemoveCourse(lid, cid);
        QCOMPARE(removed.size(), 2);
    }

    void aLateReportOfAnotherRowLeavesTheCurrentOneAlone()
    {
        MakeQueue();
        const qint64 first = Add(Mid(1));
        const qint64 second = Add(Mid(2));
        queue->Remove(first);
        // This report would mean a finished file, but its row is gone already. Rows are matched by
        // id, so it must not remove the row that now stands first.
        queue->Report(first, 1, -1, 0);
        QCOMPARE(queue->Rows().size(), 1);
        QCOMPARE(queue->Rows().constFirst().id, second);
        QCOMPARE(StoredRows(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDownloadQueue)
#include "test_download_queue.moc"
