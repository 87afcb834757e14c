/*
 * Tests the loading overlay MLoad and its indicator WLoad through their calls and through grabbed
 * pixels. Progress() drives the state: 0 spins without text, a value in between shows a
 * percentage, and 1 hides the overlay and stops the spinning. The angles of the arc are checked
 * separately, as plain numbers for a given phase and elapsed time. initTestCase() sets the web
 * host, the theme and the English texts first, since later tests compare a URL, a colour and a
 * button's label.
 */
#include "app/look/Theme.h"
#include "support/Theme.h"
#include "support/UrlCatcher.h"
#include "video/LoadArc.h"
#include "video/MLoad.h"
#include "video/WLoad.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// Pixels of the indicator drawn close to a colour.
int Count(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by up to 7, and pixels with an alpha of 250 or less are left
            // out, so soft, half-transparent edges do not count.
            if (qAbs(c.red() - colour.red()) < 8 && qAbs(c.green() - colour.green()) < 8
                && qAbs(c.blue() - colour.blue()) < 8 && c.alpha() > 250)
                ++count;
        }
    return count;
}

// The overlay in a black area of the player's size, as the player shows it.
struct Area {
    QWidget area;
    // The area is declared first because this initialiser needs its address.
    MLoad* overlay = new MLoad(&area);

    Area()
    {
        area.setStyleSheet(QStringLiteral("background: #000"));
        area.resize(600, 400);
        overlay->setGeometry(0, 0, 600, 400);
        area.show();
    }

    QImage Indicator() const { return overlay->Indicator()->grab().toImage(); }
};
}  // namespace

// The loading overlay and its spinning indicator.
class TestLoading : public QObject {
    Q_OBJECT

    UrlCatcher catcher;

private slots:
    void initTestCase()
    {
        qputenv("MARENDO_WEB_HOST", "web.example.test");
        TestTheme::Install();
        QVERIFY(TestTheme::Translate(QStringLiteral("English")));
    }

    void arcAngles_data()
    {
        // Values streamed into a row must have exactly the column's type, hence 0.0 and not 0 for
        // the phase.
        QTest::addColumn<double>("phase");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("span");
        QTest::newRow("start") << 0.0 << 0 << 0 << -720;
        // From phase 0 to 1 the span grows from -720 by 4320, so 0.5 gives -720 - 2160 = -2880.
        // The start adds two turns: half the elapsed time, 500 / 2 = 250, and 3600 times the
        // phase, here 1800.
        QTest::newRow("growing") << 0.5 << 500 << -250 - 1800 << -2880;
        QTest::newRow("longest") << 1.0 << 1000 << -500 - 3600 << -5040;
        // Past phase 1 the span shrinks at the same rate while the start moves faster: 3600 + 7920
        // * 0.5 = 7560.
        QTest::newRow("shrinking") << 1.5 << 1500 << -750 - 7560 << -2880;
        QTest::newRow("cycle end") << 2.0 << 2000 << -1000 - 11520 << -720;
        // The elapsed time is not wrapped with the phase: 6000 / 2 = 3000, although the phase is
        // back at 0.
        QTest::newRow("later cycles keep turning") << 0.0 << 6000 << -3000 << -720;
    }

    void arcAngles()
    {
        QFETCH(double, phase);
        QFETCH(int, elapsed);
        QFETCH(int, start);
        QFETCH(int, span);
        const LoadArc::Angles angles = LoadArc::At(phase, elapsed);
        QCOMPARE(angles.start, start);
        QCOMPARE(angles.span, span);
    }

    void unknownProgressSpinsWithoutText()
    {
        Area screen;
        // The area is already shown, so the overlay must have hidden itself; showing a parent
        // would otherwise show its child.
        QVERIFY(screen.overlay->isHidden());
        screen.overlay->Progress(0, QString());
        QVERIFY(!screen.overlay->isHidden() && !screen.overlay->Hidden());
        QVERIFY(screen.overlay->Indicator()->Spinning());
        QCOMPARE(screen.overlay->Indicator()->size(), QSize(91, 91));
        QVERIFY(screen.overlay->Status()->isHidden());
        QVERIFY(screen.overlay->HelpButton()->isHidden());
        const QImage image = screen.Indicator();
        QVERIFY(Count(image, QColor(Theme::ColorAccent)) > 50);
        // The percentage is drawn in white, so no white pixel means no text.
        QCOMPARE(Count(image, Qt::white), 0);
    }

    void knownProgressShowsPercentStatusAndHelp()
    {
        Area screen;
        screen.overlay->Progress(0.42, QStringLiteral("Waiting for the server"));
        QCOMPARE(screen.overlay->Indicator()->Text(), QStringLiteral("42%"));
        QCOMPARE(screen.overlay->Status()->text(), QStringLiteral("Waiting for the server"));
        QVERIFY(!screen.overlay->Status()->isHidden());
        QVERIFY(!screen.overlay->HelpButton()->isHidden());
        QCOMPARE(screen.overlay->HelpButton()->text(), QStringLiteral("Network Help"));
        QVERIFY(Count(screen.Indicator(), Qt::white) > 20);

        // Emptied so that the list compared below holds this click alone.
        catcher.opened.clear();
        screen.overlay->HelpButton()->click();
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://web.example.test/player/"))});

        screen.overlay->Progress(0.5, QString());  // the status went away again
        QVERIFY(screen.overlay->Status()->isHidden());
        QVERIFY(screen.overlay->HelpButton()->isHidden());
    }

    void fullProgressHidesAndStops()
    {
        Area screen;
        screen.overlay->Progress(0.3, QStringLiteral("x"));
        screen.overlay->Progress(1, QString());
        QVERIFY(screen.overlay->isHidden() && screen.overlay->Hidden());
        QVERIFY(!screen.overlay->Indicator()->Spinning());
        // Hiding an overlay that is already hidden must change nothing.
        screen.overlay->Hide();
        QVERIFY(screen.overlay->isHidden());
        screen.overlay->Progress(0, QString());  // the next wait starts it again
        QVERIFY(screen.overlay->Indicator()->Spinning());
    }

    void indicatorTurnsWithTime()
    {
        WLoad indicator(80, 9, 14, QColor(Theme::ColorAccent));
        indicator.Progress(0);
        const QImage first = indicator.grab().toImage();
        // The macro evaluates its expression repeatedly while events run, so each try grabs a new
        // frame until one differs from the first or the time is up.
        QTRY_VERIFY(indicator.grab().toImage() != first);
        indicator.Progress(1);
        QVERIFY(indicator.isHidden() && !indicator.Spinning());
    }
};

QTEST_MAIN(TestLoading)
#include "test_loading.moc"
