// The small controls the side area's screens are made of: the icon button,
// the slider that jumps to a click and stops at its available part, and the
// spinning indicator.
#include "app/look/Theme.h"
#include "controls/BButton.h"
#include "controls/WSlider.h"
#include "video/WLoad.h"

#include <QSignalSpy>
#include <QtTest>

// The slots share nothing but the application-wide style sheet: every control is built on the
// stack of the slot that checks it.
class TestPaneControls : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots, so the sizes and style sheets they compare are those found
    // with the theme applied.
    void initTestCase() { qApp->setStyleSheet(Theme::StyleSheet()); }

    void iconButton()
    {
        BButton button(QStringLiteral("search"), QStringLiteral("Search"), 18, 30);
        QCOMPARE(button.size(), QSize(30, 30));
        QCOMPARE(button.iconSize(), QSize(18, 18));
        QCOMPARE(button.toolTip(), QStringLiteral("Search"));
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);
        QVERIFY(button.isFlat());
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(button.icon().pixmap(18, 18).toImage(), QIcon(":/img/search.svg").pixmap(18, 18).toImage());
        QVERIFY(button.styleSheet().isEmpty());

        // With six arguments, 42 and 30 are width and height and 14 becomes the bottom padding.
        // The four-argument button above is square and keeps an empty style sheet of its own.
        BButton padded(QStringLiteral("play"), QString(), 20, 42, 30, 14);
        QCOMPARE(padded.size(), QSize(42, 30));
        QCOMPARE(padded.styleSheet(), QStringLiteral("QPushButton {padding-bottom: 14}"));
    }

    void sliderJumpsToAClickWithinItsAvailablePart()
    {
        WSlider slider(0, 100, 0);
        slider.resize(200, 12);
        slider.show();
        QCOMPARE(slider.focusPolicy(), Qt::NoFocus);
        QCOMPARE(slider.AvailableFraction(), 1.0);
        QSignalSpy moved(&slider, &QSlider::valueChanged);
        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(150, 6));
        // 150 of 200 pixels is about 75 on the 0 to 100 range; the loose bound leaves room for the
        // handle and margins.
        QVERIFY2(slider.value() > 60, qPrintable(QString::number(slider.value())));
        QCOMPARE(moved.size(), 1);

        // Half the range is now available: x = 180 stands for about 90 and changes nothing, while
        // x = 40 stands for about 20 and is accepted.
        slider.Available(50);
        QCOMPARE(slider.AvailableFraction(), 0.5);
        const int before = slider.value();
        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(180, 6));
        QCOMPARE(slider.value(), before);
        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(40, 6));
        QVERIFY(slider.value() < 30);

        // With a maximum of 0 a plain division would be 0/0, so the fraction has to come out as 0.
        WSlider empty(0, 0, 0);
        empty.Available(0);
        QCOMPARE(empty.AvailableFraction(), 0.0);
    }

    void spinner()
    {
        WLoad spinner(14, 3, 0, QColor(Qt::white));
        QCOMPARE(spinner.size(), QSize(19, 19));
        QVERIFY(!spinner.Spinning());
        spinner.Progress(0);
        QVERIFY(spinner.Spinning());
        QVERIFY(!spinner.isHidden());
        spinner.Progress(1);
        QVERIFY(!spinner.Spinning());
        QVERIFY(spinner.isHidden());
        spinner.Progress(0.42);
        // grab() renders the widget without needing it on screen.
        const QImage picture = spinner.grab().toImage();
        QVERIFY(!picture.isNull());
        spinner.Stop();
        QVERIFY(spinner.isHidden());
        QVERIFY(!spinner.Spinning());
    }
};

QTEST_MAIN(TestPaneControls)
#include "test_pane_controls.moc"
