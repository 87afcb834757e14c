/*
 * Marks a picture by the mere existence of a metas row. The three methods differ only in their SQL
 * and share Run, which binds the path first and the key second, so each statement must have its
 * placeholders in that order.
 */
#include "store/PictureStore.h"

#include "store/MetaKeys.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
bool Run(QSqlQuery& query, const QString& statement, const QString& canonicalPath)
{
    if (canonicalPath.isEmpty())
        return false;
    query.prepare(statement);
    query.addBindValue(canonicalPath.toUtf8());
    query.addBindValue(MetaKeys::Picture);
    return query.exec();
}
}  // namespace

bool PictureStore::Record(const QString& canonicalPath)
{
    QSqlQuery query;
    return Run(query, QStringLiteral("REPLACE INTO metas (id, key, num) VALUES (?, ?, 0)"), canonicalPath);
}

bool PictureStore::Recorded(const QString& canonicalPath)
{
    QSqlQuery query;
    // A query that ran but found nothing also succeeds, so next() gives the answer.
    return Run(query, QStringLiteral("SELECT 1 FROM metas WHERE id=? AND key=?"), canonicalPath) && query.next();
}

bool PictureStore::Forget(const QString& canonicalPath)
{
    QSqlQuery query;
    return Run(query, QStringLiteral("DELETE FROM metas WHERE id=? AND key=?"), canonicalPath);
}
