#pragma once

#include <QByteArray>
#include <QDir>
#include <QSet>
#include <QString>

// What a course's storage folder holds of its media files, for questions
// about many items at once: the folder is listed once, so that an item
// without a file costs no look at the drive. Made for one question; files
// written after it are not seen.
class FolderMedia {
public:
    // folder: the storage folder; empty when the course has none (then
    // nothing is on the drive: an empty path would name the working folder).
    explicit FolderMedia(const QString& folder);

    // The media bytes of an item's file (low: the low-complexity one) after
    // its header, as MediaFile::PresentMedia counts them.
    qint64 Present(const QByteArray& mid, bool low, qint64 mediaSize) const;

private:
    QDir folder;
    QSet<QString> names;
};
