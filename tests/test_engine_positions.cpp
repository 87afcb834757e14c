#include "support/SinkTimeline.h"
#include "test_engine_harness.h"

#include <mutex>

// The seconds the engine reports are the seconds being heard: checked against
// a recording of the null sink, with items whose tone tells the second
// (400 Hz in second 0, 500 Hz in second 1, ...).
class TestEnginePositions : public QObject {
    Q_OBJECT

    struct Report {
        int second;
        bool afterSeek;
        qint64 ns;  // when it was made, on the test's wall clock
    };

    // Every position report of the decoder, taken where it is made (not when
    // it reaches the test's thread).
    class Reports {
    public:
        Reports(Decoder* decoder, const QElapsedTimer& wall)
        {
            QObject::connect(decoder, &Decoder::Playing, decoder, [this, &wall](int second, bool afterSeek, quint64) {
                const std::lock_guard<std::mutex> locker(lock);
                list.append({second, afterSeek, wall.nsecsElapsed()});
            }, Qt::DirectConnection);
        }
        QVector<Report> Get() const
        {
            const std::lock_guard<std::mutex> locker(lock);
            return list;
        }

    private:
        mutable std::mutex lock;
        QVector<Report> list;
    };

    // Time after a report at which its second must be what is heard, and
    // before it at which the second before must still be heard: the slack
    // of the sound server's steps and of the recorder.
    static constexpr qint64 SlackNs = 150'000'000;
    static constexpr int Seconds = 10;  // steps with tones 400 Hz ... 1300 Hz

    // The second whose tone the recording holds around wall time ns; -1 for silence.
    static int HeardAt(const SinkTimeline& timeline, qint64 ns)
    {
        constexpr qint64 window = SinkTimeline::Rate / 25;  // 40 ms
        const qint64 from = timeline.SampleAt(ns) - window / 2;
        const std::vector<double>& samples = timeline.Samples();
        if (from < 0 || from + window > qint64(samples.size()))
            return -1;
        const QVector<double> part(samples.begin() + from, samples.begin() + from + window);
        if (SoundMeasure::Rms(part, 0, window) < 0.01)
            return -1;
        int best = -1;
        double bestShare = 0;
        for (int second = 0; second < Seconds; ++second) {
            const double share = ToneShare(part, 400 + 100 * second);
            if (share > bestShare) {
                bestShare = share;
                best = second;
            }
        }
        return best;
    }

    static double ToneShare(const QVector<double>& samples, double frequency)
    {
        const double w = 2 * M_PI * frequency / SinkTimeline::Rate;
        double s1 = 0, s2 = 0;
        for (double sample : samples) {
            const double s = sample + 2 * std::cos(w) * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    }

    static QString Describe(const QVector<Report>& reports, const SinkTimeline& timeline)
    {
        QStringList parts;
        for (const Report& report : reports)
            parts.append(QStringLiteral("%1%2 (heard %3 before, %4 after)")
                             .arg(report.second)
                             .arg(report.afterSeek ? QStringLiteral(" after seek") : QString())
                             .arg(HeardAt(timeline, report.ns - SlackNs))
                             .arg(HeardAt(timeline, report.ns + SlackNs)));
        return parts.join(QStringLiteral("; "));
    }

    // Each report from index from on, up to the end of the media, names the
    // second heard right after it was made; a report that follows the one
    // before it by one second also comes no later than the step in the
    // sound. The first second of a play is told with its first picture,
    // before any sound, and so is the target of a seek in an item with
    // pictures: those are not checked. After the end the item goes back to
    // its start, paused, where nothing is heard.
    static void CheckHeard(const QVector<Report>& reports, const SinkTimeline& timeline, int from, bool pictures)
    {
        const QString all = Describe(reports, timeline);
        int checked = 0;
        for (int i = from; i < reports.size(); ++i) {
            const Report& report = reports[i];
            if (report.second == -2)
                break;
            if (report.second < 0 || (i > 0 && reports[i - 1].second == -1) || (pictures && report.afterSeek))
                continue;
            QVERIFY2(HeardAt(timeline, report.ns + SlackNs) == report.second, qPrintable(all));
            const bool next = i > 0 && !report.afterSeek && reports[i - 1].second == report.second - 1;
            if (next)
                QVERIFY2(HeardAt(timeline, report.ns - SlackNs) == report.second - 1, qPrintable(all));
            ++checked;
        }
        QVERIFY2(checked >= 2, qPrintable(all));
    }

    // A play of one item while the sink is recorded, every report kept.
    struct Recorded {
        explicit Recorded(const QString& name)
        {
            engine.Play(engine.Install(name), 640);
        }
        bool Pictures() const { return !engine.started.isEmpty() && engine.started[0].width() > 0; }

        QElapsedTimer wall = Started();
        SinkTimeline timeline{wall};
        EngineHarness engine;
        Reports reports{engine.decoder.get(), wall};

    private:
        static QElapsedTimer Started()
        {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }
    };

    static int FirstAfterSeek(const QVector<Report>& reports)
    {
        for (int i = 0; i < reports.size(); ++i) {
            if (reports[i].afterSeek)
                return i;
        }
        return -1;
    }

private slots:
    void playReportsTheSecondsHeard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("sound only") << QStringLiteral("stepsaudio.mave");
        QTest::newRow("with pictures") << QStringLiteral("steps.mave");
    }

    void playReportsTheSecondsHeard()
    {
        QFETCH(QString, name);
        Recorded play(name);
        QVERIFY(play.timeline.Started());
        QTRY_COMPARE_WITH_TIMEOUT(play.engine.Count(-2), 1, Patience(30000));
        QTest::qWait(400);  // the last sound reaches the recording
        const QVector<Report> got = play.reports.Get();
        QVERIFY(play.engine.errors.isEmpty());
        QVERIFY(!got.isEmpty());
        QCOMPARE(got.first().second, -1);
        QCOMPARE(got[1].second, 0);
        CheckHeard(got, play.timeline, 0, play.Pictures());
    }

    void seekReportsTheTargetFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("from");  // the second reported before seeking
        QTest::addColumn<int>("target");
        QTest::newRow("sound only, ahead") << QStringLiteral("stepsaudio.mave") << 1 << 6;
        QTest::newRow("sound only, back") << QStringLiteral("stepsaudio.mave") << 6 << 2;
        QTest::newRow("sound only, back less than a second") << QStringLiteral("stepsaudio.mave") << 2 << 2;
        QTest::newRow("with pictures, back less than a second") << QStringLiteral("steps.mave") << 2 << 2;
        QTest::newRow("with pictures, ahead") << QStringLiteral("steps.mave") << 1 << 3;
    }

    // After a seek the first second reported is the one asked for, once it
    // is heard, and the seconds go on from there as they are heard.
    void seekReportsTheTargetFirst()
    {
        QFETCH(QString, name);
        QFETCH(int, from);
        QFETCH(int, target);
        Recorded play(name);
        QVERIFY(play.timeline.Started());
        EngineHarness& engine = play.engine;
        const SinkTimeline& timeline = play.timeline;
        QTRY_VERIFY_WITH_TIMEOUT(engine.Position() >= from, Patience(20000));
        QTest::qWait(400);  // well into that second
        engine.decoder->Seek(target, 0);
        QTRY_COMPARE_WITH_TIMEOUT(engine.Count(-2), 1, Patience(30000));
        QTest::qWait(400);
        const QVector<Report> got = play.reports.Get();
        QVERIFY(engine.errors.isEmpty());
        const int first = FirstAfterSeek(got);
        QVERIFY2(first >= 0, qPrintable(Describe(got, timeline)));
        QVERIFY2(got[first].second == target, qPrintable(Describe(got, timeline)));
        for (int i = first + 1; i < got.size() && got[i].second >= 0; ++i)
            QVERIFY2(got[i].second == got[i - 1].second + 1, qPrintable(Describe(got, timeline)));
        CheckHeard(got, timeline, first, play.Pictures());
    }
};

QTEST_GUILESS_MAIN(TestEnginePositions)
#include "test_engine_positions.moc"
