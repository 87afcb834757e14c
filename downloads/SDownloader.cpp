#include "downloads/SDownloader.h"

#include "library/JsonRead.h"
#include "net/BuildSettings.h"
#include "net/RequestLog.h"
#include "playback/MediaFile.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStorageInfo>
#include <QTimer>
#include <QUrl>

namespace {
constexpr int TransferTimeoutMs = 30000;
constexpr int BackOffSteps = 150;
constexpr int FormatRevision = 32;  // the "v" of a request
// An empty file is asked for in the oldest format, as it always has been.
constexpr int EmptyFileVersion = 0;
// A copy the host asks to start over is asked for in the current format.
constexpr int FreshVersion = MediaFile::CurrentVersion;
// Answers in a row that end well without a byte while the file is short.
constexpr int EmptyAnswerLimit = 3;
// Host switches in a row without a byte.
constexpr int HostSwitchLimit = 10;
// What arrives is written through one reused buffer, not a new one per read.
constexpr int ReadChunk = 256 * 1024;
// What an answer may hold unread while the file is written; beyond it the
// network waits instead of the memory growing.
constexpr qint64 ReplyBufferBytes = 4 * 1024 * 1024;

bool HostSwitch(int answer)
{
    return answer >= 300 && answer <= 399;
}

int ErrorCode(const QFile& file)
{
    return static_cast<int>(file.error());
}
}  // namespace

SDownloader::SDownloader()
{
    moveToThread(this);
    start();
}

SDownloader::~SDownloader()
{
    Stop();
    quit();
    wait();
}

QString SDownloader::Address(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low)
{
    return QStringLiteral("dl%1.") + BuildSettings::CdnDomain() + QLatin1Char('/') + JsonRead::IdHex(lid) +
           QLatin1Char('/') + JsonRead::IdHex(cid) + QLatin1Char('/') + MediaFile::FileName(mid, low);
}

void SDownloader::run()
{
    // The file outlives the manager: a reply in flight goes with the manager.
    QFile media;
    QNetworkAccessManager network;
    network.setAutoDeleteReplies(true);
    network.setTransferTimeout(TransferTimeoutMs);
    RequestLog::Watch(network);
    QTimer held;
    held.setSingleShot(true);
    connect(&held, &QTimer::timeout, this, [this] { ReportProgress(true); });
    file = &media;
    manager = &network;
    heldReport = &held;
    buffer.resize(ReadChunk);
    exec();
    if (reply)
        reply->disconnect(this);
    reply = nullptr;
    manager = nullptr;
    file = nullptr;
    heldReport = nullptr;
}

// ---------------------------------------------------------------- GUI thread

void SDownloader::Start(qint64 id, const QString& address, const QString& filePath, qint64 mediaSize)
{
    busy = true;
    running = true;
    QMetaObject::invokeMethod(
        this, [this, id, address, filePath, mediaSize] { Begin(id, address, filePath, mediaSize); },
        Qt::QueuedConnection);
}

void SDownloader::Stop()
{
    running = false;
    QMetaObject::invokeMethod(this, [this] { AbortReply(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- worker thread

void SDownloader::Begin(qint64 id, const QString& address, const QString& filePath, qint64 mediaSize)
{
    transfer = id;
    status = Incomplete;
    remote = address;
    mediaBytes = mediaSize;
    total = 0;
    file->setFileName(filePath);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        End(0, CannotOpen, ErrorCode(*file));
        return;
    }
    int version = EmptyFileVersion;
    if (!ReadVersion(&version)) {
        End(0, CannotOpen, ErrorCode(*file));
        return;
    }
    const int header = MediaFile::HeaderLength(version);
    if (header < 0) {
        // A format newer than this program: the file is left as it is, and
        // playing it tells the user that a newer version is needed.
        End(0, CannotOpen, 0);
        return;
    }
    total = header + mediaSize;
    if (Complete()) {
        End(1, 0, 0);
        return;
    }
    if (!file->seek(file->size())) {
        End(Fraction(), CannotOpen, ErrorCode(*file));
        return;
    }
    if (!EnoughSpace()) {
        End(Fraction(), NoSpace, 0);
        return;
    }
    emptyAnswers = 0;
    hostSwitches = 0;
    ReportProgress(true);
    Request({version, 0, 0});
}

bool SDownloader::ReadVersion(int* version)
{
    if (file->size() == 0)
        return true;
    char first = 0;
    if (!file->seek(0) || !file->getChar(&first))
        return false;
    *version = static_cast<unsigned char>(first);
    return true;
}

bool SDownloader::EnoughSpace() const
{
    const QStorageInfo volume(QFileInfo(*file).absolutePath());
    if (!volume.isValid() || !volume.isReady())
        return true;
    return volume.bytesAvailable() - (total - file->size()) >= 0;
}

void SDownloader::Request(const Asked& asked)
{
    if (!running) {
        End(Fraction(), status, ErrorCode(*file));
        return;
    }
    Asked sent = asked;
    sent.from = file->size();
    brought = false;
    const QString scheme = sent.retry % 2 ? QStringLiteral("https") : QStringLiteral("http");
    const QString query = QStringLiteral("?r=%1&f=%2&v=%3&bytes=%4")
                              .arg(sent.retry)
                              .arg(sent.format)
                              .arg(FormatRevision)
                              .arg(sent.from);
    QNetworkRequest request(QUrl(scheme + QStringLiteral("://") + remote.arg(sent.host) + query));
    // A 3xx answer names the next host by its number; it is never followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    reply = manager->get(request);
    reply->setReadBufferSize(ReplyBufferBytes);
    QNetworkReply* answer = reply;
    connect(answer, &QNetworkReply::readyRead, this, [this, answer] { Received(answer); });
    connect(answer, &QNetworkReply::finished, this, [this, answer, sent] { Finished(answer, sent); });
}

void SDownloader::Received(QNetworkReply* answer)
{
    const int code = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!running || answer->error() != QNetworkReply::NoError)
        return;
    if (code >= 300) {
        // A refusal's body is never written; dropped as it comes, a long one
        // cannot hold its answer back.
        answer->skip(answer->bytesAvailable());
        return;
    }
    bool overlong = false;
    qint64 count;
    while (!overlong && (count = answer->read(buffer.data(), buffer.size())) > 0) {
        if (file->pos() == 0)
            TakeVersion(static_cast<unsigned char>(buffer.at(0)));
        // The file never grows past its full size: the rest of a longer
        // answer is dropped with the answer.
        const qint64 room = total - file->pos();
        overlong = count > room;
        if (overlong)
            count = qMax<qint64>(room, 0);
        if (!WriteWhole(buffer.constData(), count)) {
            status = CannotWrite;
            RequestLog::Abandon(*answer);
            return;
        }
        if (count > 0) {
            brought = true;
            emptyAnswers = 0;
            hostSwitches = 0;
        }
    }
    ReportProgress(Complete());
    if (overlong)
        RequestLog::Abandon(*answer);
}

// An empty file was counted as version 0, but the host sends the version it
// has: the first byte fixes the header length, so that a finished transfer
// reports the file complete instead of a few bytes short.
void SDownloader::TakeVersion(int version)
{
    const int header = MediaFile::HeaderLength(version);
    if (header >= 0)
        total = header + mediaBytes;
}

// A write that stops short (a full volume) is tried again for the rest, so
// that the failure leaves its error code in the file for the report.
bool SDownloader::WriteWhole(const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 written = file->write(data + done, size - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

void SDownloader::Finished(QNetworkReply* answer, const Asked& asked)
{
    const QNetworkReply::NetworkError error = answer->error();
    const int code = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply == answer)
        reply = nullptr;
    // A status set on the way (a failed write) ends the transfer as it is:
    // the abort that followed it is no network failure to retry.
    if (running && status == Incomplete && Decide(error, code, asked))
        return;
    End(Fraction(), status, ErrorCode(*file));
}

// What follows an answer: true when a next request is under way (or the
// transfer already ended), false when the transfer ends with the status.
bool SDownloader::Decide(QNetworkReply::NetworkError error, int code, const Asked& asked)
{
    const bool cleanEnd = error == QNetworkReply::NoError && code < 300;
    // Whatever the answer said (a body may fail after its last byte), a
    // whole file needs no further request: it is reported complete as if it
    // had been found so at the start.
    if (Complete()) {
        if (cleanEnd)
            return false;
        End(1, 0, 0);
        return true;
    }
    // Qt reports a 3xx answer that it does not follow without an error, so
    // the host switch does not wait for one.
    if (HostSwitch(code))
        return SwitchHost(asked, code - 300);
    if (cleanEnd) {
        // Answers that end well without a byte say the host's copy is
        // shorter than the item; one that brought bytes was interrupted.
        if (!brought && ++emptyAnswers >= EmptyAnswerLimit) {
            status = NotWhollyUploaded;
            return false;
        }
        return Retry(asked);
    }
    if (code < 400)
        return Retry(asked);
    if ((code == 400 || code == 500) && asked.from > 0)
        return StartOver(asked, code);
    status = code;
    return false;
}

// The host asks for a fresh copy: its copy changed (500, as the fetcher
// treats it) or the file is not what it has (400, then from host 0 in the
// oldest format). Asked from byte 0 already, the same answer is a refusal.
bool SDownloader::StartOver(const Asked& asked, int code)
{
    const bool changed = code == 500;
    const int version = changed ? FreshVersion : EmptyFileVersion;
    if (!Restart(version)) {
        status = code;
        return false;
    }
    Request({version, changed ? asked.host : 0, 0});
    return true;
}

// The host names the host to use, and the retry count starts again; a host
// that keeps doing so without ever sending a byte has no host to offer.
bool SDownloader::SwitchHost(const Asked& asked, int host)
{
    if (++hostSwitches > HostSwitchLimit) {
        status = NoHostLeft;
        return false;
    }
    Request({asked.format, host, 0});
    return true;
}

// Network failures and interrupted answers are asked again for the rest,
// alternating the scheme. One wait covers one interruption: when the first
// try after a wait brings nothing, the other scheme is tried at once.
bool SDownloader::Retry(const Asked& asked)
{
    Asked next{asked.format, asked.host, asked.retry + 1};
    if (!asked.afterWait || brought) {
        // The queue shows where the transfer waits.
        if (pace.Pending())
            ReportProgress(true);
        BackOff();
        if (!running)
            return false;
        next.afterWait = true;
    }
    Request(next);
    return true;
}

bool SDownloader::Restart(int version)
{
    if (!file->resize(0) || !file->seek(0))
        return false;
    // The fresh copy comes in the format asked for, whose header length may
    // differ from the discarded file's; the old total would call the file
    // complete too early or too late.
    total = MediaFile::HeaderLength(version) + mediaBytes;
    return true;
}

void SDownloader::BackOff()
{
    ++backOffs;
    const int step = backOffStep.load();
    for (int i = 0; i < BackOffSteps && running; ++i)
        QThread::msleep(step);
}

void SDownloader::SetBackOffStep(int milliseconds)
{
    backOffStep = milliseconds;
}

void SDownloader::AbortReply()
{
    if (reply)
        RequestLog::Abandon(*reply);
}

bool SDownloader::Complete() const
{
    return total > 0 && file->size() >= total;
}

double SDownloader::Fraction() const
{
    if (total <= 0)
        return 0;
    return static_cast<double>(file->pos()) / static_cast<double>(total);
}

// Progress goes to the queue a few times a second, and always when the file
// is complete, however many reads brought the data.
void SDownloader::ReportProgress(bool force)
{
    if (pace.Due(force)) {
        heldReport->stop();
        emit Reported(transfer, Fraction(), 0, 0);
    } else if (!heldReport->isActive()) {
        heldReport->start(pace.RemainingMs());
    }
}

void SDownloader::End(double fraction, int endStatus, int detail)
{
    heldReport->stop();
    file->close();
    busy = false;
    emit Reported(transfer, fraction, endStatus, detail);
}
