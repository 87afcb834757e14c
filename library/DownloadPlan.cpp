/*
 * Turns a course or one of its segments into rows for the download list. The constructor fixes
 * which content rows are covered; For then checks them against the list and the folder and sums
 * the bytes still to fetch, and Rows converts the entries for the store. A plan keeps no result,
 * so For can be asked again with the other quality or after the list has changed.
 */
#include "library/DownloadPlan.h"

#include "library/DriveSpace.h"
#include "library/FolderMedia.h"
#include "playback/MediaFile.h"
#include "store/CourseStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <utility>

bool DownloadPlan::Result::Fits() const
{
    // An unknown free space means that nothing fits, not even an empty plan.
    return free && DriveSpace::Enough(lacking, *free);
}

DownloadPlan::DownloadPlan(CourseContent shown, int segment, const QString& folder, const QString& name)
    : content(std::move(shown)), segment(segment), folder(folder), name(name)
{
    if (segment >= 0 && segment < content.segments.size()) {
        rows = content.segments.at(segment).rows;
        return;
    }
    // Any other index outside the segments leaves rows empty, so For makes no entries.
    if (segment != WholeCourse)
        return;
    rows.reserve(content.rows.size());
    for (int index = 0; index < content.rows.size(); ++index)
        rows << index;
}

std::optional<DownloadPlan> DownloadPlan::Stored(const QByteArray& lid, const QByteArray& cid, int segment)
{
    const std::optional<CourseStore::Course> course = CourseStore::Find(lid, cid);
    if (!course)
        return std::nullopt;
    return DownloadPlan(CourseContent::Stored(*course), segment, course->path,
                        QJsonDocument::fromJson(course->info).object().value(QLatin1String("name")).toString());
}

QString DownloadPlan::Title() const
{
    return segment >= 0 && segment < content.segments.size() ? content.segments.at(segment).title : name;
}

bool DownloadPlan::HasLow() const
{
    for (const int index : rows) {
        const ContentRow& row = content.rows.at(index);
        if (row.kind == ContentRow::MediaKind && row.media.size[1] != 0)
            return true;
    }
    return false;
}

DownloadPlan::Result DownloadPlan::For(bool lowComplexity, const Listed& listed) const
{
    Result result;
    const FolderMedia files(folder);
    // An identifier given to two items names one file: it is fetched once.
    QSet<QByteArray> taken;
    for (const int index : rows) {
        const ContentRow& row = content.rows.at(index);
        if (row.kind != ContentRow::MediaKind)
            continue;
        const MediaItem& media = row.media;
        // The list is asked first, so a listed item counts as listed even when its file is
        // complete or has no size.
        if (listed(media.id)) {
            ++result.listed;
            continue;
        }
        const bool low = MediaFile::UseLow(media, lowComplexity);
        const qint64 size = media.size[low ? 1 : 0];
        if (size <= 0) {
            ++result.unsized;
            continue;
        }
        // With a size of 1000 and 400 bytes present, 600 are lacking; a whole file gives 0 and
        // counts as complete.
        const qint64 lacking = size - files.Present(media.id, low, size);
        if (lacking <= 0) {
            ++result.complete;
            continue;
        }
        if (taken.contains(media.id))
            continue;
        // Only items that become entries are remembered, so repeated ones that are listed, unsized
        // or complete are still counted each time.
        taken.insert(media.id);
        result.entries.append({index, media.id, low, size, lacking, media.title});
        result.lacking += lacking;
    }
    result.free = DriveSpace::Free(folder);
    return result;
}

QVector<DownloadStore::Row> DownloadPlan::Rows(const Result& result, const QByteArray& lid, const QByteArray& cid)
{
    QVector<DownloadStore::Row> made;
    made.reserve(result.entries.size());
    for (const Entry& entry : result.entries)
        made.append({0, lid, cid, entry.mid, entry.low, entry.size, entry.name});
    return made;
}
