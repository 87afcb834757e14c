#pragma once

#include "playback/ProgressPace.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QThread>
#include <atomic>

class QFile;
class QNetworkAccessManager;
class QTimer;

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
    // A host that keeps switching hosts without sending a byte.
    static constexpr int NoHostLeft = 580;
    // The host's copy stays shorter than the file's size.
    static constexpr int NotWhollyUploaded = 582;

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

    // A back-off waits 150 steps of 100 ms, checking between steps whether it
    // may go on. Tests shorten the step; the rule stays the same.
    void SetBackOffStep(int milliseconds);
    // Back-off waits begun since construction.
    int BackOffs() const { return backOffs.load(); }

signals:
    // fraction: file position / expected full size. Status 0 with a fraction
    // below 1 is progress; any other report ends the transfer (busy is
    // already clear when it is emitted).
    void Reported(qint64 id, double fraction, int status, int detail);

protected:
    void run() override;

private:
    // One request: its format version, host number and retry count, the
    // offset it asked from, and whether it followed a back-off wait.
    struct Asked {
        int format = 0;
        int host = 0;
        int retry = 0;
        bool afterWait = false;
        qint64 from = 0;
    };

    void Begin(qint64 id, const QString& address, const QString& filePath, qint64 mediaSize);
    bool ReadVersion(int* version);
    bool EnoughSpace() const;
    void Request(const Asked& asked);
    void Received(QNetworkReply* answer);
    bool WriteWhole(const char* data, qint64 size);
    void TakeVersion(int version);
    void Finished(QNetworkReply* answer, const Asked& asked);
    bool Decide(QNetworkReply::NetworkError error, int code, const Asked& asked);
    bool SwitchHost(const Asked& asked, int host);
    bool Retry(const Asked& asked);
    bool StartOver(const Asked& asked, int code);
    bool Restart(int version);
    void BackOff();
    void AbortReply();
    bool Complete() const;
    double Fraction() const;
    void End(double fraction, int status, int detail);
    void ReportProgress(bool force);

    std::atomic<bool> busy{false};
    std::atomic<bool> running{false};
    std::atomic<int> backOffStep{100};
    std::atomic<int> backOffs{0};

    // Worker thread only.
    QNetworkAccessManager* manager = nullptr;
    QNetworkReply* reply = nullptr;
    QFile* file = nullptr;
    qint64 transfer = 0;
    QString remote;
    qint64 mediaBytes = 0;
    qint64 total = 0;
    int status = Incomplete;
    bool brought = false;  // the answer in flight brought bytes
    int emptyAnswers = 0;  // answers in a row that ended well with no byte
    int hostSwitches = 0;  // host switches in a row with no byte
    QByteArray buffer;     // what arrives goes to the file through it
    ProgressPace pace;
    QTimer* heldReport = nullptr;  // brings a held-back report when no read follows
};
