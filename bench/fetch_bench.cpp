// Fetch throughput of the on-demand fetcher (inside a play) and of the
// scheduled download worker from the course server on loopback, against curl
// fetching the same file through the same server in the same run.
// Usage: fetch_bench <the test kit's big.mave> <runs>
#include "app/Config.h"
#include "downloads/SDownloader.h"
#include "library/JsonRead.h"
#include "net/BuildSettings.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "store/Database.h"
#include "support/CourseServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
const QByteArray lid = QByteArray::fromHex("0102030405060708090a0b0c");
const QByteArray cid = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");
// The identifier the media file's header names (the test kit's big.mave).
const QByteArray mid = QByteArray::fromHex("7e5700000000000000000007");

double Median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Spins the event loop until done() holds; false after the time limit.
bool WaitUntil(const std::function<bool()>& done, int limitMs = 120000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Seconds the worker takes to fetch the whole file into an empty one.
double WorkerRun(const QString& path, qint64 mediaSize)
{
    QFile::remove(path);
    SDownloader worker;
    bool complete = false;
    bool ended = false;
    int lastStatus = 0;
    // Reports still queued when this run ends die with their receiver.
    QObject receiver;
    QObject::connect(&worker, &SDownloader::Reported, &receiver, [&](qint64, double fraction, int status, int) {
        complete = fraction >= 1;
        ended = complete || status != 0;
        lastStatus = status;
    });
    QElapsedTimer clock;
    clock.start();
    worker.Start(1, SDownloader::Address(lid, cid, mid, false), path, mediaSize);
    if (!WaitUntil([&] { return ended; }) || !complete)
        qFatal("the worker did not complete the file (%d)", lastStatus);
    return clock.nsecsElapsed() / 1e9;
}

// Seconds the on-demand fetcher takes to fill the file while the item plays.
double FetcherRun(Decoder& decoder, const QDir& folder, const MediaItem& item, qint64 fullSize)
{
    const QString path = folder.filePath(MediaFile::FileName(item.id, false));
    QFile::remove(path);
    QElapsedTimer clock;
    clock.start();
    decoder.Play(item, nullptr);
    if (!WaitUntil([&] { return QFileInfo(path).size() >= fullSize; }))
        qFatal("the fetcher did not complete the file (%lld of %lld bytes)", QFileInfo(path).size(), fullSize);
    const double seconds = clock.nsecsElapsed() / 1e9;
    decoder.Stop(false);
    WaitUntil([&] { return decoder.PendingPlays() == 0; });
    return seconds;
}

// Seconds curl takes for the same file through the same server.
double CurlRun(const CourseServer& server, const QString& url)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                        QStringLiteral("--proxy"), server.ProxyUrl(), QStringLiteral("-w"),
                                        QStringLiteral("%{time_total}"), url});
    if (!curl.waitForFinished(120000) || curl.exitCode() != 0)
        qFatal("curl failed");
    return curl.readAllStandardOutput().toDouble();
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: fetch_bench <media.mave> <runs>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const int runs = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());

    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QCoreApplication::setApplicationName(QStringLiteral("Marendo"));
    if (!OpenDatabase())
        qFatal("no database");
    Config config;
    config.continuePlayback = false;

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

    QVector<double> worker, fetcher, curl;
    for (int run = 0; run < runs; ++run) {
        curl << CurlRun(server, url);
        worker << WorkerRun(path, mediaSize);
        fetcher << FetcherRun(decoder, QDir(folder.path()), item, fullSize);
    }
    decoder.Stop(true);

    const double curlRate = megabytes / Median(curl);
    const double workerRate = megabytes / Median(worker);
    const double fetcherRate = megabytes / Median(fetcher);
    std::printf("file     %.1f MB, median of %d runs\n", megabytes, runs);
    std::printf("curl     %.1f MB/s\n", curlRate);
    std::printf("worker   %.1f MB/s  ratio %.2f (worker / curl)\n", workerRate, workerRate / curlRate);
    std::printf("fetcher  %.1f MB/s  ratio %.2f (fetcher / curl)\n", fetcherRate, fetcherRate / curlRate);
    return 0;
}
