#pragma once

#include "store/DownloadStore.h"

#include <QByteArray>
#include <QString>
#include <QHash>
#include <QVector>

class CourseContent;

// How far the downloads of a course have come, as its group in the download
// list shows it: the files of the course's rows in the list and of its
// other media items that are whole on the drive; the bytes of them on the
// drive against the bytes they hold in all, and how many are whole. A row's
// file is the quality it asks for; an item not in the list counts with
// whichever of its files is whole.
class DownloadTally {
public:
    struct Figures {
        qint64 present = 0;
        qint64 total = 0;
        int done = 0;
        int items = 0;
        bool operator==(const Figures& other) const
        {
            return present == other.present && total == other.total && done == other.done && items == other.items;
        }
    };

    // content: the course's shown content, or none (a course gone from the
    // library: only its rows count); folder: its storage folder (empty when
    // it has none: nothing is on the drive); rows: its rows in the list.
    DownloadTally(const CourseContent* content, const QString& folder, const QVector<DownloadStore::Row>& rows);

    const Figures& Sum() const { return sum; }
    bool Has(qint64 id) const { return items.contains(RowKey(id)); }
    // Rows of the course came into the list; their files are looked at.
    void Listed(const QVector<DownloadStore::Row>& rows);
    // Rows left the list: a file counts on when it is whole, else no more.
    void Left(const QVector<qint64>& ids);
    // The transfer of a row's file has come percent of the way.
    void Progress(qint64 id, int percent);

private:
    struct Item {
        qint64 size = 0;
        qint64 present = 0;
        QByteArray mid;
        bool low = false;
    };
    static QByteArray RowKey(qint64 id);
    static QByteArray ItemKey(const QByteArray& mid);
    void Put(const QByteArray& key, const Item& item);
    void Count(const Item& item, int sign);

    QString folder;
    // Rows by their id, items whole on the drive by their identifier.
    QHash<QByteArray, Item> items;
    Figures sum;
};
