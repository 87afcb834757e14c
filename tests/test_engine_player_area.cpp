/*
 * Plays a short item through a real decoder into a player area inside a plain window, then checks
 * what reaches the screen. Decoder signals drive the area, its footer and its slider; the test
 * waits on the slider, then reads widget state and pixels from grabs of the window. The wiring
 * must be in place before play starts, and a second grab has to show a later frame than the first.
 */
#include "controls/LTime.h"
#include "controls/WFoot.h"
#include "controls/WMain.h"
#include "controls/WSlider.h"
#include "library/WMedia.h"
#include "support/Theme.h"
#include "test_engine_harness.h"
#include "video/MLoad.h"

#include <QWidget>

namespace {
// The frame number coded in the top row of the picture as the area shows it:
// ten blocks 64 source pixels wide, white for a set bit.
int ShownCode(const QImage& image, const QRect& picture, int sourceWidth)
{
    // Samples the middle of each block, away from edges blurred by scaling. At 1000 pixels shown
    // for 1280 the scale is 0.78125, so the row is 25 below the picture's top and bits 0 and 1 are
    // read 25 and 75 from its left.
    const double scale = double(picture.width()) / sourceWidth;
    const int y = picture.top() + int(32 * scale);
    int code = 0;
    for (int bit = 0; bit < 10; ++bit) {
        const int x = picture.left() + int((64 * bit + 32) * scale);
        if (qGray(image.pixel(x, y)) > 128)
            code |= 1 << bit;
    }
    return code;
}
}  // namespace

// The player area wired to a real decoder as the main window wires it.
class TestEnginePlayerArea : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestTheme::Install(); }

    void playsAnItemLetterBoxedWithTheFooterFollowing()
    {
        // Declared before the window, so it is destroyed after it; Qt drops the connections to the
        // area and slider when those go.
        EngineHarness engine;
        // The area takes the pictures over from the harness.
        QObject::disconnect(engine.decoder.get(), &Decoder::Paint, &engine.context, nullptr);

        QWidget window;
        window.setObjectName(QStringLiteral("frame"));
        window.setStyleSheet(QStringLiteral("QWidget#frame {background: #000}"));
        window.resize(1000, 1000);
        auto* area = new WMain(&window);
        area->Build();
        area->setGeometry(0, 0, 1000, 1000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        area->Course(QDir(engine.course.path()), QString());

        Decoder* decoder = engine.decoder.get();
        connect(decoder, &Decoder::Started, area, &WMain::Started);
        connect(decoder, &Decoder::Paint, area, &WMain::Paint);
        connect(decoder, &Decoder::Loading, area, &WMain::Loading);
        connect(decoder, &Decoder::Downloading, area->Foot()->Seek(), &WSlider::Available);
        // Negative values are markers, not positions, and must not move the footer.
        connect(decoder, &Decoder::Playing, area, [area](int second) {
            if (second >= 0)
                area->Foot()->Position(second);
        });
        decoder->Resize(1000, 1000);

        ContentRow row;
        row.type = QStringLiteral("vid");
        row.media = engine.Install(QStringLiteral("av.mave"));
        WMedia item(row);
        area->Loading(0, QString());
        decoder->Play(row.media, &item);

        QTRY_VERIFY_WITH_TIMEOUT(area->Foot()->Seek()->value() >= 2, Patience(20000));
        QVERIFY(engine.errors.isEmpty());
        QVERIFY(area->MediaMode());
        QVERIFY(area->Foot()->isVisible());
        QVERIFY(area->LoadingOverlay()->isHidden());
        QCOMPARE(area->Foot()->Seek()->maximum(), 10);
        QCOMPARE(area->Foot()->Seek()->AvailableFraction(), 1.0);
        QVERIFY(area->Foot()->Time()->text().endsWith(QStringLiteral("/10")));

        // A 16:9 picture 1000 wide is 562.5 high, rounded to 563, which leaves 437 rows to share:
        // 218 above and 219 below.
        const QRect picture(0, 218, 1000, 563);
        QCOMPARE(area->VideoWidget()->geometry(), picture);
        const QImage first = window.grab().toImage();
        // Rows 100 and 210 lie above the picture, 790 and 860 below its last row, 780.
        for (int y : {100, 210, 790, 860})
            QCOMPARE(first.pixelColor(500, y), QColor(Qt::black));
        // Each checked channel may differ from 0x30 (48) by up to 11, so 37 to 59 passes.
        const QColor background = first.pixelColor(800, 600);  // the test picture's dark grey
        QVERIFY2(qAbs(background.red() - 0x30) < 12 && qAbs(background.blue() - 0x30) < 12,
                 qPrintable(background.name()));

        const int position = area->Foot()->Seek()->value();
        const QString time = area->Foot()->Time()->text();
        const int code = ShownCode(first, picture, 1280);
        // The slider counts whole seconds, so a higher value means the time text must have changed
        // too.
        QTRY_VERIFY_WITH_TIMEOUT(area->Foot()->Seek()->value() > position, Patience(20000));
        QVERIFY(area->Foot()->Time()->text() != time);
        QVERIFY(ShownCode(window.grab().toImage(), picture, 1280) > code);
        QVERIFY(engine.errors.isEmpty());
    }
};

QTEST_MAIN(TestEnginePlayerArea)
#include "test_engine_player_area.moc"
