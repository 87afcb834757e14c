#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QThread>
#include <atomic>

class QFile;
class QNetworkAccessManager;

// Fetches one media file at a time for the download queue, in a thread of its
// own: it appends the missing tail of the file with GET requests, resumes from
// the present size after any interruption, follows the host's host-switching
// answers and retries network failures for as long as it may run.
//
// The queue (GUI thread) calls Start, Stop and Busy; everything else runs in
// the worker thread, where the network access manager, the replies and the
// file live. The end of a transfer and its progress come back as Reported.
class SDownloader : public QThread {
    Q_OBJECT

public:
    // Transfer statuses beside the host's own refusals (400 and above).
    static constexpr int Incomplete = -1;
    static constexpr int NoSpace = 1;
    static constexpr int CannotOpen = 2;
    static constexpr int CannotWrite = 3;

    SDownloader();
    ~SDownloader() override;

    // "dl%1.<content-delivery domain>/<lid hex>/<cid hex>/<media file name>":
    // the remote address of a media file, "%1" taking the host number.
    static QString Address(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low);

    // GUI thread: marks the worker busy and running and posts the transfer of
    // the file at filePath (media data size mediaSize, header excluded) from
    // the address. id comes back with every report of this transfer.
    void Start(qint64 id, const QString& address, const QString& filePath, qint64 mediaSize);
    // GUI thread: the running transfer ends at its next decision; a pending
    // request is aborted and a back-off wait ends within 100 ms.
    void Stop();
    bool Busy() const { return busy.load(); }

signals:
    // fraction: file position / expected full size. Status 0 with a fraction
    // below 1 is progress; any other report ends the transfer (busy is
    // already clear when it is emitted).
    void Reported(qint64 id, double fraction, int status, int detail);

protected:
    void run() override;

private:
    void Begin(qint64 id, const QString& address, const QString& filePath, qint64 mediaSize);
    bool ReadVersion(int* version);
    bool EnoughSpace() const;
    void Request(int format, int host, int retry);
    void Received(QNetworkReply* answer);
    bool WriteWhole(const QByteArray& block);
    void TakeVersion(int version);
    void Finished(QNetworkReply* answer, int format, int host, int retry);
    bool Restart();
    void BackOff();
    void AbortReply();
    bool Complete() const;
    double Fraction() const;
    void End(double fraction, int status, int detail);

    std::atomic<bool> busy{false};
    std::atomic<bool> running{false};

    // Worker thread only.
    QNetworkAccessManager* manager = nullptr;
    QNetworkReply* reply = nullptr;
    QFile* file = nullptr;
    qint64 transfer = 0;
    QString remote;
    qint64 mediaBytes = 0;
    qint64 total = 0;
    int status = Incomplete;
};
