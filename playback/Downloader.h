#pragma once

#include "errors/EX.h"
#include "playback/ProgressPace.h"

#include <QNetworkReply>
#include <QString>
#include <QThread>
#include <QVector>
#include <atomic>
#include <mutex>

class Decoder;
class MediaFile;
class QNetworkAccessManager;
class QTimer;

// Fills the playing item's media file from the content-delivery hosts while
// the decoder reads it: one GET at a time asks for the rest of the remote file
// from the file's present size, and every block that arrives is appended at
// once. Requests rotate over a shuffled host list, back off after failures and
// are retried until the item stops or a host answers with a fatal status.
//
// The object lives in its own thread, where its network access manager and
// every request live; the decoder prepares it and stops it from its thread.
class Downloader : public QThread {
    Q_OBJECT

public:
    Downloader(Decoder* decoder, MediaFile* file);
    ~Downloader() override;

    // Decoder thread, at the start of every play, with the file open: resets
    // the state, inspects the file (kind 581), and unless the file is complete
    // checks the free space (kind 14), builds the host list from the mask and
    // the path, and queues the first request. True when the header may be
    // read at once.
    bool Prepare(const QString& stem, qint64 mediaSize, int hostMask, const QString& remoteBase);
    // Decoder thread, at the end of every play: aborts fetching and waits
    // until no request is in flight.
    void Halt();

    // The file holds the whole header (or is whole): the decoder may read it.
    bool DataPresent() const { return dataPresent.load(); }
    // 0, or the error kind that stops the item (13, 580, 582 when the host's
    // copy stays shorter than the item, a status above 500, or 500 when the
    // host refuses a fresh copy too).
    int Error() const { return error.load(); }
    // The failure that stops the item: the error kind with the file's error
    // code, except for a failed write (kind 13), which carries code 0.
    EX Failure() const;
    // Shown under the loading indicator; empty while all is well.
    QString StatusText() const;

    // Hosts 0 to 9 whose bit is set in the mask (a mask below 1 counts as 1), shuffled.
    static QVector<int> ShuffledHosts(int mask);

protected:
    void run() override;

private:
    void Request(quint64 generation);
    void Received(QNetworkReply* reply);
    void Finished(QNetworkReply* reply, const QString& prefix, int index, int hostCount, qint64 from,
                  quint64 generation);
    void BackOff(int networkError, const QString& prefix, int hostCount, quint64 generation);
    void Abort();
    void SetStatusText(const QString& text);
    qint64 Room(char first) const;
    void ReportProgress(bool force);

    Decoder* decoder;
    MediaFile* file;
    QNetworkAccessManager* manager = nullptr;
    QNetworkReply* reply = nullptr;  // fetcher thread only

    std::atomic<bool> busy{false};
    std::atomic<bool> abort{true};
    std::atomic<bool> dataPresent{false};
    std::atomic<int> error{0};
    std::atomic<qint64> itemMediaSize{0};
    std::atomic<int> emptyAnswers{0};  // answers in a row that ended well with no byte
    bool brought = false;              // fetcher thread: the answer in flight brought bytes
    QByteArray buffer;                 // fetcher thread: what arrives goes to the file through it
    ProgressPace pace;                 // fetcher thread: the decoder hears of new data a few times a second
    QTimer* heldReport = nullptr;      // fetcher thread: brings a held-back report when no read follows

    // Guards starting a request against the decoder's clean-up, and the
    // item's request state below.
    mutable std::mutex requestLock;
    quint64 generation = 0;  // counts prepared items; an older item's request chain ends
    int attempt = 0;
    QVector<int> hosts;
    QString path;

    mutable std::mutex statusLock;
    QString statusText;
};
