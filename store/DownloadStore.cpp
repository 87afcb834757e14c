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
        rows.append({query.value(0).toLongLong(), query.value(1).toByteArray(), query.value(2).toByteArray(),
                     query.value(3).toByteArray(), query.value(4).toInt() != 0, query.value(5).toLongLong(),
                     query.value(6).toString()});
    }
    return rows;
}

std::optional<qint64> DownloadStore::Add(const QByteArray& lid, const QByteArray& cid, const QByteArray& mid,
                                         bool low, qint64 size, const QString& name)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO downloads (lid, cid, mid, low, size, name) VALUES (?, ?, ?, ?, ?, ?)"));
    query.addBindValue(lid);
    query.addBindValue(cid);
    query.addBindValue(mid);
    query.addBindValue(low ? 1 : 0);
    query.addBindValue(size);
    query.addBindValue(name);
    if (!query.exec())
        return std::nullopt;
    return query.lastInsertId().toLongLong();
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
    query.prepare(QStringLiteral("DELETE FROM downloads WHERE lid=? AND cid=? AND mid=?"));
    query.addBindValue(lid);
    query.addBindValue(cid);
    query.addBindValue(mid);
    return query.exec();
}

bool DownloadStore::Queued(const QByteArray& mid, bool low)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT 1 FROM downloads WHERE mid=? AND low=? LIMIT 1"));
    query.addBindValue(mid);
    query.addBindValue(low ? 1 : 0);
    return query.exec() && query.next();
}
