#include "playback/Downloader.h"

#include "errors/EX.h"
#include "net/BuildSettings.h"
#include "net/RequestLog.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace {
constexpr int HostBits = 10;
constexpr int PollMs = 50;
constexpr int FormatRevision = 32;  // the "v" of a request
// Answers in a row that end well without a byte while the file is short.
constexpr int EmptyAnswerLimit = 10;
// The host's copy is shorter than the item's size.
constexpr int NotWhollyUploaded = 582;
// A block was not written whole, or a restart could not empty the file.
constexpr int WriteFailed = 13;
// What arrives is appended through one reused buffer, not a new one per read.
constexpr int ReadChunk = 256 * 1024;
// What an answer may hold unread while the file is written; beyond it the
// network waits instead of the memory growing.
constexpr qint64 ReplyBufferBytes = 4 * 1024 * 1024;
}  // namespace

Downloader::Downloader(Decoder* decoder, MediaFile* file) : decoder(decoder), file(file)
{
    moveToThread(this);
    start();
}

Downloader::~Downloader()
{
    quit();
    wait();
}

void Downloader::run()
{
    manager = new QNetworkAccessManager;
    manager->setAutoDeleteReplies(true);
    RequestLog::Watch(*manager);
    buffer.resize(ReadChunk);
    QTimer held;
    held.setSingleShot(true);
    // Only while an answer is in flight: the item (and the decoder's index
    // that the report reads) stays put until the answer finishes.
    connect(&held, &QTimer::timeout, this, [this] {
        if (reply && !abort)
            ReportProgress(true);
    });
    heldReport = &held;
    exec();
    heldReport = nullptr;
    delete manager;
    manager = nullptr;
}

// ---------------------------------------------------------------- decoder thread

bool Downloader::Prepare(const QString& stem, qint64 mediaSize, int hostMask, const QString& remoteBase)
{
    {
        std::lock_guard<std::mutex> locker(requestLock);
        ++generation;
        attempt = 0;
        emptyAnswers = 0;
        abort = false;
    }
    error = 0;
    dataPresent = false;
    SetStatusText(QString());
    file->Inspect();
    itemMediaSize = mediaSize;
    if (file->Complete(mediaSize)) {
        dataPresent = true;
        return true;
    }
    file->CheckSpace(mediaSize);
    quint64 current;
    {
        std::lock_guard<std::mutex> locker(requestLock);
        hosts = ShuffledHosts(hostMask);
        path = remoteBase + stem + QStringLiteral(".mave");
        current = generation;
    }
    QMetaObject::invokeMethod(this, [this, current] { Request(current); }, Qt::QueuedConnection);
    if (!file->HeaderReady(mediaSize))
        return false;
    dataPresent = true;
    return true;
}

void Downloader::Halt()
{
    std::lock_guard<std::mutex> locker(requestLock);
    abort = true;
    QMetaObject::invokeMethod(this, [this] { Abort(); }, Qt::QueuedConnection);
    while (busy)
        QThread::msleep(PollMs);
}

QVector<int> Downloader::ShuffledHosts(int mask)
{
    if (mask < 1)
        mask = 1;
    QVector<int> list;
    for (int bit = 0; bit < HostBits; ++bit) {
        if (mask & (1 << bit))
            list.append(bit);
    }
    for (int n = list.size() - 1; n >= 1; --n)
        std::swap(list[n], list[QRandomGenerator::global()->bounded(n + 1)]);
    return list;
}

EX Downloader::Failure() const
{
    const int kind = error.load();
    return EX{kind, kind == WriteFailed ? 0 : file->FileError(), QString()};
}

QString Downloader::StatusText() const
{
    std::lock_guard<std::mutex> locker(statusLock);
    return statusText;
}

void Downloader::SetStatusText(const QString& text)
{
    std::lock_guard<std::mutex> locker(statusLock);
    statusText = text;
}

// ---------------------------------------------------------------- fetcher thread

void Downloader::Request(quint64 item)
{
    if (abort)
        return;
    std::lock_guard<std::mutex> locker(requestLock);
    if (abort || item != generation)
        return;
    if (hosts.isEmpty()) {
        error = 580;
        return;
    }
    busy = true;
    const int count = hosts.size();
    const int index = attempt % count;
    const int hostNumber = 2 * hosts[index] + (attempt / count) % 2;
    const QString prefix = BuildSettings::CdnHostPattern().arg(hostNumber);
    const qint64 from = file->PresentSize();
    const QString query = QStringLiteral("?bytes=%1&r=%2&f=%3&v=%4")
                              .arg(from)
                              .arg(attempt)
                              .arg(file->Version())
                              .arg(FormatRevision);
    QNetworkRequest request(QUrl(prefix + path + query));
    request.setTransferTimeout(qMin(1000 * (attempt / (2 * count)) + 1000, 20000));
    ++attempt;
    brought = false;
    pace.Reset();
    heldReport->stop();
    reply = manager->get(request);
    reply->setReadBufferSize(ReplyBufferBytes);
    QNetworkReply* sent = reply;
    connect(sent, &QNetworkReply::readyRead, this, [this, sent] { Received(sent); });
    connect(sent, &QNetworkReply::finished, this,
            [this, sent, prefix, index, count, from, item] { Finished(sent, prefix, index, count, from, item); });
}

void Downloader::Received(QNetworkReply* answer)
{
    if (abort) {
        RequestLog::Abandon(*answer);
        return;
    }
    const int status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (answer->error() != QNetworkReply::NoError)
        return;  // Finished decides
    if (status > 299) {
        // Finished decides; the body is dropped as it comes, so that a long
        // one cannot hold the answer back.
        answer->skip(answer->bytesAvailable());
        return;
    }
    SetStatusText(QString());
    bool overlong = false;
    qint64 count;
    while (!overlong && (count = answer->read(buffer.data(), buffer.size())) > 0) {
        // The file never grows past its full size: the rest of a longer
        // answer is dropped with the answer.
        const qint64 room = Room(buffer.at(0));
        overlong = count > room;
        if (overlong)
            count = qMax<qint64>(room, 0);
        if (!file->Append(buffer.constData(), count)) {
            abort = true;
            error = WriteFailed;
            RequestLog::Abandon(*answer);
            return;
        }
        if (count > 0) {
            brought = true;
            emptyAnswers = 0;
        }
    }
    if (file->HeaderPresent(itemMediaSize))
        dataPresent = true;
    ReportProgress(file->Complete(itemMediaSize));
    if (overlong)
        RequestLog::Abandon(*answer);
}

// The decoder hears of new data a few times a second, and at once when the
// file is complete.
void Downloader::ReportProgress(bool force)
{
    if (pace.Due(force)) {
        heldReport->stop();
        decoder->Progress();
    } else if (!heldReport->isActive()) {
        heldReport->start(pace.RemainingMs());
    }
}

// Bytes the file still takes. The first bytes of a file bring its version,
// which sets the header's length.
qint64 Downloader::Room(char first) const
{
    const int sent = MediaFile::HeaderLength(static_cast<unsigned char>(first));
    const qint64 present = file->PresentSize();
    const qint64 full = present == 0 && sent >= 0 ? sent + itemMediaSize : file->FullSize(itemMediaSize);
    return full - present;
}

void Downloader::Finished(QNetworkReply* answer, const QString& prefix, int index, int hostCount, qint64 from,
                          quint64 item)
{
    const QNetworkReply::NetworkError networkError = answer->error();
    const int status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply == answer)
        reply = nullptr;
    heldReport->stop();
    if (pace.Pending() && !abort)
        decoder->Progress();
    // busy stays set while this item's file changes, so that the decoder's
    // clean-up (and the next item's preparation) waits for it.
    const auto done = [this] { busy = false; };
    if (abort) {
        done();
        return;
    }
    // Whatever the answer said (a body may fail after its last byte), a
    // whole file needs no further request.
    if (file->Complete(itemMediaSize)) {
        done();
        return;
    }
    if (networkError == QNetworkReply::NoError && status < 300) {
        done();
        // An answer that stopped short of the item's size after bringing
        // bytes is an interruption and is asked again. Answers that end well
        // with nothing say the host's copy is shorter than the item: after a
        // few of them in a row the item ends as not completely uploaded.
        if (!brought && ++emptyAnswers >= EmptyAnswerLimit) {
            error = NotWhollyUploaded;
            return;
        }
        BackOff(networkError, prefix, hostCount, item);
        return;
    }
    if (status >= 300 && status <= 399) {
        // The host list is the item's request state: changed under the request
        // lock, which the clean-up holds while it waits for busy to clear.
        done();
        std::unique_lock<std::mutex> locker(requestLock);
        if (item == generation && index < hosts.size())
            hosts.removeAt(index);
        locker.unlock();
        Request(item);
        return;
    }
    if (status == 500) {
        // The host asks for a fresh copy in the current format. Asked from
        // byte 0 already, the same answer refuses the file.
        if (from == 0) {
            error = status;
            done();
            return;
        }
        try {
            file->Restart();
        } catch (const EX&) {
            error = WriteFailed;
            done();
            return;
        }
        done();
        Request(item);
        return;
    }
    if (status > 500) {
        error = status;
        done();
        return;
    }
    done();
    BackOff(networkError, prefix, hostCount, item);
}

void Downloader::BackOff(int networkError, const QString& prefix, int hostCount, quint64 item)
{
    int passes;
    {
        std::lock_guard<std::mutex> locker(requestLock);
        passes = attempt / (2 * hostCount);
    }
    const int waits = qMin(passes, 9) * 2 + 2;
    if (waits > 10 && networkError != QNetworkReply::NoError) {
        SetStatusText(QCoreApplication::translate("Downloader", "Error %1 while downloading from %2")
                          .arg(networkError)
                          .arg(prefix));
    }
    for (int i = 0; i < waits && !abort; ++i)
        QThread::msleep(PollMs);
    Request(item);
}

void Downloader::Abort()
{
    if (reply)
        RequestLog::Abandon(*reply);
}
