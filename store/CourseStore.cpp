#include "store/CourseStore.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
QSqlQuery Prepared(const QString& statement, const QVariantList& values)
{
    QSqlQuery query;
    query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query;
}
}  // namespace

QSqlError CourseStore::Tiles(QVector<Tile>& tiles)
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT lid, cid, path, info FROM courses ORDER BY last DESC")))
        return query.lastError();
    while (query.next())
        tiles.append({query.value(0).toByteArray(), query.value(1).toByteArray(), query.value(2).toString(),
                      query.value(3).toByteArray()});
    return query.lastError();
}

std::optional<CourseStore::Course> CourseStore::Find(const QByteArray& lid, const QByteArray& cid, QSqlError* error)
{
    QSqlQuery query = Prepared(
        QStringLiteral("SELECT lid, cid, data, info, path, sync, last FROM courses WHERE lid = ? AND cid = ?"),
        {lid, cid});
    const bool found = query.exec() && query.next();
    if (error)
        *error = query.lastError();
    if (!found)
        return std::nullopt;
    return Course{query.value(0).toByteArray(), query.value(1).toByteArray(), query.value(2).toByteArray(),
                  query.value(3).toByteArray(), query.value(4).toString(),   query.value(5).toLongLong(),
                  query.value(6).toLongLong()};
}

QSqlError CourseStore::Insert(const QByteArray& lid, const QByteArray& cid, const QString& path, qint64 last)
{
    QSqlQuery query = Prepared(QStringLiteral("INSERT INTO courses (lid, cid, path, last) VALUES (?, ?, ?, ?)"),
                               {lid, cid, path, last});
    query.exec();
    return query.lastError();
}

bool CourseStore::SetLast(const QByteArray& lid, const QByteArray& cid, qint64 last)
{
    return Prepared(QStringLiteral("UPDATE courses SET last = ? WHERE lid = ? AND cid = ?"), {last, lid, cid}).exec();
}

bool CourseStore::SetPath(const QByteArray& lid, const QByteArray& cid, const QString& path)
{
    return Prepared(QStringLiteral("UPDATE courses SET path = ? WHERE lid = ? AND cid = ?"), {path, lid, cid}).exec();
}

bool CourseStore::SetContent(const QByteArray& lid, const QByteArray& cid, const QByteArray& info,
                             const QByteArray& data, qint64 sync)
{
    // info is a TEXT column, data a BLOB one.
    return Prepared(QStringLiteral("UPDATE courses SET info=?, data=?, sync=? WHERE lid = ? AND cid = ?"),
                    {QString::fromUtf8(info), data, sync, lid, cid})
        .exec();
}

QString CourseStore::Path(const QByteArray& lid, const QByteArray& cid)
{
    QSqlQuery query = Prepared(QStringLiteral("SELECT path FROM courses WHERE lid=? AND cid=?"), {lid, cid});
    if (!query.exec() || !query.next())
        return QString();
    return query.value(0).toString();
}

bool CourseStore::Delete(const QByteArray& lid, const QByteArray& cid)
{
    return Prepared(QStringLiteral("DELETE FROM courses WHERE lid=? AND cid=?"), {lid, cid}).exec();
}
