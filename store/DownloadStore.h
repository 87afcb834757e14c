#pragma once

#include <QByteArray>

// Statements on the downloads table beyond the queue's own loading, adding
// and removing of single rows.
class DownloadStore {
public:
    // Removes every row of a media item of a course, both variants; false
    // when the statement failed.
    static bool DeleteItem(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid);
    // Whether a row asks for this file of the item (low: the low-complexity one).
    static bool Queued(const QByteArray& mid, bool low);
};
