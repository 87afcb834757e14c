#pragma once

#include <QByteArray>

// Where each media item was left: its last played second, in the metas row
// of the item's identifier with key 0. The decoder starts the item there
// next time.
class PositionStore {
public:
    // false when the row could not be written.
    static bool Save(const QByteArray& itemId, int seconds);
    // 0 when none is saved (or it cannot be read).
    static int Saved(const QByteArray& itemId);
};
