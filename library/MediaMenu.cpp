/*
 * Decides a media row's menu entries from the item's sizes, its two possible files and the
 * download list.
 */
#include "library/MediaMenu.h"

#include "library/MediaItem.h"
#include "playback/MediaFile.h"

#include <QFile>

MediaMenu::Entries MediaMenu::For(const MediaItem& item, const QDir& folder, bool lowComplexity, const Listed& listed)
{
    Entries entries;
    const bool low = MediaFile::UseLow(item, lowComplexity);
    entries.variant = low ? 1 : 0;
    entries.size = item.size[entries.variant];
    // The cheap size test comes first, so an item without a size costs no look at the file. An
    // unset listed function counts as not queued.
    entries.add = entries.size > 0 && Missing(folder.filePath(MediaFile::FileName(item.id, low)), entries.size)
               && !(listed && listed(item.id, low));
    // Both files go when deleting, so either one is worth offering it for.
    entries.remove = QFile::exists(folder.filePath(MediaFile::FileName(item.id, false)))
                  || QFile::exists(folder.filePath(MediaFile::FileName(item.id, true)));
    return entries;
}

bool MediaMenu::Missing(const QString& path, qint64 mediaSize)
{
    // With 400 of 1000 bytes present the file is missing some; with all 1000 it is not.
    return MediaFile::PresentMedia(path, mediaSize) < mediaSize;
}
