/*
 * Reads, adds and deletes rows of the downloads table, each method running its own statement on
 * Qt's default connection, which OpenDatabase must have opened before. The ids SQLite assigns tie
 * the methods together: AddAll returns them, Rows reads them back and Delete takes one. Duplicates
 * are left to the table's unique index over lid, cid, mid and low, so nothing here looks for an
 * existing row before inserting.
 */
#include "store/DownloadStore.h"

#include <QSqlQuery>
#include <QVariant>

QVector<DownloadStore::Row> DownloadStore::Rows()
{
    QVector<Row> rows;
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT id, lid, cid, mid, low, size, name FROM downloads ORDER BY id")))
        return rows;
    while (query.next()) {
        // The values fill Row by position, so the SELECT list and the fields of Row must keep the
        // same order.
        rows.append({query.value(0).toLongLong(), query.value(1).toByteArray(), query.value(2).toByteArray(),
                     query.value(3).toByteArray(), query.value(4).toInt() != 0, query.value(5).toLongLong(),
                     query.value(6).toString()});
    }
    return rows;
}

QVector<std::optional<qint64>> DownloadStore::AddAll(const QVector<Row>& rows)
{
    QVector<std::optional<qint64>> ids;
    ids.reserve(rows.size());
    QSqlQuery query;
    const bool prepared =
        query.prepare(QStringLiteral("INSERT INTO downloads (lid, cid, mid, low, size, name) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const Row& row : rows) {
        // A statement that could not be prepared still yields one entry per row, so that ids[i]
        // belongs to rows[i].
        if (!prepared) {
            ids.append(std::nullopt);
            continue;
        }
        query.bindValue(0, row.lid);
        query.bindValue(1, row.cid);
        query.bindValue(2, row.mid);
        query.bindValue(3, row.low ? 1 : 0);
        query.bindValue(4, row.size);
        query.bindValue(5, row.name);
        // A refused row costs only its own entry: of three rows whose second repeats a queued
        // file, the result is an id, nullopt, an id.
        if (query.exec())
            ids.append(query.lastInsertId().toLongLong());
        else
            ids.append(std::nullopt);
    }
    return ids;
}

bool DownloadStore::Delete(qint64 id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("DELETE FROM downloads WHERE id=?"));
    query.addBindValue(id);
    return query.exec();
}

bool DownloadStore::DeleteItem(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid)
{
    QSqlQuery query;
    // Leaving low out of the condition is what takes both variants. Matching no row still counts
    // as success.
    query.prepare(QStringLiteral("DELETE FROM downloads WHERE lid=? AND cid=? AND mid=?"));
    query.addBindValue(lid);
    query.addBindValue(cid);
    query.addBindValue(mid);
    return query.exec();
}

bool DownloadStore::DeleteCourse(const QByteArray& lid, const QByteArray& cid)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("DELETE FROM downloads WHERE lid=? AND cid=?"));
    query.addBindValue(lid);
    query.addBindValue(cid);
    return query.exec();
}

