#pragma once

#include <QByteArray>
#include <QVector>

// What the learner has done of the items of each course, kept only here and
// never sent: the seconds watched of a media item (as WatchedSeconds stores
// them) and whether a text was opened. One progress row per item of a
// course (lid, cid and the item's identifier); deleting the course takes its
// rows with it.
class ProgressStore {
public:
    struct Item {
        QByteArray id;    // 12 bytes
        QByteArray seen;  // the watched seconds' bytes; empty for none
        bool opened = false;
    };

    // Every row of a course; none when the table cannot be read.
    static QVector<Item> Course(const QByteArray& lid, const QByteArray& cid);
    // The watched seconds' bytes of an item; empty for none.
    static QByteArray Seen(const QByteArray& lid, const QByteArray& cid, const QByteArray& id);
    // Each false when the statement failed.
    static bool SetSeen(const QByteArray& lid, const QByteArray& cid, const QByteArray& id, const QByteArray& seen);
    static bool SetOpened(const QByteArray& lid, const QByteArray& cid, const QByteArray& id);
    static bool Forget(const QByteArray& lid, const QByteArray& cid);
};
