/*
 * Keeps one JSON object per library entry as compact text in the buf column of metas. Store
 * overwrites the whole object without merging, so a caller must pass the complete state.
 */
#include "store/UserStates.h"

#include "store/MetaKeys.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QVariant>

QJsonObject UserStates::Load(const QByteArray& lid)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT buf FROM metas WHERE id=? AND key=?"));
    query.addBindValue(lid);
    query.addBindValue(MetaKeys::UserState);
    if (!query.exec() || !query.next())
        return QJsonObject();
    // Bytes that do not parse give an empty object, the same as no row.
    return QJsonDocument::fromJson(query.value(0).toByteArray()).object();
}

void UserStates::Store(const QByteArray& lid, const QJsonObject& state)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("REPLACE INTO metas (id, key, num, buf) VALUES (?, ?, 0, ?)"));
    query.addBindValue(lid);
    query.addBindValue(MetaKeys::UserState);
    query.addBindValue(QJsonDocument(state).toJson(QJsonDocument::Compact));
    query.exec();
}
