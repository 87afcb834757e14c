#include "downloads/DownloadTally.h"

#include "library/CourseContent.h"
#include "playback/MediaFile.h"

#include <QDir>
#include <QSet>

DownloadTally::DownloadTally(const CourseContent* content, const QString& folder,
                             const QVector<DownloadStore::Row>& rows)
    : folder(folder)
{
    QSet<QByteArray> listed;
    for (const DownloadStore::Row& row : rows) {
        listed.insert(row.mid);
        Listed(row);
    }
    if (!content)
        return;
    for (const ContentRow& row : content->rows) {
        if (row.kind != ContentRow::MediaKind || listed.contains(row.media.id))
            continue;
        for (const bool low : {false, true}) {
            const qint64 size = row.media.size[low ? 1 : 0];
            if (size > 0 && Present(row.media.id, low, size) >= size) {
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

qint64 DownloadTally::Present(const QByteArray& mid, bool low, qint64 size) const
{
    // An empty path would name the working folder.
    if (folder.isEmpty())
        return 0;
    return MediaFile::PresentMedia(QDir(folder).filePath(MediaFile::FileName(mid, low)), size);
}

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

void DownloadTally::Listed(const DownloadStore::Row& row)
{
    const qint64 size = qMax<qint64>(0, row.size);
    // The item counted as whole before counts as its row now.
    const auto whole = items.constFind(ItemKey(row.mid));
    if (whole != items.constEnd()) {
        Count(whole.value(), -1);
        items.erase(whole);
    }
    Put(RowKey(row.id), {size, Present(row.mid, row.low, size), row.mid, row.low});
}

void DownloadTally::Left(qint64 id)
{
    const auto found = items.constFind(RowKey(id));
    if (found == items.constEnd())
        return;
    const Item item = found.value();
    Count(item, -1);
    items.erase(found);
    if (item.size > 0 && Present(item.mid, item.low, item.size) >= item.size && !items.contains(ItemKey(item.mid)))
        Put(ItemKey(item.mid), {item.size, item.size, item.mid, item.low});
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
    item.present = qBound<qint64>(0, (item.size + header) * qBound(0, percent, 100) / 100 - header, item.size);
    Put(RowKey(id), item);
}
