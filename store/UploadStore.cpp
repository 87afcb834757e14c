/*
 * Holds report bodies as opaque bytes in the uploads table, under the id that Add returns and that
 * Replace and Delete take. Only ExamReportQueued looks inside a body.
 */
#include "store/UploadStore.h"

#include <QSqlQuery>
#include <QVariant>

qint64 UploadStore::Add(const QByteArray& body)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO uploads (body) VALUES (?)"));
    query.addBindValue(body);
    query.exec();
    // A failed insert leaves no valid id, which converts to 0; SQLite numbers these rows from 1,
    // so 0 stays free to mean failure.
    return query.lastInsertId().toLongLong();
}

// True tells that the statement ran, even when no row has this id.
bool UploadStore::Replace(qint64 id, const QByteArray& body)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("UPDATE uploads SET body = ? WHERE id = ?"));
    query.addBindValue(body);
    query.addBindValue(id);
    return query.exec();
}

QVector<UploadStore::Upload> UploadStore::All()
{
    QVector<Upload> uploads;
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT id, body FROM uploads")))
        return uploads;
    while (query.next())
        uploads.append({query.value(0).toLongLong(), query.value(1).toByteArray()});
    return uploads;
}

bool UploadStore::Delete(qint64 id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("DELETE FROM uploads WHERE id = ?"));
    query.addBindValue(id);
    return query.exec();
}

bool UploadStore::ExamReportQueued(const QByteArray& lid, const QByteArray& examId)
{
    // An exam report's body: 111, 1, lid (12 bytes), cid (12 bytes), exam id (12 bytes), ...
    QSqlQuery query;
    // substr counts bytes from 1: the kind is at 1 to 2 (x'6f01' is 111, 1), lid at 3 to 14, cid
    // at 15 to 26 and the exam id at 27 to 38. The cid is not compared.
    query.prepare(QStringLiteral("SELECT 1 FROM uploads WHERE substr(body, 1, 2) = x'6f01' "
                                 "AND substr(body, 3, 12) = ? AND substr(body, 27, 12) = ? LIMIT 1"));
    query.addBindValue(lid);
    query.addBindValue(examId);
    return query.exec() && query.next();
}
