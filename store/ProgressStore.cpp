/*
 * Reads and writes the progress table, whose primary key (lid, cid, id) gives each item of a
 * course a single row. SetSeen and SetOpened may come in either order: whichever is first creates
 * the row, and the other then changes only its own column. Statement::Prepared binds the values by
 * position, so each list follows the order of its question marks.
 */
#include "store/ProgressStore.h"

#include "store/Statement.h"

#include <QSqlQuery>
#include <QVariant>

QVector<ProgressStore::Item> ProgressStore::Course(const QByteArray& lid, const QByteArray& cid)
{
    QSqlQuery query = Statement::Prepared(
        QStringLiteral("SELECT id, seen, opened FROM progress WHERE lid = ? AND cid = ?"), {lid, cid});
    QVector<Item> items;
    if (!query.exec())
        return items;
    while (query.next())
        items.append({query.value(0).toByteArray(), query.value(1).toByteArray(), query.value(2).toInt() != 0});
    return items;
}

// A missing row, a NULL seen and a failed query all come back as an empty array.
QByteArray ProgressStore::Seen(const QByteArray& lid, const QByteArray& cid, const QByteArray& id)
{
    QSqlQuery query = Statement::Prepared(
        QStringLiteral("SELECT seen FROM progress WHERE lid = ? AND cid = ? AND id = ?"), {lid, cid, id});
    if (!query.exec() || !query.next())
        return QByteArray();
    return query.value(0).toByteArray();
}

bool ProgressStore::SetSeen(const QByteArray& lid, const QByteArray& cid, const QByteArray& id,
                            const QByteArray& seen)
{
    // The conflict clause touches seen alone, so an item already opened keeps opened = 1; a
    // REPLACE would reset it to 0.
    return Statement::Prepared(QStringLiteral("INSERT INTO progress (lid, cid, id, seen, opened) "
                                              "VALUES (?, ?, ?, ?, 0) "
                                              "ON CONFLICT (lid, cid, id) DO UPDATE SET seen = excluded.seen"),
                               {lid, cid, id, seen})
        .exec();
}

bool ProgressStore::SetOpened(const QByteArray& lid, const QByteArray& cid, const QByteArray& id)
{
    // An item opened before anything was watched gets a row whose seen is NULL, which reads back
    // as empty bytes.
    return Statement::Prepared(QStringLiteral("INSERT INTO progress (lid, cid, id, opened) VALUES (?, ?, ?, 1) "
                                              "ON CONFLICT (lid, cid, id) DO UPDATE SET opened = 1"),
                               {lid, cid, id})
        .exec();
}

bool ProgressStore::Forget(const QByteArray& lid, const QByteArray& cid)
{
    return Statement::Prepared(QStringLiteral("DELETE FROM progress WHERE lid = ? AND cid = ?"), {lid, cid}).exec();
}
