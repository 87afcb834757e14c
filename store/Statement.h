#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// A statement of the default connection, prepared, with its values bound in
// order; the caller runs it.
class Statement {
public:
    static QSqlQuery Prepared(const QString& statement, const QVariantList& values);
};
