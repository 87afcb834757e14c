/*
 * Reads and writes the configs table through Qt's default database connection, which must be open
 * first.
 */
#include "store/ConfigStore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

QVector<ConfigStore::Entry> ConfigStore::Entries()
{
    QVector<Entry> entries;
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT * FROM configs")))
        return entries;
    // SELECT * promises no column order, so both columns are looked up by name.
    const int keyColumn = query.record().indexOf(QStringLiteral("key"));
    const int valColumn = query.record().indexOf(QStringLiteral("val"));
    while (query.next())
        entries.append({query.value(keyColumn).toString(), query.value(valColumn).toByteArray()});
    return entries;
}

bool ConfigStore::Save(const QString& key, const QByteArray& value)
{
    QSqlQuery query;
    // REPLACE overwrites the old row only where the table makes key unique.
    query.prepare(QStringLiteral("REPLACE INTO configs (key, val) VALUES (?, ?)"));
    query.addBindValue(key);
    query.addBindValue(value);
    return query.exec();
}
