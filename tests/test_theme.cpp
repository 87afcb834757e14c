/*
 * Compares the text of Theme::StyleSheet() byte for byte with a stored copy, so a change to only
 * one of them fails.
 */
#include "app/look/Theme.h"

#include <QFile>
#include <QtTest>

class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void styleSheetMatchesThePiecesAndColours()
    {
        QFile expected(QStringLiteral(MARENDO_SOURCE_DIR "/tests/data/stylesheet.css"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(Theme::StyleSheet().toUtf8(), expected.readAll());
    }
};

QTEST_GUILESS_MAIN(TestTheme)
#include "test_theme.moc"
