/*
 * Gives tests that need no database the application's fonts, style sheet and one translation at a
 * time.
 */
#include "support/Theme.h"

#include "app/look/Theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTranslator>
#include <memory>

void TestTheme::Install()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/font/fn.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/font/fb.ttf"));
    qApp->setStyleSheet(Theme::StyleSheet());
}

bool TestTheme::Translate(const QString& language)
{
    // Static, so the translator outlives the call; after a failed load no catalogue from here is
    // in effect.
    static std::unique_ptr<QTranslator> installed;
    if (installed)
        QCoreApplication::removeTranslator(installed.get());
    installed = std::make_unique<QTranslator>();
    if (!installed->load(QStringLiteral(":/qm/") + language))
        return false;
    return QCoreApplication::installTranslator(installed.get());
}
