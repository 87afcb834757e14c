#pragma once

#include "downloads/DownloadQueue.h"
#include "downloads/DownloadTally.h"
#include "library/WPane.h"

#include <QHash>
#include <optional>

class BButton;
class QLabel;
class QVBoxLayout;
class WDownload;
class WDownloadCourse;

// The download list: the queued media files in order of work, grouped by
// course, with their progress and errors. It runs the queue and lets the
// user delete entries, pause or resume the whole list or a course, take a
// course's entries off at once, clear error marks and open a file's folder.
//
// A course may have thousands of entries, so its group makes rows for the
// first of them only, and more when asked; the group's figures count what
// is on the drive once the list is seen.
class SDownloads : public WPane {
    Q_OBJECT

public:
    // How many rows of a course its group shows at first, and how many more
    // each press of its "more" button adds.
    static constexpr int Page = 50;

    explicit SDownloads(QWidget* parent = nullptr, DownloadQueue::Clock now = &QDateTime::currentDateTime);

    DownloadQueue& Queue() { return queue; }
    DownloadQueue::Outcome Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid, bool low,
                               qint64 size, const QString& name);
    void SetWindow(int from, int till);
    // See DownloadQueue::SetPaused.
    bool SetPaused(bool paused, const QByteArray& mid = QByteArray());
    void SetPlaying(const QByteArray& mid);

    // The row of an entry; none while its group does not show it.
    WDownload* Row(qint64 id) const { return rows.value(id); }
    // The rows shown, in order of work.
    QList<WDownload*> Rows() const;
    // The course groups, in order of work.
    QList<WDownloadCourse*> Groups() const;
    WDownloadCourse* Group(const QByteArray& lid, const QByteArray& cid) const;
    QLabel* EmptyLabel() const { return empty; }
    QLabel* OffLabel() const { return off; }
    BButton* ResetButton() const { return reset; }
    BButton* PauseButton() const { return pause; }
    BButton* HelpButton() const { return help; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Course {
        QByteArray lid;
        QByteArray cid;
        QString name;
        WDownloadCourse* widget = nullptr;
        QVector<qint64> shown;  // the entries whose rows are made, in order
        int limit = Page;
        std::optional<DownloadTally> tally;
    };

    QLabel* Notice(const QString& text);
    // Groups and their rows after entries came or went.
    void Sync();
    void Fill(Course& course, const QVector<int>& indices);
    WDownload* Make(const DownloadQueue::Row& row, QWidget* parent);
    void Added(const QVector<qint64>& ids);
    void Removed(const QVector<qint64>& ids);
    void Progressed(qint64 id, int percent);
    // Counts the figures of the groups that have none yet.
    void CountAll();
    void ShowFigures(const Course& course);
    void ConfirmRemove(const QByteArray& key);
    void ShowFolder(qint64 id);

    DownloadQueue queue;
    BButton* reset;
    BButton* pause;
    BButton* help;
    QLabel* off;
    QLabel* empty;
    QVBoxLayout* list;
    // By DownloadQueue::CourseKey.
    QHash<QByteArray, Course> courses;
    QHash<qint64, WDownload*> rows;
};
