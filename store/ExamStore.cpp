#include "store/ExamStore.h"

#include <QSqlQuery>
#include <QVariant>

qint64 ExamStore::RetakeFrom(const QByteArray& examId)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT num FROM metas WHERE id=? AND key=0"));
    query.addBindValue(examId);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

bool ExamStore::SetRetakeFrom(const QByteArray& examId, qint64 seconds)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("REPLACE INTO metas (id, key, num) VALUES (?, 0, ?)"));
    query.addBindValue(examId);
    query.addBindValue(seconds);
    return query.exec();
}
