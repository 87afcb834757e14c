// Dragging the seek handle over real items in the real window, with the real
// decoder, fetcher and course server: the picture follows the handle, play
// resumes at the second let go, the handle stops at the end of what is
// downloaded, and sound alone seeks only when let go.
#include "app/Win.h"
#include "app/config/Config.h"
#include "controls/WFoot.h"
#include "controls/WMain.h"
#include "controls/WSlider.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "support/TestMedia.h"
#include "support/WinFixture.h"

#include <QtTest>
#include <memory>

namespace {
int Patience(int ms)
{
    const double factor = qEnvironmentVariable("MARENDO_TEST_PATIENCE").toDouble();
    return int(ms * (factor > 0 ? factor : 1.0));
}

void Send(QWidget* widget, QEvent::Type type, int x, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPoint at(x, widget->height() / 2);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The first pixel at which a click jumps to second.
int PixelOf(const WSlider* slider, int second)
{
    for (int x = 0; x < slider->width(); ++x) {
        if (slider->ValueAt(x) >= second)
            return x;
    }
    return slider->width() - 1;
}

QString FileOf(const char* media)
{
    return MediaFile::FileName(TestMedia::Item(media).id, false);
}
}  // namespace

class TestEngineScrub : public QObject {
    Q_OBJECT

    struct Report {
        int second;
        bool afterSeek;
    };

    std::unique_ptr<WinFixture> fixture;
    QVector<Report> reports;

    static WSlider* Slider(Win& win) { return win.Main()->Foot()->Seek(); }

    void Listen(Win& win)
    {
        connect(win.Engine(), &Decoder::Playing, this, [this](int second, bool afterSeek) {
            if (second >= 0)
                reports.append({second, afterSeek});
        });
    }

    // The second of the last report made after a seek; −1 when none was.
    int LastLanding() const
    {
        for (int i = reports.size() - 1; i >= 0; --i) {
            if (reports[i].afterSeek)
                return reports[i].second;
        }
        return -1;
    }

    QString Reports() const
    {
        QStringList parts;
        for (const Report& report : reports)
            parts.append(QString::number(report.second) + (report.afterSeek ? QStringLiteral("*") : QString()));
        return parts.join(QLatin1Char(' '));
    }

    // Plays item row and waits until it has played a second.
    void Start(Win& win, int row)
    {
        QVERIFY(WinFixture::Open(win));
        Listen(win);
        win.Activate(WinFixture::Row(win, row));
        QTRY_VERIFY_WITH_TIMEOUT(win.IsPlaying() && Slider(win)->value() >= 1, Patience(30000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(TestMedia::Path("long.mave")), "build the testmedia target");
        fixture = std::make_unique<WinFixture>();
    }

    void cleanupTestCase() { fixture.reset(); }

    void init()
    {
        fixture->Reset();
        reports.clear();
        Config::Get().cache = 1;
        fixture->Publish({WinFixture::Media("long.mave", "Lecture"), WinFixture::Media("big.mave", "Big"),
                          WinFixture::Media("stepsaudio.mave", "Talk", true)});
        for (const char* media : {"long.mave", "big.mave", "stepsaudio.mave"})
            QVERIFY(fixture->Server().AddMediaFile(WinFixture::Lid(), WinFixture::Cid(), FileOf(media),
                                                   TestMedia::Path(media)));
    }

    void cleanup() { SideFixture::CloseDialogs(); }

    // Key frames every second: each quick seek on the way shows the picture
    // of the second under the handle. Let go, the next position is that
    // second, and the item plays on from it, or stays paused there.
    void picturesFollowTheHandle_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("playing") << false;
        QTest::newRow("paused") << true;
    }

    void picturesFollowTheHandle()
    {
        QFETCH(bool, paused);
        Win win;
        Start(win, 0);
        WSlider* slider = Slider(win);
        QTRY_COMPARE_WITH_TIMEOUT(slider->AvailableFraction(), 1.0, Patience(30000));
        if (paused)
            win.Play(0);
        Send(slider, QEvent::MouseButtonPress, PixelOf(slider, 5));
        QTRY_COMPARE_WITH_TIMEOUT(LastLanding(), 5, Patience(10000));
        for (int second : {12, 20, 33, 41}) {
            Send(slider, QEvent::MouseMove, PixelOf(slider, second));
            QCOMPARE(slider->sliderPosition(), second);
            QTRY_VERIFY2_WITH_TIMEOUT(LastLanding() == second, qPrintable(Reports()), Patience(10000));
        }
        QVERIFY(slider->isSliderDown());
        Send(slider, QEvent::MouseMove, PixelOf(slider, 47));
        Send(slider, QEvent::MouseButtonRelease, PixelOf(slider, 47), Qt::NoButton);
        QTRY_VERIFY2_WITH_TIMEOUT(LastLanding() == 47, qPrintable(Reports()), Patience(10000));
        if (paused) {
            QTest::qWait(1500);
            QVERIFY(!win.IsPlaying());
            QCOMPARE(reports.last().second, 47);
            QCOMPARE(slider->value(), 47);
        } else {
            QTRY_VERIFY2_WITH_TIMEOUT(reports.last().second >= 49, qPrintable(Reports()), Patience(10000));
            // From the landing on, one second after the other.
            int landing = reports.size() - 1;
            while (!reports[landing].afterSeek)
                --landing;
            for (int i = landing + 1; i < reports.size(); ++i)
                QCOMPARE(reports[i].second, reports[i - 1].second + 1);
        }
        win.StopItem(false, false);
    }

    // The item arrives slowly: dragged to the far end, the handle stops at
    // the end of the downloaded part, and so do the pictures and the play.
    void neverPastTheDownloadedPart()
    {
        QVERIFY(fixture->Server().SetRule({{"path", "*" + FileOf("big.mave")}, {"rate", 1500000}}));
        Win win;
        Start(win, 1);
        WSlider* slider = Slider(win);
        QVERIFY2(slider->AvailableFraction() < 1.0, "the file was whole already");
        Send(slider, QEvent::MouseButtonPress, PixelOf(slider, 0));
        Send(slider, QEvent::MouseMove, slider->width() - 1);
        const int stop = slider->sliderPosition();
        QVERIFY2(stop < slider->maximum(), qPrintable(QString::number(stop)));
        QVERIFY(stop <= qRound(slider->AvailableFraction() * slider->maximum()));
        Send(slider, QEvent::MouseButtonRelease, slider->width() - 1, Qt::NoButton);
        QTRY_VERIFY2_WITH_TIMEOUT(LastLanding() == slider->value(), qPrintable(Reports()), Patience(10000));
        QVERIFY(slider->value() <= stop);
        win.StopItem(false, false);
    }

    // Sound has nothing to show on the way: one seek, when let go.
    void soundSeeksOnRelease()
    {
        Win win;
        Start(win, 2);
        WSlider* slider = Slider(win);
        QTRY_COMPARE_WITH_TIMEOUT(slider->AvailableFraction(), 1.0, Patience(30000));
        Send(slider, QEvent::MouseButtonPress, PixelOf(slider, 2));
        QTRY_COMPARE_WITH_TIMEOUT(LastLanding(), 2, Patience(10000));
        const int landings = int(std::count_if(reports.begin(), reports.end(), [](const Report& r) { return r.afterSeek; }));
        for (int second : {4, 6, 8}) {
            Send(slider, QEvent::MouseMove, PixelOf(slider, second));
            QTest::qWait(300);
        }
        QCOMPARE(int(std::count_if(reports.begin(), reports.end(), [](const Report& r) { return r.afterSeek; })),
                 landings);
        Send(slider, QEvent::MouseButtonRelease, PixelOf(slider, 8), Qt::NoButton);
        QTRY_VERIFY2_WITH_TIMEOUT(LastLanding() == 8, qPrintable(Reports()), Patience(10000));
        win.StopItem(false, false);
    }
};

QTEST_MAIN(TestEngineScrub)
#include "test_engine_scrub.moc"
