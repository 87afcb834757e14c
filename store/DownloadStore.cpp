#include "store/DownloadStore.h"

#include <QSqlQuery>
#include <QVariant>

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
