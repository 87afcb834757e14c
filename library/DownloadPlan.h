#pragma once

#include "library/CourseContent.h"
#include "store/DownloadStore.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// What "Download All" of a segment or a whole course would add to the
// download list: every shown media item of it whose file is not complete on
// the drive, in course order, in the quality the learner picked where the
// item has a low-quality file. An item already in the list (in either
// quality) is passed by, and so is one whose file has no size to fetch.
// Items without an identifier make no row of the content, so they never
// come here. With it comes the free space of the course folder's drive and
// whether what is still to fetch fits there.
class DownloadPlan {
public:
    static constexpr int WholeCourse = -1;

    struct Entry {
        int row = -1;  // the content's row
        QByteArray mid;
        bool low = false;
        qint64 size = 0;     // media bytes of the chosen file
        qint64 lacking = 0;  // of them, not on the drive yet
        QString name;
    };

    struct Result {
        QVector<Entry> entries;
        qint64 lacking = 0;  // every entry's lacking bytes together
        int complete = 0;    // items passed by: their file is whole
        int listed = 0;      // items passed by: already in the list
        int unsized = 0;     // items passed by: no size to fetch
        std::optional<qint64> free;  // on the folder's drive; none without the folder
        // Whether the entries fit on the drive and leave its margin free.
        bool Fits() const;
        // Whether there is anything to add, and room for it.
        bool Addable() const { return !entries.isEmpty() && Fits(); }
    };

    // Whether an item of the course is in the download list already.
    using Listed = std::function<bool(const QByteArray& mid)>;

    // segment: a segment's index in content, or WholeCourse; folder: the
    // course's storage folder (empty when it has none); name: the course's.
    DownloadPlan(CourseContent content, int segment, const QString& folder, const QString& name = QString());
    // The plan of a course of the library as it is stored; none when the
    // library does not hold the course.
    static std::optional<DownloadPlan> Stored(const QByteArray& lid, const QByteArray& cid, int segment);

    const QString& Folder() const { return folder; }
    // The segment's title, or the course's name for the whole course.
    QString Title() const;
    // Whether some item of the plan has a low-quality file to choose.
    bool HasLow() const;
    Result For(bool lowComplexity, const Listed& listed) const;
    // The rows of the download list that the entries make.
    static QVector<DownloadStore::Row> Rows(const Result& result, const QByteArray& lid, const QByteArray& cid);

private:
    CourseContent content;
    int segment;
    QVector<int> rows;
    QString folder;
    QString name;
};
