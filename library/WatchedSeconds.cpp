/*
 * Keeps the watched stretches as a sorted list in which no two intervals overlap or touch. Both
 * the merge of another object and the reading of stored bytes go through the two-number Add, so
 * that one method upholds the order the others rely on.
 */
#include "library/WatchedSeconds.h"

#include <QDataStream>
#include <algorithm>

void WatchedSeconds::Add(int start, int end)
{
    start = std::max(start, 0);
    if (end <= start)
        return;
    // The intervals that touch or overlap the new one merge into it.
    auto first = std::lower_bound(intervals.begin(), intervals.end(), start,
                                  [](const Interval& interval, int second) { return interval.end < second; });
    // With 0–10 and 20–30 stored, adding 10–20 touches both: start drops to 0, end grows to 30,
    // and one interval 0–30 replaces the two.
    auto last = first;
    while (last != intervals.end() && last->start <= end) {
        start = std::min(start, last->start);
        end = std::max(end, last->end);
        ++last;
    }
    // Taken as an index because erase invalidates the iterators.
    const int at = int(first - intervals.begin());
    intervals.erase(first, last);
    intervals.insert(at, {start, end});
}

void WatchedSeconds::Add(const WatchedSeconds& other)
{
    for (const Interval& interval : other.intervals)
        Add(interval.start, interval.end);
}

qint64 WatchedSeconds::Within(qint64 length) const
{
    qint64 seconds = 0;
    for (const Interval& interval : intervals) {
        // The list is ordered, so no later interval can begin before length either; going on would
        // add negative amounts.
        if (interval.start >= length)
            break;
        seconds += std::min<qint64>(interval.end, length) - interval.start;
    }
    return seconds;
}

QByteArray WatchedSeconds::Bytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    for (const Interval& interval : intervals)
        out << qint32(interval.start) << qint32(interval.end);
    return bytes;
}

WatchedSeconds WatchedSeconds::FromBytes(const QByteArray& bytes)
{
    WatchedSeconds watched;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);
    qint32 start = 0;
    qint32 end = 0;
    while (!in.atEnd()) {
        in >> start >> end;
        // A trailing incomplete pair is dropped, while the pairs before it stay.
        if (in.status() != QDataStream::Ok)
            break;
        watched.Add(start, end);
    }
    return watched;
}
