// Fetch throughput and CPU cost of the on-demand fetcher (inside a play) and
// of the scheduled download worker from the course server on loopback,
// against curl fetching the same file through the same server into a file of
// the same folder, in the same run.
// Usage: fetch_bench <the test kit's big.mave> <runs> [megabytes]
//
// The served file is the kit's big.mave followed by filler up to the size
// asked for (the player reads the leading media and stops at its end), so that
// a run lasts long enough to measure on a fast loopback.
//
// CPU time per megabyte: curl's own (user + system, from its reaped process);
// the worker's is the whole process while it runs (its thread, its network
// thread and the handling of its reports on the GUI thread; nothing else runs
// then); the fetcher's is its own thread and its network thread (the decoder
// and player threads that play the item meanwhile are left out).
#include "app/config/Config.h"
#include "downloads/SDownloader.h"
#include "library/JsonRead.h"
#include "net/BuildSettings.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "store/Database.h"
#include "support/CourseServer.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {
const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");
// The identifier the media file's header names (the test kit's big.mave).
const QByteArray mid = QByteArray::fromHex("7e5700000000000000000007");
constexpr int LimitMs = 300000;

struct Figures {
    double seconds = 0;
    double cpuSeconds = 0;
};

double Median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double Seconds(const timeval& time)
{
    return time.tv_sec + time.tv_usec / 1e6;
}

double UsageSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// CPU seconds of this process's threads with one of the given names so far.
double ThreadSeconds(const QStringList& names)
{
    double total = 0;
    QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        const QDir task(tasks.next());
        QFile comm(task.filePath(QStringLiteral("comm")));
        QFile schedstat(task.filePath(QStringLiteral("schedstat")));
        if (!comm.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly))
            continue;
        if (names.contains(QString::fromUtf8(comm.readAll().trimmed())))
            total += schedstat.readAll().split(' ').value(0).toLongLong() / 1e9;
    }
    return total;
}

// Runs the event loop (blocking, no spinning) until done() holds, checking
// every millisecond; false after the time limit.
bool WaitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > LimitMs)
            loop.quit();
    });
    poll.start(1);
    if (!done())
        loop.exec();
    return done();
}

// The worker fetches the whole file into an empty one.
Figures WorkerRun(const QString& path, qint64 mediaSize)
{
    QFile::remove(path);
    SDownloader worker;
    bool complete = false;
    bool ended = false;
    int lastStatus = 0;
    QEventLoop loop;
    QObject::connect(&worker, &SDownloader::Reported, &loop, [&](qint64, double fraction, int status, int) {
        complete = fraction >= 1;
        ended = complete || status != 0;
        lastStatus = status;
        if (ended)
            loop.quit();
    });
    QTimer::singleShot(LimitMs, &loop, &QEventLoop::quit);
    const double cpuBefore = UsageSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    worker.Start(1, SDownloader::Address(lid, cid, mid, false), path, mediaSize);
    loop.exec();
    const Figures figures{clock.nsecsElapsed() / 1e9, UsageSeconds(RUSAGE_SELF) - cpuBefore};
    if (!complete)
        qFatal("the worker did not complete the file (%d)", lastStatus);
    return figures;
}

// The on-demand fetcher fills the file while the item plays.
Figures FetcherRun(Decoder& decoder, const QDir& folder, const MediaItem& item, qint64 fullSize)
{
    const QStringList threads{QStringLiteral("Downloader"), QStringLiteral("QNetworkAccessM")};
    const QString path = folder.filePath(MediaFile::FileName(item.id, false));
    QFile::remove(path);
    const double cpuBefore = ThreadSeconds(threads);
    QElapsedTimer clock;
    clock.start();
    decoder.Play(item, nullptr);
    if (!WaitUntil([&] { return QFileInfo(path).size() >= fullSize; }))
        qFatal("the fetcher did not complete the file (%lld of %lld bytes)", QFileInfo(path).size(), fullSize);
    const Figures figures{clock.nsecsElapsed() / 1e9, ThreadSeconds(threads) - cpuBefore};
    decoder.Stop(false);
    WaitUntil([&] { return decoder.PendingPlays() == 0; });
    return figures;
}

// curl fetches the same file through the same server into the same folder.
Figures CurlRun(const CourseServer& server, const QString& url, const QString& path)
{
    QFile::remove(path);
    const double cpuBefore = UsageSeconds(RUSAGE_CHILDREN);
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), path, QStringLiteral("--proxy"),
                                        server.ProxyUrl(), QStringLiteral("-w"), QStringLiteral("%{time_total}"),
                                        url});
    if (!curl.waitForFinished(LimitMs) || curl.exitCode() != 0)
        qFatal("curl failed");
    return {curl.readAllStandardOutput().toDouble(), UsageSeconds(RUSAGE_CHILDREN) - cpuBefore};
}

// The kit's file followed by filler bytes up to `bytes` (never shorter than it).
QString ServedFile(const QString& source, const QDir& folder, qint64 bytes)
{
    const QString path = folder.filePath(QStringLiteral("served.mave"));
    QFile in(source);
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0)
        qFatal("cannot make the served file");
    QByteArray filler(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(5150);
    random.fillRange(reinterpret_cast<quint32*>(filler.data()), filler.size() / 4);
    while (out.size() < bytes) {
        if (out.write(filler.constData(), std::min<qint64>(filler.size(), bytes - out.size())) < 0)
            qFatal("cannot make the served file");
    }
    return path;
}

struct Row {
    const char* name;
    QVector<Figures> runs;
};

void Print(const Row& row, const Row& reference, double megabytes)
{
    QVector<double> rates, cpu, referenceRates, referenceCpu;
    for (const Figures& run : row.runs) {
        rates << megabytes / run.seconds;
        cpu << 1000 * run.cpuSeconds / megabytes;
    }
    for (const Figures& run : reference.runs) {
        referenceRates << megabytes / run.seconds;
        referenceCpu << 1000 * run.cpuSeconds / megabytes;
    }
    std::printf("%-8s %9.1f MB/s  ratio %5.2f   %7.3f CPU ms/MB  ratio %5.2f\n", row.name, Median(rates),
                Median(rates) / Median(referenceRates), Median(cpu), Median(cpu) / Median(referenceCpu));
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: fetch_bench <media.mave> <runs> [megabytes]\n");
        return 2;
    }
    const int runs = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    const qint64 wanted = qint64(argc == 4 ? QString::fromLocal8Bit(argv[3]).toDouble() * 1e6 : 128e6);

    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QCoreApplication::setApplicationName(QStringLiteral("Marendo"));
    if (!OpenDatabase())
        qFatal("no database");
    Config config;
    config.continuePlayback = false;

    QTemporaryDir served;
    const QString source = ServedFile(QString::fromLocal8Bit(argv[1]), QDir(served.path()), wanted);
    CourseServer server;
    if (!server.Start())
        qFatal("course server: %s", qPrintable(server.Error()));
    const QString name = MediaFile::FileName(mid, false);
    server.AddMediaFile(lid, cid, name, source);
    const qint64 fullSize = QFileInfo(source).size();
    const qint64 mediaSize = fullSize - MediaFile::HeaderLength(3);
    const double megabytes = fullSize / 1e6;

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(name);
    MediaItem item;
    item.id = mid;
    item.size[0] = mediaSize;
    item.cdn[0] = 1;
    Decoder decoder;
    QObject::connect(&decoder, &Decoder::Error, &app, [](int kind, int code, const QString& text) {
        std::fprintf(stderr, "play failed: kind %d code %d %s\n", kind, code, qPrintable(text));
    });
    decoder.Course(QDir(folder.path()), QStringLiteral(".") + BuildSettings::CdnDomain() + QLatin1Char('/')
                                            + JsonRead::IdHex(lid) + QLatin1Char('/') + JsonRead::IdHex(cid)
                                            + QLatin1Char('/'));
    const QString url = server.MediaUrl(lid, cid, name) + QStringLiteral("?bytes=0&r=0&f=3&v=32");

    Row curl{"curl", {}}, worker{"worker", {}}, fetcher{"fetcher", {}};
    for (int run = 0; run < runs; ++run) {
        curl.runs << CurlRun(server, url, path);
        worker.runs << WorkerRun(path, mediaSize);
        fetcher.runs << FetcherRun(decoder, QDir(folder.path()), item, fullSize);
    }
    decoder.Stop(true);

    std::printf("file     %.1f MB, median of %d runs; ratios against curl\n", megabytes, runs);
    Print(curl, curl, megabytes);
    Print(worker, curl, megabytes);
    Print(fetcher, curl, megabytes);
    return 0;
}
