/*
 * Checks the volume and rate controls through their sliders, buttons, labels and drawn icons,
 * without showing them in a window. Both controls take steps, either relative to the present value
 * or absolute, and keep the result within their range. The volume decides how strongly the two
 * waves of the speaker icon are drawn, which is read back from rendered pixels. A rate step is
 * turned into a factor and a text by PlaybackRate, and badge and screen reader must both give that
 * text.
 */
#include "app/look/AccessRoles.h"
#include "controls/BButton.h"
#include "controls/PlaybackRate.h"
#include "controls/SVGIconEngine.h"
#include "controls/SpeakerIcon.h"
#include "controls/WGain.h"
#include "controls/WRate.h"
#include "controls/WSlider.h"
#include "support/Theme.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Where the speaker's waves cross its middle line in a 48-pixel rendering.
const QPoint innerWave(34, 24);
const QPoint outerWave(43, 24);

// One fixed format with an alpha channel lets the tests read opacity and compare two renderings
// with ==.
QImage Rendered(const QIcon& icon)
{
    return icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
}

double Opacity(const QImage& image, const QPoint& at)
{
    return image.pixelColor(at).alphaF();
}

// sendEvent delivers the event before it returns, so the effect can be checked at once and no real
// mouse is needed.
void Hover(QWidget* widget, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(widget, &event);
}
}  // namespace

// The volume and rate controls of the footer.
class TestVolumeRate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestTheme::Install(); }

    // The inner wave fades in over the lower half of the range and the outer one over the upper
    // half. At 25 the inner has 25 / 50 = 0.5; at 75 it is full and the outer has (75 - 50) / 50 =
    // 0.5.
    void speakerWavesFollowTheVolume_data()
    {
        QTest::addColumn<int>("volume");
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("outer");
        QTest::newRow("silent") << 0 << 0.0 << 0.0;
        QTest::newRow("quarter") << 25 << 0.5 << 0.0;
        QTest::newRow("half") << 50 << 1.0 << 0.0;
        QTest::newRow("three quarters") << 75 << 1.0 << 0.5;
        QTest::newRow("full") << 100 << 1.0 << 1.0;
    }

    void speakerWavesFollowTheVolume()
    {
        QFETCH(int, volume);
        QFETCH(double, inner);
        QFETCH(double, outer);
        WGain gain;
        gain.Step(volume == 50 ? 49 : 50, false);  // so that every row changes the value
        gain.Step(volume, false);
        const QImage image = Rendered(gain.MuteButton()->icon());
        // The tolerance allows for alpha stored in eight bits and for soft edges at the sampled
        // pixel.
        QVERIFY2(qAbs(Opacity(image, innerWave) - inner) < 0.1, qPrintable(QString::number(Opacity(image, innerWave))));
        QVERIFY2(qAbs(Opacity(image, outerWave) - outer) < 0.1, qPrintable(QString::number(Opacity(image, outerWave))));
        QVERIFY(Opacity(image, QPoint(12, 24)) > 0.9);  // the speaker itself
    }

    void waveOpacitiesAreWrittenIntoTheSvg()
    {
        QFile file(QStringLiteral(":/img/volume.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The opacities are written without a limit: 75 / 50 = 1.5 for one wave and 1.5 - 1 = 0.5
        // for the other. A renderer treats anything above 1 as fully opaque.
        const QByteArray source = SpeakerIcon::Source(file.readAll(), 75);
        QVERIFY(source.contains("opacity: 1.5;"));
        QVERIFY(source.contains("opacity: 0.5;"));
        // At 75 both results are fractions, so neither whole value may be left in the text.
        QVERIFY(!source.contains("opacity: 1;") && !source.contains("opacity: 0;"));
    }

    void iconEngineDrawsOnTransparency()
    {
        QFile file(QStringLiteral(":/img/volume.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // QIcon takes ownership of the engine, so it is not deleted here.
        const QIcon icon(new SVGIconEngine(file.readAll()));
        const QImage image = Rendered(icon);
        QCOMPARE(image.size(), QSize(48, 48));
        // A pixel near the corner, away from the drawing, must stay fully transparent and not get
        // a background.
        QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
        QCOMPARE(Rendered(QIcon(icon)), image);  // a copy draws the same
    }

    void muteButtonSilencesAndRestoresHalfVolume()
    {
        WGain gain;
        QSignalSpy changed(gain.Slider(), &QSlider::valueChanged);
        gain.Step(30, false);
        gain.MuteButton()->click();
        QCOMPARE(gain.Slider()->value(), 0);
        gain.MuteButton()->click();
        QCOMPARE(gain.Slider()->value(), 50);  // not the 30 before muting
        // One signal each for 30, 0 and 50: muting and restoring go through the slider, so whoever
        // listens to it hears of both.
        QCOMPARE(changed.count(), 3);
    }

    // A relative value is added to the start, an absolute one replaces it. Results beyond the
    // range stop at its ends, 0 to 100 for the volume and 0 to 35 for the rate: 100 + 1 stays 100,
    // and a stored 500 becomes 100.
    void steps_data()
    {
        QTest::addColumn<bool>("rate");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<int>("result");
        QTest::newRow("volume up") << false << 50 << 1 << true << 51;
        QTest::newRow("volume at the top") << false << 100 << 1 << true << 100;
        QTest::newRow("volume at the bottom") << false << 0 << -1 << true << 0;
        QTest::newRow("stored volume") << false << 50 << 80 << false << 80;
        QTest::newRow("stored volume too high") << false << 50 << 500 << false << 100;
        QTest::newRow("faster") << true << 5 << 1 << true << 6;
        QTest::newRow("slower") << true << 5 << -1 << true << 4;
        QTest::newRow("fastest stays") << true << 35 << 1 << true << 35;
        QTest::newRow("slowest stays") << true << 0 << -1 << true << 0;
        QTest::newRow("stored rate") << true << 5 << 15 << false << 15;
    }

    void steps()
    {
        QFETCH(bool, rate);
        QFETCH(int, start);
        QFETCH(int, value);
        QFETCH(bool, relative);
        QFETCH(int, result);
        WGain gain;
        WRate rates(14);
        WSlider* slider = rate ? rates.Slider() : gain.Slider();
        const auto step = [&](int v, bool r) { rate ? rates.Step(v, r) : gain.Step(v, r); };
        step(start, false);
        // Created after the start value is set, so that only the step under test is counted.
        QSignalSpy changed(slider, &QSlider::valueChanged);
        step(value, relative);
        QCOMPARE(slider->value(), result);
        // A slider signals real changes only, so a step that is stopped at the end of the range
        // gives no signal.
        QCOMPARE(changed.count(), result == start ? 0 : 1);
    }

    // The rate is 0.5 plus a tenth for each step: step 5 gives 1.0, step 10 gives 1.5 and step 35
    // gives 4.0.
    void rateTexts_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("slowest") << 0 << 0.5 << "0.5x";
        QTest::newRow("normal") << 5 << 1.0 << "1.0x";
        QTest::newRow("one and a half") << 10 << 1.5 << "1.5x";
        QTest::newRow("fastest") << 35 << 4.0 << "4.0x";
    }

    void rateTexts()
    {
        QFETCH(int, step);
        QFETCH(double, rate);
        QFETCH(QString, text);
        QCOMPARE(PlaybackRate::Rate(step), rate);
        // The way back must reach the same step, although tenths have no exact binary form and
        // cutting off could land one step too low.
        QCOMPARE(PlaybackRate::Step(rate), step);
        QCOMPARE(PlaybackRate::Text(step), text);
        // Comes before the slider's interface is asked for, because Qt keeps the interface it
        // first made for an object.
        AccessRoles::Install();
        WRate control(14);
        control.Badge(step);
        // Checked before Step moves the slider, so Badge alone has to write the label.
        QCOMPARE(control.BadgeLabel()->text(), text);
        // A screen reader hears the rate, as the badge writes it, not the step.
        control.Step(step, false);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control.Slider());
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Slider);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Playback Rate"));
        QCOMPARE(face->text(QAccessible::Value), text);
        QVERIFY(face->valueInterface());
        QCOMPARE(face->valueInterface()->currentValue().toDouble(), rate);
        // The limits are rates as well, those of steps 0 and 35.
        QCOMPARE(face->valueInterface()->minimumValue().toDouble(), 0.5);
        QCOMPARE(face->valueInterface()->maximumValue().toDouble(), 4.0);
        // And sets a rate, which the slider takes as its step.
        face->valueInterface()->setCurrentValue(2.0);
        // The rate 2.0 is step 15, as (2.0 - 0.5) × 10 = 15. Taken as a step, the 2 would have
        // given 0.7x.
        QCOMPARE(control.Slider()->value(), PlaybackRate::Step(2.0));
        QCOMPARE(face->text(QAccessible::Value), QStringLiteral("2.0x"));
    }

    void hoverWidensToShowTheSlider()
    {
        WGain gain;
        WRate rate(14);
        // A new control stands at normal speed before anyone sets a step.
        QCOMPARE(rate.BadgeLabel()->text(), QStringLiteral("1.0x"));
        for (auto [control, narrow] : {std::pair<QWidget*, int>{&gain, 42}, {&rate, 36}}) {
            QWidget* slider = control == &gain ? static_cast<QWidget*>(gain.Slider()) : rate.Slider();
            QCOMPARE(control->width(), narrow);
            // The controls are never shown, so isVisible would be false throughout. isHidden tells
            // whether the slider itself was hidden.
            QVERIFY(slider->isHidden());
            Hover(control, QEvent::Enter);
            QCOMPARE(control->width(), 170);
            QVERIFY(!slider->isHidden());
            Hover(control, QEvent::Leave);
            QCOMPARE(control->width(), narrow);
            QVERIFY(slider->isHidden());
        }
    }
};

QTEST_MAIN(TestVolumeRate)
#include "test_volume_rate.moc"
