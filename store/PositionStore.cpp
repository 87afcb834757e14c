/*
 * Keeps one number per item in metas, where REPLACE on the primary key (id, key) leaves only the
 * latest.
 */
#include "store/PositionStore.h"

#include <QSqlQuery>
#include <QVariant>

bool PositionStore::Save(const QByteArray& itemId, int seconds)
{
    QSqlQuery query;
    // REPLACE writes a whole new row, so buf, which is not named, becomes NULL.
    query.prepare(QStringLiteral("REPLACE INTO metas (id, key, num) VALUES (?, 0, ?)"));
    query.addBindValue(itemId);
    query.addBindValue(seconds);
    return query.exec();
}

int PositionStore::Saved(const QByteArray& itemId)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT num FROM metas WHERE id=? AND key=0"));
    query.addBindValue(itemId);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}
