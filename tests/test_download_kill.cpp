/*
 * Checks that a download cut off by SIGKILL is picked up by a new process. The executable plays
 * two parts: started plainly it runs the test, started with --worker it downloads one file and
 * tells the outcome through its exit code. The test serves a slowed file from a CourseServer,
 * kills the first worker part way, runs a second one to its end, then compares the file and the
 * last request. Both workers get the same arguments, so the partial file at that path is what
 * links them.
 */
#include "downloads/SDownloader.h"
#include "net/BuildSettings.h"
#include "playback/MediaFile.h"
#include "support/CourseServer.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {
// Both processes use these ids, the test to register the file and the worker to build its address.
// They are not passed on the command line, so the two sides agree only because they are constants.
const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");
const QByteArray mid = QByteArray::fromHex("7e5700000000000000000007");

// The downloading process: one scheduled download until the file is complete.
int RunWorker(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BuildSettings::ApplyTrust();
    BuildSettings::ApplyProxy();
    SDownloader worker;
    // Exit code 0 means complete and 2 means a reported error; a fraction below 1 with status 0
    // leaves the event loop running.
    QObject::connect(&worker, &SDownloader::Reported, &app, [](qint64, double fraction, int status, int) {
        if (fraction >= 1)
            QCoreApplication::exit(0);
        else if (status != 0)
            QCoreApplication::exit(2);
    });
    worker.Start(1, SDownloader::Address(lid, cid, mid, false), QString::fromLocal8Bit(argv[2]),
                 QString::fromLocal8Bit(argv[3]).toLongLong());
    return app.exec();
}
}  // namespace

// A scheduled download survives the program being killed: started again, it
// resumes at the file's size and ends with exactly the server's bytes.
class TestDownloadKill : public QObject {
    Q_OBJECT

    QProcess* StartWorker(const QString& path, qint64 mediaSize)
    {
        auto* process = new QProcess(this);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // Together with the program name these make the four arguments that main looks for.
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--worker"), path, QString::number(mediaSize)});
        return process;
    }

private slots:
    void killedMidTransferResumesByteIdentical()
    {
        CourseServer server;
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        const QString source = TestMedia::Path(QStringLiteral("big.mave"));
        QVERIFY(server.AddMediaFile(lid, cid, MediaFile::FileName(mid, false), source));
        QFile original(source);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray expected = original.readAll();
        // The size handed to the worker leaves out the file header, while the sizes read from disk
        // below include it.
        const qint64 mediaSize = expected.size() - MediaFile::HeaderLength(3);
        // Slow enough that the kill lands in the middle of the transfer.
        QVERIFY(server.SetRule({{"path", "*.mave"}, {"rate", 1000000}, {"times", 1}}));

        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(MediaFile::FileName(mid, false));
        QProcess* first = StartWorker(path, mediaSize);
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 1000000, 30000);
        ::kill(pid_t(first->processId()), SIGKILL);
        // Once the process has ended, no write of its own can change the size read below.
        QVERIFY(first->waitForFinished());
        QCOMPARE(first->exitStatus(), QProcess::CrashExit);
        const qint64 atKill = QFileInfo(path).size();
        QVERIFY2(atKill < expected.size(), "the transfer was still running when it was killed");

        QProcess* second = StartWorker(path, mediaSize);
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitCode(), 0);

        QFile result(path);
        QVERIFY(result.open(QIODevice::ReadOnly));
        const QByteArray written = result.readAll();
        QCOMPARE(written.size(), expected.size());
        QVERIFY2(written == expected, "no byte lost or doubled at the seam");

        // The second run asked for exactly what the file lacked.
        const QJsonArray requests = server.Requests();
        const QString resumed = requests.last().toObject().value("query").toString();
        QVERIFY2(resumed.contains(QStringLiteral("bytes=%1").arg(atKill)), qPrintable(resumed));
    }
};

int main(int argc, char** argv)
{
    // Must come before the QCoreApplication below: RunWorker makes its own, and a process may hold
    // only one at a time.
    if (argc == 4 && qstrcmp(argv[1], "--worker") == 0)
        return RunWorker(argc, argv);
    QCoreApplication app(argc, argv);
    TestDownloadKill test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_download_kill.moc"
