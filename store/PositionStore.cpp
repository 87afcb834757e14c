#include "store/PositionStore.h"

#include <QSqlQuery>
#include <QVariant>

bool PositionStore::Save(const QByteArray& itemId, int seconds)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("REPLACE INTO metas (id, key, num) VALUES (?, 0, ?)"));
    query.addBindValue(itemId);
    query.addBindValue(seconds);
    return query.exec();
}
