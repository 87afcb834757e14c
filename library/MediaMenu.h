#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <functional>

struct MediaItem;

// Which entries a media row's menu offers, from the item, its files on disk
// and the download list: adding only while the chosen file is incomplete and
// not queued for this course, deleting while either file of the item exists.
class MediaMenu {
public:
    // Whether the course's download list holds the item's file (low: the
    // low-complexity one). Another course with the same item has its own
    // folder and its own rows, so only this course's rows count.
    using Listed = std::function<bool(const QByteArray& mid, bool low)>;

    struct Entries {
        int variant = 0;      // the file the menu is about: 0 normal, 1 low complexity
        qint64 size = 0;      // media size of that variant
        bool add = false;     // "Add to Download List"
        bool remove = false;  // "Delete File"
    };

    static Entries For(const MediaItem& item, const QDir& folder, bool lowComplexity, const Listed& listed);
    // Whether the file at path lacks some of the mediaSize media bytes
    // after its header (a missing file lacks them all). A file of a format
    // this program does not know cannot be completed.
    static bool Missing(const QString& path, qint64 mediaSize);
};
