#include "playback/AudioClock.h"
#include "playback/AudioHold.h"

#include <QtTest>
#include <cmath>

extern "C" {
#include <libavutil/frame.h>
}

// The clock that pictures are shown by, and the hold that puts pictures
// ahead of their sound: plain arithmetic, checked without a device.
class TestAudioTiming : public QObject {
    Q_OBJECT

    static constexpr double Bps = 1000;  // bytes per second of the made-up output
    static constexpr qint64 Ms = 1'000'000;

    static AVFrame* Frame()
    {
        AVFrame* frame = av_frame_alloc();
        Q_CHECK_PTR(frame);
        return frame;
    }

    // The media times of every frame the hold lets go now (the frames are freed).
    static QVector<double> Released(AudioHold& hold)
    {
        QVector<double> times;
        AudioHold::Frame next;
        while (hold.Next(next)) {
            times.append(next.seconds);
            av_frame_free(&next.frame);
        }
        return times;
    }

private slots:
    void clockRunsBetweenTheOutputsSteps()
    {
        AudioClock clock;
        clock.Restart(0);
        clock.Mark(0, 10.0);  // 1000 bytes from 10 s on
        clock.Mark(1000, 11.0);
        // Nothing is heard before the output starts playing.
        QVERIFY(std::isnan(clock.Sample(0, 1000, 0, 1, Bps)));
        QVERIFY(std::isnan(clock.Sample(0, 1000, 40 * Ms, 1, Bps)));
        // The output took 100 bytes at once: 10.1 s, then the wall clock runs on.
        QCOMPARE(clock.Sample(100, 1000, 50 * Ms, 1, Bps), 10.1);
        QCOMPARE(clock.Sample(100, 1000, 80 * Ms, 1, Bps), 10.13);
        // A step that lags behind the wall clock never takes the clock back:
        // it waits until the step catches up.
        QCOMPARE(clock.Sample(120, 1000, 90 * Ms, 1, Bps), 10.13);
        QCOMPARE(clock.Sample(120, 1000, 100 * Ms, 1, Bps), 10.13);
        QCOMPARE(clock.Sample(120, 1000, 120 * Ms, 1, Bps), 10.15);
    }

    void clockStopsAtTheLastByteHandedOver()
    {
        AudioClock clock;
        clock.Restart(0);
        clock.Mark(0, 2.0);
        QCOMPARE(clock.Sample(100, 200, 0, 1, Bps), 2.1);
        // The output starves: the clock waits at the end of what it was given.
        QCOMPARE(clock.Sample(100, 200, 500 * Ms, 1, Bps), 2.2);
        // ...unless the sound has ended and pictures remain.
        QCOMPARE(clock.Sample(100, 200, 500 * Ms, 1, Bps, true), 2.6);
    }

    void clockFollowsTheRateOfEachBlock()
    {
        AudioClock clock;
        clock.Restart(0);
        clock.Mark(0, 0.0);
        clock.Mark(1000, 2.0);  // the first block was played at twice the speed
        QCOMPARE(clock.Sample(500, 2000, 0, 1, Bps), 1.0);
        // Past the last mark the current rate counts.
        QCOMPARE(clock.Sample(1500, 2000, 1 * Ms, 1.5, Bps), 2.75);
    }

    void clockIsUnknownUntilTheSoundAfterASeekPlays()
    {
        AudioClock clock;
        clock.Restart(0);
        clock.Mark(0, 5.0);
        QCOMPARE(clock.Sample(100, 1000, 0, 1, Bps), 5.1);
        // A seek: 1000 bytes from before it are still in the output.
        clock.Restart(1000);
        clock.Mark(1000, 30.0);
        QVERIFY(std::isnan(clock.Sample(400, 1500, 10 * Ms, 1, Bps)));
        QCOMPARE(clock.Sample(1200, 1500, 20 * Ms, 1, Bps), 30.2);
        // A backward seek starts the clock anew below where it was.
        clock.Restart(1500);
        clock.Mark(1500, 1.0);
        QCOMPARE(clock.Sample(1600, 2000, 30 * Ms, 1, Bps), 1.1);
    }

    void holdLetsSoundGoOnceThePicturesReachIt()
    {
        AudioHold hold;
        hold.Reset(true, 0, AudioHold::Lead::PictureFirst, 1);
        hold.Add(Frame(), 0.00);
        hold.Add(Frame(), 0.02);
        hold.Add(Frame(), 0.04);
        QVERIFY(Released(hold).isEmpty());
        hold.PicturesReached(0.02, 1);
        QCOMPARE(Released(hold), (QVector<double>{0.00, 0.02}));
        hold.PicturesReached(std::nan(""), 1);  // a picture without a time changes nothing
        QVERIFY(Released(hold).isEmpty());
        hold.PicturesReached(1.0, 1);
        QCOMPARE(Released(hold), (QVector<double>{0.04}));
    }

    void holdIsBoundedAndCanBeOpened()
    {
        AudioHold hold;
        hold.Reset(true, 0, AudioHold::Lead::PictureFirst, 1);
        hold.PicturesReached(-1.0, 1);
        // No picture comes: sound more than half a second behind the newest goes regardless.
        for (int i = 0; i <= 8; ++i)
            hold.Add(Frame(), i * 0.125);
        QCOMPARE(Released(hold), (QVector<double>{0, 0.125, 0.25, 0.375}));
        // At the end of the media everything held goes, and what comes later is held again.
        hold.LetGo();
        QCOMPARE(Released(hold), (QVector<double>{0.5, 0.625, 0.75, 0.875, 1.0}));
        hold.Add(Frame(), 0.7);
        QVERIFY(Released(hold).isEmpty());
        // Without pictures nothing is held.
        hold.Reset(false, 0, AudioHold::Lead::PictureFirst, 1);
        hold.Add(Frame(), 3.0);
        QCOMPARE(Released(hold), (QVector<double>{3.0}));
    }

    // The output's buffer's worth of sound goes with the first picture, so
    // that the output can start; after it the pictures lead again.
    void holdLetsTheStartLeadGoWithTheFirstPicture()
    {
        AudioHold hold;
        hold.Reset(true, 0.1, AudioHold::Lead::PictureFirst, 1);
        for (int i = 0; i < 10; ++i)
            hold.Add(Frame(), 2.0 + i * 0.04);
        QVERIFY(Released(hold).isEmpty());  // nothing before the first picture
        hold.PicturesReached(2.0, 1);
        QCOMPARE(Released(hold), (QVector<double>{2.0, 2.04, 2.08}));
        hold.PicturesReached(2.04, 1);
        QVERIFY(Released(hold).isEmpty());
        hold.PicturesReached(2.2, 1);
        QCOMPARE(Released(hold), (QVector<double>{2.12, 2.16, 2.2}));
        // A seek: the lead counts from its first picture.
        hold.Reset(true, 0.1, AudioHold::Lead::PictureFirst, 1);
        hold.Add(Frame(), 7.0);
        hold.Add(Frame(), 7.2);
        hold.PicturesReached(7.0, 1);
        QCOMPARE(Released(hold), (QVector<double>{7.0}));
    }

    // At the start of an item the output's buffer's worth of sound goes
    // before any picture exists; the sound after it waits for the pictures.
    void holdLetsTheStartLeadGoBeforeThePictures()
    {
        AudioHold hold;
        hold.Reset(true, 0.25, AudioHold::Lead::SoundFirst, 4);
        for (int i = 0; i < 6; ++i)
            hold.Add(Frame(), i * 0.125);
        QCOMPARE(Released(hold), (QVector<double>{0, 0.125, 0.25}));
        hold.PicturesReached(0.5, 4);
        QCOMPARE(Released(hold), (QVector<double>{0.375, 0.5}));
        hold.PicturesReached(1.0, 3);  // a picture of the turn before
        QVERIFY(Released(hold).isEmpty());
        hold.Free();
    }

    // After a seek nothing goes before its first picture, which the sound
    // read meanwhile may lag well behind; pictures of the turn before the
    // seek do not count.
    void holdWaitsForTheFirstPictureAfterASeek()
    {
        AudioHold hold;
        hold.Reset(true, 0.1, AudioHold::Lead::PictureFirst, 9);
        for (int i = 0; i <= 16; ++i)
            hold.Add(Frame(), 30 + i * 0.125);
        QVERIFY(Released(hold).isEmpty());
        hold.PicturesReached(40.0, 8);
        QVERIFY(Released(hold).isEmpty());
        // The picture comes: its lead goes, and what lies more than the
        // bound behind the newest sound.
        hold.PicturesReached(30.0, 9);
        const QVector<double> released = Released(hold);
        QCOMPARE(released.size(), 12);
        QCOMPARE(released.front(), 30.0);
        QCOMPARE(released.back(), 31.375);
        hold.Free();
    }
};

QTEST_GUILESS_MAIN(TestAudioTiming)
#include "test_audio_timing.moc"
