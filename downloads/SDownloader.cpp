#include "downloads/SDownloader.h"

#include "library/JsonRead.h"
#include "net/BuildSettings.h"
#include "playback/MediaFile.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStorageInfo>
#include <QUrl>

namespace {
constexpr int TransferTimeoutMs = 30000;
constexpr int BackOffStepMs = 100;
constexpr int BackOffSteps = 150;
constexpr int FormatRevision = 32;  // the "v" of a request
// An empty file is asked for in the oldest format, as it always has been.
constexpr int EmptyFileVersion = 0;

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
    file = &media;
    manager = &network;
    exec();
    if (reply)
        reply->disconnect(this);
    reply = nullptr;
    manager = nullptr;
    file = nullptr;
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
    emit Reported(transfer, Fraction(), 0, 0);
    Request(version, 0, 0);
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

void SDownloader::Request(int format, int host, int retry)
{
    if (!running) {
        End(Fraction(), status, ErrorCode(*file));
        return;
    }
    const QString scheme = retry % 2 ? QStringLiteral("https") : QStringLiteral("http");
    const QString query = QStringLiteral("?r=%1&f=%2&v=%3&bytes=%4")
                              .arg(retry)
                              .arg(format)
                              .arg(FormatRevision)
                              .arg(file->size());
    QNetworkRequest request(QUrl(scheme + QStringLiteral("://") + remote.arg(host) + query));
    // A 3xx answer names the next host by its number; it is never followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    reply = manager->get(request);
    QNetworkReply* sent = reply;
    connect(sent, &QNetworkReply::readyRead, this, [this, sent] { Received(sent); });
    connect(sent, &QNetworkReply::finished, this,
            [this, sent, format, host, retry] { Finished(sent, format, host, retry); });
}

void SDownloader::Received(QNetworkReply* answer)
{
    const int code = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!running || answer->error() != QNetworkReply::NoError || code >= 300)
        return;
    const QByteArray block = answer->readAll();
    const bool startsFile = file->pos() == 0 && !block.isEmpty();
    if (WriteWhole(block)) {
        if (startsFile)
            TakeVersion(static_cast<unsigned char>(block.at(0)));
        emit Reported(transfer, Fraction(), 0, 0);
        return;
    }
    status = CannotWrite;
    answer->abort();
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
bool SDownloader::WriteWhole(const QByteArray& block)
{
    qint64 done = 0;
    while (done < block.size()) {
        const qint64 written = file->write(block.constData() + done, block.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

void SDownloader::Finished(QNetworkReply* answer, int format, int host, int retry)
{
    const QNetworkReply::NetworkError error = answer->error();
    const int code = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply == answer)
        reply = nullptr;
    // A status set on the way (a failed write) ends the transfer as it is:
    // the abort that followed it is no network failure to retry.
    if (running && status == Incomplete) {
        // Whatever the answer said (a body may fail after its last byte), a
        // whole file needs no further request: it is reported complete as
        // if it had been found so at the start.
        const bool cleanEnd = error == QNetworkReply::NoError && code < 300;
        if (!cleanEnd && Complete()) {
            End(1, 0, 0);
            return;
        }
        // Qt reports a 3xx answer that it does not follow without an error,
        // so the host switch does not wait for one.
        if (HostSwitch(code)) {
            Request(format, code - 300, 0);
            return;
        }
        if (error != QNetworkReply::NoError) {
            if (code < 400) {
                BackOff();
                if (running) {
                    Request(format, host, retry + 1);
                    return;
                }
            } else if (code == 400 && Restart()) {
                Request(EmptyFileVersion, 0, 0);
                return;
            } else {
                status = code;
            }
        }
    }
    End(Fraction(), status, ErrorCode(*file));
}

bool SDownloader::Restart()
{
    if (!file->resize(0) || !file->seek(0))
        return false;
    // The fresh copy comes in the format asked for, whose header length may
    // differ from the discarded file's; the old total would call the file
    // complete too early or too late.
    total = MediaFile::HeaderLength(EmptyFileVersion) + mediaBytes;
    return true;
}

void SDownloader::BackOff()
{
    for (int step = 0; step < BackOffSteps && running; ++step)
        QThread::msleep(BackOffStepMs);
}

void SDownloader::AbortReply()
{
    if (reply)
        reply->abort();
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

void SDownloader::End(double fraction, int endStatus, int detail)
{
    file->close();
    busy = false;
    emit Reported(transfer, fraction, endStatus, detail);
}
