#pragma once

#include <QDir>
#include <QString>

struct MediaItem;

// Which entries a media row's menu offers, from the item, its files on disk
// and the download list: adding only while the chosen file is incomplete and
// not queued, deleting while either file of the item exists.
class MediaMenu {
public:
    struct Entries {
        int variant = 0;      // the file the menu is about: 0 normal, 1 low complexity
        qint64 size = 0;      // media size of that variant
        bool add = false;     // "Add to Download List"
        bool remove = false;  // "Delete File"
    };

    static Entries For(const MediaItem& item, const QDir& folder, bool lowComplexity);
    // Whether the file at path lacks some of the mediaSize media bytes
    // after its header (a missing file lacks them all). A file of a format
    // this program does not know cannot be completed.
    static bool Missing(const QString& path, qint64 mediaSize);
};
