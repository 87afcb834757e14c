/*
 * Plays short test items through the engine and judges the result by what the sound server
 * receives, not only by what the decoder reports. A recorder on the sink captures the samples,
 * which are then measured for audible length, pitch and loudness, while pactl tells how the server
 * sees the stream. Settings and gain are put in place before Play, and an item's end is recognised
 * by the position -2. Tests that play several items on one engine stop and clear it in between, so
 * that the waits and checks see only the new run.
 */
#include "test_engine_harness.h"

// What the audio pipeline does to the sound that reaches the sound server:
// tempo, volume, channel count, sample rate, and a failing output.
class TestEngineAudio : public QObject {
    Q_OBJECT

    // Plays an item to its end while recording the sink; the left channel.
    static QVector<double> PlayToEnd(EngineHarness& engine, const QString& name, int width = 640)
    {
        // The recorder starts before the item, so the beginning of the sound is captured too. The
        // wait sits in a lambda because the QTRY macros leave their function with a plain return,
        // which a function with a result cannot contain. A timeout therefore ends just the lambda:
        // the failure is noted, and the recording is still stopped and returned.
        SinkRecorder recorder;
        recorder.Start();
        engine.Play(engine.Install(name), width);
        [&] { QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(40000)); }();
        QTest::qWait(400);  // the device's own buffer plays out
        return recorder.Stop();
    }

    // The sample format of the first stream playing on the server,
    // such as "s16le 1ch 48000Hz".
    static QString SinkInputFormat()
    {
        // The stream is listed only while it exists, so callers ask in the middle of a play. The
        // \w* takes in the rest of the word "Specification", and the dot stops at the line end,
        // leaving just the format. With no stream on the server the result is an empty string,
        // which fails the callers' checks.
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
        pactl.waitForFinished(5000);
        const QString text = QString::fromUtf8(pactl.readAllStandardOutput());
        const QRegularExpression line(QStringLiteral("Sample Spec\\w*: (.*)"));
        const QRegularExpressionMatch match = line.match(text);
        return match.hasMatch() ? match.captured(1).trimmed() : QString();
    }

private slots:
    void doubleRateHalvesTheDurationAndKeepsThePitch()
    {
        // The item lasts 10 s, so at rate 2 about 5 s should be heard, and the window of 4.2 to
        // 5.8 leaves room for device delays. Speeding up by merely dropping or squeezing samples
        // would lift the 440 Hz tone to 880, far outside the 15 Hz allowed.
        EngineHarness engine;
        engine.decoder->Rate(2.0);
        const QVector<double> sound = PlayToEnd(engine, QStringLiteral("av.mave"), 1280);
        const double seconds = SoundMeasure::AudibleSeconds(sound);
        QVERIFY2(seconds > 4.2 && seconds < 5.8, qPrintable(QString::number(seconds)));
        const double frequency = SoundMeasure::Frequency(sound);
        QVERIFY2(qAbs(frequency - 440) < 15, qPrintable(QString::number(frequency)));
        // Every second picture is left out: at most half of the 250 are
        // shown, and after the first one each shown picture skips one.
        QVERIFY2(engine.codesAtEnd <= 126 && engine.codesAtEnd > 10, qPrintable(QString::number(engine.codesAtEnd)));
        // Half of 250 is 125, and the first picture may come on top, hence the limit of 126. The
        // loop starts at 2, so the step from the first picture to the second is exempt: codes 0,
        // 1, 3, 5 pass, while 0, 2, 3 fail.
        const QVector<int> shown = engine.codes.mid(0, engine.codesAtEnd);
        for (int i = 2; i < shown.size(); ++i)
            QVERIFY2(shown[i] - shown[i - 1] >= 2, qPrintable(CodeList(shown)));
        QVERIFY(engine.errors.isEmpty());
    }

    void rateChangesWhilePlaying()
    {
        EngineHarness engine;
        SinkRecorder recorder;
        recorder.Start();
        engine.Play(engine.Install(QStringLiteral("av.mave")));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        // Two changes in direct succession: the second has to win. One second at 1x and nine at 4x
        // give 1 + 9 / 4 = 3.25 s, within the window below. Staying at 1.5 would give 1 + 9 / 1.5
        // = 7 s and fail.
        engine.decoder->Rate(1.5);
        engine.decoder->Rate(4.0);
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(40000));
        QTest::qWait(400);
        const double seconds = SoundMeasure::AudibleSeconds(recorder.Stop());
        // About one second at 1x, then the other nine at 4x.
        QVERIFY2(seconds > 2.2 && seconds < 5.0, qPrintable(QString::number(seconds)));
        QVERIFY(engine.errors.isEmpty());
    }

    void gainScalesTheVolume()
    {
        EngineHarness engine;
        engine.decoder->Gain(0);
        const QVector<double> silent = PlayToEnd(engine, QStringLiteral("stereo48.mave"));
        // PlayToEnd waits for exactly one -2, so the marker of the previous run has to be gone
        // before the next one begins.
        engine.decoder->Stop(false);
        engine.Clear();
        engine.decoder->Gain(0.5);
        const QVector<double> half = PlayToEnd(engine, QStringLiteral("stereo48.mave"));
        engine.decoder->Stop(false);
        engine.Clear();
        engine.decoder->Gain(1);
        const QVector<double> full = PlayToEnd(engine, QStringLiteral("stereo48.mave"));
        QVERIFY(engine.errors.isEmpty());

        QCOMPARE(SoundMeasure::AudibleSeconds(silent, 0.001), 0.0);
        const double halfLoudness = SoundMeasure::Loudness(half);
        const double fullLoudness = SoundMeasure::Loudness(full);
        // The quieter run is the divisor below, so it must first be shown to hold real sound. Gain
        // 1 against 0.5 should then give a ratio near 2.
        QVERIFY2(halfLoudness > 0.01, qPrintable(QString::number(halfLoudness)));
        const double ratio = fullLoudness / halfLoudness;
        QVERIFY2(ratio > 1.7 && ratio < 2.3, qPrintable(QString::number(ratio)));
    }

    void amplifyDoublesTheVolumeFactor()
    {
        EngineHarness engine;
        // Starting from half volume leaves room for the doubling: 0.5 times 2 is 1, so the louder
        // run is not pushed past full scale, where clipping would spoil the ratio. The setting is
        // changed between two plays of the same decoder, which has to pick it up for the second.
        engine.decoder->Gain(0.5);
        const double plain = SoundMeasure::Loudness(PlayToEnd(engine, QStringLiteral("stereo48.mave")));
        engine.decoder->Stop(false);
        engine.Clear();
        engine.config->amplify = 1;
        const double amplified = SoundMeasure::Loudness(PlayToEnd(engine, QStringLiteral("stereo48.mave")));
        const double ratio = amplified / plain;
        QVERIFY2(ratio > 1.7 && ratio < 2.3, qPrintable(QString::number(ratio)));
    }

    void monoSettingOpensOneChannel()
    {
        EngineHarness engine;
        engine.config->mono = 1;
        SinkRecorder recorder;
        recorder.Start();
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        // The item has two channels of its own, as nextItemOpensItsOwnOutput shows, so one channel
        // here comes from the setting. The decoder's format and the server's view are both
        // checked, and both before the end, while the stream is still open. The tone must also
        // survive the mixing down.
        QCOMPARE(engine.decoder->OutputFormat().channelCount(), 1);
        QVERIFY2(SinkInputFormat().contains(QLatin1String(" 1ch ")), qPrintable(SinkInputFormat()));
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(20000));
        const QVector<double> sound = recorder.Stop();
        QVERIFY(qAbs(SoundMeasure::Frequency(sound) - 440) < 15);
        QVERIFY(engine.errors.isEmpty());
    }

    // An item stopped while it plays and the next one started at once: the
    // next run opens the output with its own format once the previous run
    // has ended, and plays.
    void nextItemOpensItsOwnOutput()
    {
        EngineHarness engine;
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QCOMPARE(engine.decoder->OutputFormat().channelCount(), 2);
        engine.decoder->Stop(false);
        engine.Clear();
        // There is no wait between the stop and this play. SinkInputFormat reads the first stream
        // listed, so a two-channel stream of the stopped item still listed ahead of the new one
        // would fail the check below.
        engine.Play(engine.Install(QStringLiteral("mono44.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QCOMPARE(engine.decoder->OutputFormat().channelCount(), 1);
        QVERIFY2(SinkInputFormat().contains(QLatin1String(" 1ch ")), qPrintable(SinkInputFormat()));
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(20000));
        QVERIFY(engine.errors.isEmpty());
    }

    void sampleRateSettingResamples()
    {
        EngineHarness engine;
        engine.config->sampleRate = 48000;
        SinkRecorder recorder;
        recorder.Start();
        engine.Play(engine.Install(QStringLiteral("mono44.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QCOMPARE(engine.decoder->OutputFormat().sampleRate(), 48000);
        QCOMPARE(engine.decoder->OutputFormat().channelCount(), 1);  // the stream's own count
        QVERIFY2(SinkInputFormat().contains(QLatin1String("48000Hz")), qPrintable(SinkInputFormat()));
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(20000));
        const QVector<double> sound = recorder.Stop();
        // The pitch tells resampling from relabelling: 44100 Hz samples simply played at 48000 Hz
        // would turn 440 Hz into about 479, outside the 15 Hz allowed.
        QVERIFY(qAbs(SoundMeasure::Frequency(sound) - 440) < 15);
        QVERIFY(engine.errors.isEmpty());
    }

    void sampleTypeSettingChoosesTheFormat()
    {
        EngineHarness engine;
        engine.config->sampleType = QStringLiteral("Float");
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        const QAudioFormat format = engine.decoder->OutputFormat();
        QCOMPARE(format.sampleType(), QAudioFormat::Float);
        QCOMPARE(format.sampleSize(), 32);
        // The server's name for the format goes on with the byte order, as in "float32le", so just
        // the beginning is compared.
        QVERIFY2(SinkInputFormat().startsWith(QLatin1String("float32")), qPrintable(SinkInputFormat()));
        QVERIFY(engine.errors.isEmpty());
    }

    void namedDeviceIsChosen()
    {
        // A null sink gives the server a second output without any hardware. load-module prints
        // the number of the new module, which is kept because unloading at the end needs it.
        QProcess load;
        load.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                             QStringLiteral("sink_name=marendo_other")});
        QVERIFY(load.waitForFinished(5000));
        const QString module = QString::fromUtf8(load.readAllStandardOutput()).trimmed();
        QVERIFY(!module.isEmpty());
        EngineHarness engine;
        engine.config->audioDevice = QStringLiteral("marendo_other");
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QProcess list;
        list.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs"), QStringLiteral("short")});
        list.waitForFinished(5000);
        const QString inputs = QString::fromUtf8(list.readAllStandardOutput());
        QProcess sinks;
        sinks.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sinks"), QStringLiteral("short")});
        sinks.waitForFinished(5000);
        const QString sinkList = QString::fromUtf8(sinks.readAllStandardOutput());
        // The short lists have one row per entry, so ^ must match at each line start. The first
        // column of the sink's row is the number by which the stream list refers to it. The \s
        // after that number in the second pattern keeps sink 1 from matching a stream on sink 12.
        const QRegularExpression other(QStringLiteral("^(\\d+)\\s+marendo_other"), QRegularExpression::MultilineOption);
        const QString index = other.match(sinkList).captured(1);
        QVERIFY(!index.isEmpty());
        // "<input> <sink> <client> ...": the item's stream plays on the named sink.
        const QRegularExpression onOther(QStringLiteral("^\\d+\\s+") + index + QStringLiteral("\\s"),
                                         QRegularExpression::MultilineOption);
        QVERIFY2(onOther.match(inputs).hasMatch(), qPrintable(inputs));
        QVERIFY(engine.errors.isEmpty());
        // The decoder thread is ended first, so its stream no longer uses the sink when the module
        // is unloaded.
        engine.decoder->Stop(true);
        QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), module});
    }

    void outputThatCannotOpenFailsOnceWithKind4()
    {
        EngineHarness engine;
        engine.config->sampleRate = 1000000;  // beyond what the sound server accepts
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_COMPARE_WITH_TIMEOUT(engine.errors.size(), 1, Patience(20000));
        QCOMPARE(engine.errors[0].kind, 4);
        QCOMPARE(engine.errors[0].code, int(QAudio::OpenError));
        // The wait above returns at the first error. This further second gives a repeated report
        // time to arrive, and PendingPlays then has to reach 0, so the failed play is over before
        // the setting changes for the next one.
        QTest::qWait(1000);
        QCOMPARE(engine.errors.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(engine.decoder->PendingPlays(), 0, Patience(10000));

        // The next item plays.
        engine.config->sampleRate = 0;
        engine.Clear();
        engine.Play(engine.Install(QStringLiteral("stereo48.mave")), 640);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= 1, Patience(20000));
        QVERIFY(engine.errors.isEmpty());
    }
};

// The guiless main runs the private slots in the order they are declared, under a QCoreApplication
// that needs no display. The moc include below is required because the Q_OBJECT class is defined
// in a .cpp file.
QTEST_GUILESS_MAIN(TestEngineAudio)
#include "test_engine_audio.moc"
