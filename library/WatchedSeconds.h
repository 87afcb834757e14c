#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// The seconds of a media item the learner actually watched, over every play
// of it: the union of the stretches played without a seek, as disjoint,
// ordered intervals of whole seconds. Seeking past a part watches nothing
// of it; watching a part twice counts it once.
class WatchedSeconds {
public:
    // The seconds from start up to, not including, end.
    struct Interval {
        int start = 0;
        int end = 0;
        bool operator==(const Interval& other) const { return start == other.start && end == other.end; }
    };

    // Adds a stretch; an empty or reversed one adds nothing, and a part
    // before second 0 is not part of the item.
    void Add(int start, int end);
    void Add(const WatchedSeconds& other);
    const QVector<Interval>& Intervals() const { return intervals; }
    bool IsEmpty() const { return intervals.isEmpty(); }
    // How many of the item's first length seconds were watched.
    qint64 Within(qint64 length) const;

    // The intervals as stored: each start and end as a big-endian 32-bit
    // integer. Of bytes that are not such a list, what can be read counts.
    QByteArray Bytes() const;
    static WatchedSeconds FromBytes(const QByteArray& bytes);

private:
    QVector<Interval> intervals;
};
