/*
 * Feeds data-driven tests with spelling names in Table, which Spell then turns into paths. For the
 * folder /a/b they give /a//b, /a/./b and /a/b/.
 */
#include "support/PathSpelling.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

void PathSpelling::Table()
{
    QTest::addColumn<QString>("spelling");
    for (const char* spelling : {"as it is", "link", "double slash", "dot", "trailing slash"})
        QTest::newRow(spelling) << QString::fromLatin1(spelling);
}

QString PathSpelling::Spell(const QString& folder, const QString& spelling, const QString& linkPath)
{
    // The folder comes without a trailing slash, since fileName() would otherwise be empty.
    const QFileInfo real(folder);
    if (spelling == QLatin1String("link"))
        return QFile::link(real.filePath(), linkPath) ? linkPath : QString();
    if (spelling == QLatin1String("double slash"))
        return real.path() + QStringLiteral("//") + real.fileName();
    if (spelling == QLatin1String("dot"))
        return real.path() + QStringLiteral("/./") + real.fileName();
    if (spelling == QLatin1String("trailing slash"))
        return real.filePath() + QLatin1Char('/');
    // "as it is" ends here, as does any unknown spelling.
    return real.filePath();
}
