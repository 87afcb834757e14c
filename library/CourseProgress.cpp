/*
 * Joins a course's rows with the stored progress of its items and tells how much is done. The
 * constructor makes one row for each content row in the same order, so an index means the same
 * item in both. Done judges a single row, and Of and Total count with it; the setters change this
 * copy in memory and store nothing.
 */
#include "library/CourseProgress.h"

#include "library/CourseContent.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace {
// Of 100 seconds, 90 watched make the item watched.
constexpr int WatchedPercent = 90;
}  // namespace

CourseProgress::CourseProgress(const CourseContent& content, const QVector<ProgressStore::Item>& items)
{
    // Points into items, which is fine as the hash ends with the constructor. Of two entries with
    // the same identifier the later one counts.
    QHash<QByteArray, const ProgressStore::Item*> byId;
    for (const ProgressStore::Item& item : items)
        byId.insert(item.id, &item);
    rows.reserve(content.rows.size());
    for (const ContentRow& shown : content.rows) {
        Row row;
        row.kind = shown.kind;
        row.seconds = shown.seconds;
        row.passed = shown.exam.passed;
        if (const ProgressStore::Item* item = byId.value(shown.id)) {
            row.seen = WatchedSeconds::FromBytes(item->seen);
            row.opened = item->opened;
        }
        rows.append(row);
    }
}

CourseProgress::Summary CourseProgress::Of(const CourseContent& content, const QVector<ProgressStore::Item>& items,
                                           const QByteArray& lastItem)
{
    return {CourseProgress(content, items).Total(), content.IndexOf(lastItem) >= 0};
}

double CourseProgress::Share(int index) const
{
    const Row& row = rows.at(index);
    // -1 says that there is no share to give, as opposed to 0 for nothing watched yet.
    if (row.kind != ContentRow::MediaKind || row.seconds <= 0)
        return -1;
    return std::min(1.0, double(row.seen.Within(row.seconds)) / double(row.seconds));
}

bool CourseProgress::Done(int index) const
{
    const Row& row = rows.at(index);
    switch (row.kind) {
    case ContentRow::MediaKind:
        // Without a known length no percentage exists, so anything watched counts as done.
        if (row.seconds <= 0)
            return !row.seen.IsEmpty();
        // Multiplied out to stay in whole numbers: of 200 seconds, 180 give 18000 against 18000
        // and are enough, 179 are not.
        return row.seen.Within(row.seconds) * 100 >= row.seconds * WatchedPercent;
    case ContentRow::TextKind:
        return row.opened;
    default:
        return row.passed;
    }
}

CourseProgress::Count CourseProgress::Of(const QVector<int>& indices) const
{
    Count count;
    for (const int index : indices)
        count.done += Done(index) ? 1 : 0;
    count.total = indices.size();
    return count;
}

CourseProgress::Count CourseProgress::Total() const
{
    QVector<int> all(rows.size());
    std::iota(all.begin(), all.end(), 0);
    return Of(all);
}

void CourseProgress::SetWatched(int row, const WatchedSeconds& seen)
{
    rows[row].seen = seen;
}

void CourseProgress::SetOpened(int row)
{
    rows[row].opened = true;
}

void CourseProgress::SetPassed(int row)
{
    rows[row].passed = true;
}
