#include "store/UploadStore.h"

#include <QSqlQuery>
#include <QVariant>

bool UploadStore::ExamReportQueued(const QByteArray& lid, const QByteArray& examId)
{
    // An exam report's body: 111, 1, lid (12 bytes), cid (12 bytes), exam id (12 bytes), ...
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT 1 FROM uploads WHERE substr(body, 1, 2) = x'6f01' "
                                 "AND substr(body, 3, 12) = ? AND substr(body, 27, 12) = ? LIMIT 1"));
    query.addBindValue(lid);
    query.addBindValue(examId);
    return query.exec() && query.next();
}
