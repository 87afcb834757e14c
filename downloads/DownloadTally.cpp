/*
 * Keeps a course's figures as running sums, so that a change costs only the entries it touches.
 * Each entry of the hash is counted in the sums once: Put takes out the entry it replaces before
 * counting the new one, and code that erases an entry uncounts it first. Rows and whole items
 * share the hash, and a file moves between the two kinds as its row comes or goes.
 */
#include "downloads/DownloadTally.h"

#include "library/CourseContent.h"
#include "library/FolderMedia.h"
#include "playback/MediaFile.h"

#include <QSet>

DownloadTally::DownloadTally(const CourseContent* content, const QString& folder,
                             const QVector<DownloadStore::Row>& rows)
    : folder(folder)
{
    Listed(rows);
    if (!content)
        return;
    QSet<QByteArray> listed;
    for (const DownloadStore::Row& row : rows)
        listed.insert(row.mid);
    const FolderMedia files(folder);
    for (const ContentRow& row : content->rows) {
        if (row.kind != ContentRow::MediaKind || listed.contains(row.media.id))
            continue;
        // The first whole file ends the search, so an item with both qualities on the drive counts
        // once, as the normal one. A size of 0 is passed by, since nothing on the drive would
        // already satisfy it.
        for (const bool low : {false, true}) {
            const qint64 size = row.media.size[low ? 1 : 0];
            if (size > 0 && files.Present(row.media.id, low, size) >= size) {
                Put(ItemKey(row.media.id), {size, size, row.media.id, low});
                break;
            }
        }
    }
}

QByteArray DownloadTally::RowKey(qint64 id)
{
    return 'r' + QByteArray::number(id);
}

QByteArray DownloadTally::ItemKey(const QByteArray& mid)
{
    return 'm' + mid;
}

// An entry must be taken out with the same values it was added with, or the sums drift.
void DownloadTally::Count(const Item& item, int sign)
{
    sum.present += sign * item.present;
    sum.total += sign * item.size;
    sum.done += sign * (item.present >= item.size ? 1 : 0);
    sum.items += sign;
}

void DownloadTally::Put(const QByteArray& key, const Item& item)
{
    const auto found = items.constFind(key);
    if (found != items.constEnd())
        Count(found.value(), -1);
    items.insert(key, item);
    Count(item, 1);
}

void DownloadTally::Listed(const QVector<DownloadStore::Row>& rows)
{
    if (rows.isEmpty())
        return;
    const FolderMedia files(folder);
    for (const DownloadStore::Row& row : rows) {
        const qint64 size = qMax<qint64>(0, row.size);
        // The item counted as whole before counts as its row now.
        const auto whole = items.constFind(ItemKey(row.mid));
        if (whole != items.constEnd()) {
            Count(whole.value(), -1);
            items.erase(whole);
        }
        Put(RowKey(row.id), {size, files.Present(row.mid, row.low, size), row.mid, row.low});
    }
}

void DownloadTally::Left(const QVector<qint64>& ids)
{
    // Ids without an entry here are skipped, and the drive is looked at only when a row really
    // left.
    QVector<Item> gone;
    for (const qint64 id : ids) {
        const auto found = items.constFind(RowKey(id));
        if (found == items.constEnd())
            continue;
        gone << found.value();
        Count(found.value(), -1);
        items.erase(found);
    }
    if (gone.isEmpty())
        return;
    const FolderMedia files(folder);
    for (const Item& item : qAsConst(gone)) {
        if (item.size > 0 && !items.contains(ItemKey(item.mid)) && files.Present(item.mid, item.low, item.size) >= item.size)
            Put(ItemKey(item.mid), {item.size, item.size, item.mid, item.low});
    }
}

// The percent is of the whole file, its header too; the header is short
// next to any media, so the current format's length stands for it.
void DownloadTally::Progress(qint64 id, int percent)
{
    const auto found = items.constFind(RowKey(id));
    if (found == items.constEnd())
        return;
    Item item = found.value();
    const qint64 header = MediaFile::HeaderLength(MediaFile::CurrentVersion);
    // With a size of 980 and a header of 20, 50 percent gives 1000 * 50 / 100 - 20 = 480; 1
    // percent gives -10, which the bound lifts to 0.
    item.present = qBound<qint64>(0, (item.size + header) * qBound(0, percent, 100) / 100 - header, item.size);
    Put(RowKey(id), item);
}
