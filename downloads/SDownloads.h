#pragma once

#include "downloads/DownloadQueue.h"
#include "library/WPane.h"

#include <QHash>

class BButton;
class QLabel;
class QVBoxLayout;
class WDownload;

// The download list: the queued media files in order of work with their
// progress and errors. It runs the queue and lets the user delete entries,
// pause or resume, clear error marks and open a file's folder.
class SDownloads : public WPane {
    Q_OBJECT

public:
    explicit SDownloads(QWidget* parent = nullptr, DownloadQueue::Clock now = &QDateTime::currentDateTime);

    DownloadQueue& Queue() { return queue; }
    void Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low, qint64 size,
             const QString& name);
    void SetWindow(int from, int till);
    void SetPaused(bool paused, const QByteArray& mid = QByteArray());
    void SetPlaying(const QByteArray& mid);

    WDownload* Row(qint64 id) const { return rows.value(id); }
    // The rows in order of work.
    QList<WDownload*> Rows() const;
    QLabel* EmptyLabel() const { return empty; }
    QLabel* OffLabel() const { return off; }
    BButton* ResetButton() const { return reset; }
    BButton* PauseButton() const { return pause; }
    BButton* HelpButton() const { return help; }

private:
    QLabel* Notice(const QString& text);
    void Append(qint64 id, const QString& name);
    void Drop(qint64 id);
    void ShowFolder(qint64 id);

    DownloadQueue queue;
    BButton* reset;
    BButton* pause;
    BButton* help;
    QLabel* off;
    QLabel* empty;
    QVBoxLayout* list;
    QHash<qint64, WDownload*> rows;
};
