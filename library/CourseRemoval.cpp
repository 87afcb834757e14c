/*
 * Works out which stored files belong to one course alone, and separately takes a course's records
 * out of the store. FilesOf finds the course among the stored tiles, so it has to run before
 * Course: once the course is gone, it returns an empty result.
 */
#include "library/CourseRemoval.h"

#include "library/CourseContent.h"
#include "library/CourseFiles.h"
#include "store/CourseStore.h"
#include "store/ExamStore.h"
#include "store/ProgressStore.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace {
// Two paths name one folder when they lead to the same place on the disk.
QString Place(const QString& folder)
{
    // canonicalFilePath is empty for a path that does not exist. The cleaned absolute path then
    // stands in, so that two different missing folders do not compare as equal.
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : real;
}
}  // namespace

CourseRemoval::Files CourseRemoval::FilesOf(const QByteArray& lid, const QByteArray& cid)
{
    Files files;
    QVector<CourseStore::Tile> library;
    CourseStore::Tiles(library);
    QSet<QByteArray> otherMedia;
    QSet<QString> otherPictures;
    const auto own = std::find_if(library.cbegin(), library.cend(),
                                  [&](const CourseStore::Tile& tile) { return tile.lid == lid && tile.cid == cid; });
    if (own == library.cend() || own->path.isEmpty())
        return files;
    const QString place = Place(own->path);
    for (const CourseStore::Tile& tile : qAsConst(library)) {
        // own points into the same vector and neither loop detaches it, so comparing addresses
        // skips exactly this tile, and a course without a folder shares nothing.
        if (&tile == &*own || tile.path.isEmpty() || Place(tile.path) != place)
            continue;
        const QJsonArray items = QJsonDocument::fromJson(tile.data).array();
        for (const QByteArray& mid : CourseContent::MediaIds(items))
            otherMedia.insert(mid);
        for (const QString& picture : CourseFiles::Pictures(QJsonDocument::fromJson(tile.info).object(), items))
            otherPictures.insert(picture);
    }
    const QJsonArray items = QJsonDocument::fromJson(own->data).array();
    files.folder = own->path;
    for (const QByteArray& mid : CourseContent::MediaIds(items)) {
        if (!otherMedia.contains(mid))
            files.media.append(mid);
    }
    for (const QString& picture : CourseFiles::Pictures(QJsonDocument::fromJson(own->info).object(), items)) {
        if (!otherPictures.contains(picture))
            files.pictures.append(picture);
    }
    return files;
}

bool CourseRemoval::Course(const QByteArray& lid, const QByteArray& cid)
{
    Transaction deleting;
    bool stored = CourseStore::Delete(lid, cid) && ProgressStore::Forget(lid, cid);
    // CloseAttempt stands before "&& stored", so each matching attempt is still closed after an
    // earlier step has failed, while the failure is kept for the result.
    for (const ExamStore::Attempt& kept : ExamStore::OpenAttempts()) {
        if (kept.lid == lid && kept.cid == cid)
            stored = ExamStore::CloseAttempt(kept.examId) && stored;
    }
    return deleting.Commit() && stored;
}
