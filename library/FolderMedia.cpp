/*
 * Takes the names of the .mave files once, then opens only files known to be there.
 */
#include "library/FolderMedia.h"

#include "playback/MediaFile.h"

FolderMedia::FolderMedia(const QString& path) : folder(path)
{
    if (path.isEmpty())
        return;
    // entryList leaves hidden files out unless asked, and those would then count as missing.
    const QStringList listed = folder.entryList({QStringLiteral("*.mave")}, QDir::Files | QDir::Hidden | QDir::System);
    names = QSet<QString>(listed.cbegin(), listed.cend());
}

qint64 FolderMedia::Present(const QByteArray& mid, bool low, qint64 mediaSize) const
{
    const QString name = MediaFile::FileName(mid, low);
    if (!names.contains(name))
        return 0;
    return MediaFile::PresentMedia(folder.filePath(name), mediaSize);
}
