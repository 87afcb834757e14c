/*
 * Prepares a query and binds the first value to the first placeholder, and so on.
 */
#include "store/Statement.h"

#include <QVariant>

QSqlQuery Statement::Prepared(const QString& statement, const QVariantList& values)
{
    QSqlQuery query;
    query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query;
}
