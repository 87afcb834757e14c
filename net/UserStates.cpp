/*
 * Stores and reads a JSON object per lid in the metas table under a fixed key, through Qt's
 * default database connection, which must be open before either call.
 */
#include "net/UserStates.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QVariant>

namespace {
constexpr int StateKey = 1;
}

QJsonObject UserStates::Load(const QByteArray& lid)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT buf FROM metas WHERE id=? AND key=?"));
    query.addBindValue(lid);
    query.addBindValue(StateKey);
    if (!query.exec() || !query.next())
        return QJsonObject();
    // Text that is not JSON, or whose top level is not an object, also gives an empty object.
    return QJsonDocument::fromJson(query.value(0).toByteArray()).object();
}

void UserStates::Store(const QByteArray& lid, const QJsonObject& state)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("REPLACE INTO metas (id, key, num, buf) VALUES (?, ?, 0, ?)"));
    query.addBindValue(lid);
    query.addBindValue(StateKey);
    query.addBindValue(QJsonDocument(state).toJson(QJsonDocument::Compact));
    query.exec();
}
