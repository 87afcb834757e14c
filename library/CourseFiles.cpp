#include "library/CourseFiles.h"

#include "library/CourseContent.h"
#include "library/JsonRead.h"
#include "net/CourseImages.h"
#include "playback/MediaFile.h"
#include "store/PictureStore.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool RemoveFile(const QFileInfo& file, CourseFiles::Outcome& outcome)
{
    if (QFile::remove(file.filePath())) {
        ++outcome.removed;
        return true;
    }
    outcome.failed << file.filePath();
    return false;
}

void RemoveMedia(const QDir& folder, const QByteArray& mid, CourseFiles::Outcome& outcome)
{
    // Without an identifier there is no file name of the item's own.
    if (mid.size() != JsonRead::IdBytes)
        return;
    for (const bool low : {false, true}) {
        const QFileInfo file(folder.filePath(MediaFile::FileName(mid, low)));
        if (file.isFile() || file.isSymLink())
            RemoveFile(file, outcome);
    }
}

// The program writes pictures, never links: a link is the user's, and so is
// a picture it has no record of.
void RemovePicture(const QFileInfo& file, CourseFiles::Outcome& outcome)
{
    if (file.isSymLink() || !file.isFile())
        return;
    const QString real = file.canonicalFilePath();
    if (!PictureStore::Recorded(real) || !RemoveFile(file, outcome))
        return;
    // A record left behind by a failing database names a file that is gone;
    // it only counts again for a picture of that name the program fetches.
    PictureStore::Forget(real);
}
}  // namespace

QStringList CourseFiles::Pictures(const QJsonObject& info, const QJsonArray& items)
{
    QStringList names = CourseContent::ImageNames(items);
    names.prepend(info.value(QLatin1String("img")).toString());
    QStringList pictures;
    for (const QString& name : qAsConst(names)) {
        if (CourseImages::PlainName(name) && !pictures.contains(name))
            pictures << name;
    }
    return pictures;
}

CourseFiles::Outcome CourseFiles::RemoveItem(const QString& folder, const QByteArray& mid)
{
    return Delete(folder, {mid}, {});
}

CourseFiles::Outcome CourseFiles::Delete(const QString& folder, const QVector<QByteArray>& media,
                                         const QStringList& pictures)
{
    Outcome outcome;
    // An empty path would name the working folder.
    if (folder.isEmpty())
        return outcome;
    const QDir storage(folder);
    for (const QByteArray& mid : media)
        RemoveMedia(storage, mid, outcome);
    const QDir data(storage.filePath(QStringLiteral("data")));
    for (const QString& name : pictures) {
        if (CourseImages::PlainName(name))
            RemovePicture(QFileInfo(data.filePath(name)), outcome);
    }
    return outcome;
}
