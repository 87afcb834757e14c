/*
 * Redirects the process's data location to a temporary folder; construct it before the database is
 * opened.
 */
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>

TestEnv::TestEnv()
{
    qputenv("XDG_DATA_HOME", root.path().toUtf8());
    QCoreApplication::setApplicationName(QStringLiteral("Marendo"));
}

QString TestEnv::DataFolder() const
{
    return QDir(root.path()).filePath(QStringLiteral("Marendo"));
}
