#pragma once

#include "library/WatchedSeconds.h"
#include "store/ProgressStore.h"

#include <QByteArray>
#include <QVector>

class CourseContent;

// What the learner has done of the shown items of a course, row by row: a
// media item is done once 90 % of its length has been watched (for one of
// unknown length, once any of it has), a text once it was opened, an exam
// once it was passed.
class CourseProgress {
public:
    struct Count {
        int done = 0;
        int total = 0;
        // done / total; 0 without any.
        double Share() const { return total > 0 ? double(done) / total : 0; }
        bool operator==(const Count& other) const { return done == other.done && total == other.total; }
    };
    // What the course list shows of a course.
    struct Summary {
        Count count;
        bool continues = false;  // its last item is one of its shown rows
    };

    CourseProgress() = default;
    // The rows of content with what the progress rows of the course say of
    // them (rows they do not name: nothing done); exams from their passed flag.
    CourseProgress(const CourseContent& content, const QVector<ProgressStore::Item>& items);
    static Summary Of(const CourseContent& content, const QVector<ProgressStore::Item>& items,
                      const QByteArray& lastItem);

    // The share of a media row watched, from 0 to 1; −1 for a row that has
    // none (not media, or of unknown length).
    double Share(int row) const;
    bool Done(int row) const;
    Count Of(const QVector<int>& rows) const;
    Count Total() const;

    void SetWatched(int row, const WatchedSeconds& seen);
    void SetOpened(int row);
    void SetPassed(int row);

private:
    struct Row {
        int kind = 0;
        qint64 seconds = 0;
        WatchedSeconds seen;
        bool opened = false;
        bool passed = false;
    };

    QVector<Row> rows;
};
