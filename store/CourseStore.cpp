/*
 * Holds the SQL for the courses table, in which a course is addressed by lid and cid together.
 * Each method runs a single statement of its own and keeps nothing between calls. Failures come
 * back as a QSqlError or as false, except that Path answers them with an empty string.
 */
#include "store/CourseStore.h"

#include "store/Statement.h"

#include <QSqlQuery>
#include <QVariant>

// Appends to tiles without clearing it, the course with the highest last value first.
QSqlError CourseStore::Tiles(QVector<Tile>& tiles)
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT lid, cid, path, info, data, item FROM courses ORDER BY last DESC")))
        return query.lastError();
    while (query.next())
        tiles.append({query.value(0).toByteArray(), query.value(1).toByteArray(), query.value(2).toString(),
                      query.value(3).toByteArray(), query.value(4).toByteArray(), query.value(5).toByteArray()});
    // Asked again after the loop, because next() also returns false when reading a row fails.
    return query.lastError();
}

// nullopt covers both a missing course and a failed query; the caller tells them apart by error,
// which may be null.
std::optional<CourseStore::Course> CourseStore::Find(const QByteArray& lid, const QByteArray& cid, QSqlError* error)
{
    QSqlQuery query = Statement::Prepared(
        QStringLiteral("SELECT lid, cid, data, info, path, sync, last, item FROM courses WHERE lid = ? AND cid = ?"),
        {lid, cid});
    const bool found = query.exec() && query.next();
    if (error)
        *error = query.lastError();
    if (!found)
        return std::nullopt;
    // The values are read by position, so this order must follow the SELECT list.
    return Course{query.value(0).toByteArray(), query.value(1).toByteArray(), query.value(2).toByteArray(),
                  query.value(3).toByteArray(), query.value(4).toString(),   query.value(5).toLongLong(),
                  query.value(6).toLongLong(), query.value(7).toByteArray()};
}

// The columns not named here take the table's defaults until the setters fill them.
QSqlError CourseStore::Insert(const QByteArray& lid, const QByteArray& cid, const QString& path, qint64 last)
{
    QSqlQuery query = Statement::Prepared(
        QStringLiteral("INSERT INTO courses (lid, cid, path, last) VALUES (?, ?, ?, ?)"), {lid, cid, path, last});
    query.exec();
    return query.lastError();
}

// Like the other setters, returns true even when no row matched: exec reports that the statement
// ran, not that it changed something.
bool CourseStore::SetLast(const QByteArray& lid, const QByteArray& cid, qint64 last)
{
    return Statement::Prepared(QStringLiteral("UPDATE courses SET last = ? WHERE lid = ? AND cid = ?"),
                               {last, lid, cid})
        .exec();
}

bool CourseStore::SetPath(const QByteArray& lid, const QByteArray& cid, const QString& path)
{
    return Statement::Prepared(QStringLiteral("UPDATE courses SET path = ? WHERE lid = ? AND cid = ?"),
                               {path, lid, cid})
        .exec();
}

bool CourseStore::SetItem(const QByteArray& lid, const QByteArray& cid, const QByteArray& item)
{
    return Statement::Prepared(QStringLiteral("UPDATE courses SET item = ? WHERE lid = ? AND cid = ?"),
                               {item, lid, cid})
        .exec();
}

// Writes info, data and sync in one statement, so they cannot end up from different updates.
bool CourseStore::SetContent(const QByteArray& lid, const QByteArray& cid, const QByteArray& info,
                             const QByteArray& data, qint64 sync)
{
    // info is a TEXT column, data a BLOB one.
    return Statement::Prepared(QStringLiteral("UPDATE courses SET info=?, data=?, sync=? WHERE lid = ? AND cid = ?"),
                               {QString::fromUtf8(info), data, sync, lid, cid})
        .exec();
}

// An empty result can mean no such course, a failed query or an empty stored path.
QString CourseStore::Path(const QByteArray& lid, const QByteArray& cid)
{
    QSqlQuery query =
        Statement::Prepared(QStringLiteral("SELECT path FROM courses WHERE lid=? AND cid=?"), {lid, cid});
    if (!query.exec() || !query.next())
        return QString();
    return query.value(0).toString();
}

// Deleting a course that is not there also counts as success.
bool CourseStore::Delete(const QByteArray& lid, const QByteArray& cid)
{
    return Statement::Prepared(QStringLiteral("DELETE FROM courses WHERE lid=? AND cid=?"), {lid, cid}).exec();
}
