/*
 * Checks the header widget from outside, through its button accessors, its setters and real
 * clicks. The setup puts the web host, application name, theme and English texts in place once,
 * and the tests then rely on them for tooltips, icons and the home address. Each test builds its
 * own header, so no button state carries over from one to the next. The URL catcher is the one
 * member they share.
 */
#include "controls/BButton.h"
#include "controls/WHead.h"
#include "support/Theme.h"
#include "support/UrlCatcher.h"

#include <QPushButton>
#include <QtTest>

// The header bar: its buttons for each window state, the pin and the home link.
class TestHeader : public QObject {
    Q_OBJECT

    UrlCatcher catcher;

private slots:
    void initTestCase()
    {
        // Set before any header is built; the home link test expects this host in the address it
        // catches.
        qputenv("MARENDO_WEB_HOST", "web.example.test");
        QCoreApplication::setApplicationName(QStringLiteral("Marendo"));
        TestTheme::Install();
        QVERIFY(TestTheme::Translate(QStringLiteral("English")));
    }

    void buttonsInOrder()
    {
        WHead head;
        QCOMPARE(head.height(), 70);
        QCOMPARE(head.HomeButton()->text(), QStringLiteral("Marendo"));
        const QList<BButton*> buttons{head.PinButton(), head.MinimizeButton(), head.MaximizeButton(),
                                      head.NormalizeButton(), head.FullScreenButton(), head.ExitButton()};
        const QStringList tips{"Always on Top", "Minimize", "Maximize", "Restore", "Full Screen", "Exit"};
        head.resize(600, 70);
        head.show();
        QVERIFY(QTest::qWaitForWindowExposed(&head));
        // Holds the right edge of the last visible widget. Hidden buttons still have their size
        // and tooltip checked but are skipped here, since the layout gives them no place in the
        // row.
        int left = head.HomeButton()->geometry().right();
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons[i]->size(), QSize(26, 26));
            QCOMPARE(buttons[i]->toolTip(), tips[i]);
            if (buttons[i]->isHidden())
                continue;
            QVERIFY(buttons[i]->x() > left);
            left = buttons[i]->geometry().right();
        }
        QVERIFY(left < head.width());
    }

    void windowStates_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("maximize");
        QTest::addColumn<bool>("normalize");
        QTest::addColumn<bool>("full");
        QTest::newRow("normal") << false << false << true << false << true;
        QTest::newRow("maximized") << true << false << false << true << true;
        // Full screen without maximized offers both maximize and restore; with both flags set,
        // only restore is left.
        QTest::newRow("full screen") << false << true << true << true << false;
        QTest::newRow("both") << true << true << false << true << false;
    }

    void windowStates()
    {
        QFETCH(bool, maximized);
        QFETCH(bool, fullScreen);
        QFETCH(bool, maximize);
        QFETCH(bool, normalize);
        QFETCH(bool, full);
        WHead head;
        QVERIFY(head.NormalizeButton()->isHidden());
        // Starts from the opposite state, so the "normal" row has to bring buttons back and cannot
        // pass on a new header's defaults.
        head.WindowState(true, true);
        head.WindowState(maximized, fullScreen);
        // The header is never shown here, so isVisible() would be false for its children;
        // isHidden() tells only what was set on the button itself.
        QCOMPARE(!head.MaximizeButton()->isHidden(), maximize);
        QCOMPARE(!head.NormalizeButton()->isHidden(), normalize);
        QCOMPARE(!head.FullScreenButton()->isHidden(), full);
    }

    void pinSwapsItsIcon()
    {
        WHead head;
        const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
        const QImage light = image(QIcon(BButton::IconPath(QStringLiteral("pin"))));
        const QImage accent = image(QIcon(BButton::IconPath(QStringLiteral("pin_on"))));
        // Were the two pictures equal, the comparisons below would pass without any swap.
        QVERIFY(light != accent);
        QCOMPARE(image(head.PinButton()->icon()), light);
        head.Pinned(true);
        QCOMPARE(image(head.PinButton()->icon()), accent);
        head.Pinned(false);
        QCOMPARE(image(head.PinButton()->icon()), light);
    }

    void homeButtonOpensTheWebSite()
    {
        WHead head;
        catcher.opened.clear();
        head.HomeButton()->click();
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://web.example.test/"))});
    }
};

QTEST_MAIN(TestHeader)
#include "test_header.moc"
