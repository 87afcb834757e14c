/*
 * Checks the exam logic in two groups: pure functions for scores, waits, texts, the result record
 * and option placement, mostly driven by data rows, and the stores that keep retake moments and
 * open attempts in the database. The pure tests depend on nothing but their arguments. The store
 * tests share one database opened in initTestCase, and Qt Test runs the slots in the order they
 * are declared, so rows written by one are still there for the next. A wait links both groups:
 * ExamStore keeps a moment with its imposed seconds, the same two values RetakeLeft works from.
 */
#include "exam/ExamRecord.h"
#include "exam/ExamRules.h"
#include "exam/ExamTexts.h"
#include "exam/OptionGrid.h"
#include "library/ExamInfo.h"
#include "library/JsonRead.h"
#include "store/Database.h"
#include "store/ExamStore.h"
#include "store/MetaKeys.h"
#include "store/PictureStore.h"
#include "support/TestEnv.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QtTest>

// The exam flow's numbers, texts and records, without widgets.
class TestExamRules : public QObject {
    Q_OBJECT

    TestEnv env;

private slots:
    // The two store tests at the end need the database; it is opened once and not emptied between
    // slots.
    void initTestCase() { QVERIFY(OpenDatabase()); }

    // The pass mark is compared with the rounded percentage, not the exact share: 2 of 3 is 66.67,
    // becomes 67 and passes a mark of 67.
    void scoring_data()
    {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("passed");
        QTest::newRow("2 of 3, mark 67") << 2 << 3 << 67 << 67 << true;
        QTest::newRow("2 of 3, mark 70") << 2 << 3 << 70 << 67 << false;
        QTest::newRow("1 of 3 rounds down") << 1 << 3 << 33 << 33 << true;
        // 1 of 8 is 12.5 percent, so a half goes up to 13; likewise 1 of 200 is 0.5 and becomes 1.
        QTest::newRow("half rounds up") << 1 << 8 << 13 << 13 << true;
        QTest::newRow("half of a percent") << 1 << 200 << 1 << 1 << true;
        QTest::newRow("none right") << 0 << 5 << 1 << 0 << false;
        QTest::newRow("none right, no mark") << 0 << 5 << 0 << 0 << true;
        QTest::newRow("all right") << 4 << 4 << 100 << 100 << true;
        // A count of zero must give 0 percent instead of dividing by zero, and 0 then meets a mark
        // of 0.
        QTest::newRow("no questions") << 0 << 0 << 0 << 0 << true;
    }

    void scoring()
    {
        QFETCH(int, correct);
        QFETCH(int, count);
        QFETCH(int, mark);
        QFETCH(int, percent);
        // A mismatch ends the row here, so the expected percentage passed on below is also the one
        // Percent returned.
        QCOMPARE(ExamRules::Percent(correct, count), percent);
        QTEST(ExamRules::Passed(percent, mark), "passed");
    }

    // Halves go away from zero whichever operand is negative: 1.5 becomes 2 and -1.5 becomes -2,
    // while 1.25 goes to 1. The last two cases are the ones wait texts rely on, 90 minutes as 2
    // hours and 2160 minutes as 2 days.
    void roundedDivision()
    {
        QCOMPARE(ExamRules::RoundedDivision(3, 2), 2);
        QCOMPARE(ExamRules::RoundedDivision(-3, 2), -2);
        QCOMPARE(ExamRules::RoundedDivision(3, -2), -2);
        QCOMPARE(ExamRules::RoundedDivision(5, 4), 1);
        QCOMPARE(ExamRules::RoundedDivision(-5, 4), -1);
        QCOMPARE(ExamRules::RoundedDivision(90, 60), 2);
        QCOMPARE(ExamRules::RoundedDivision(2160, 1440), 2);
    }

    // The rows follow one rule: a result is reported if the exam was not passed before and it is
    // either passed now or online. Once passed, neither another pass nor a later failure is sent.
    void reported_data()
    {
        QTest::addColumn<bool>("passedBefore");
        QTest::addColumn<bool>("passedNow");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("reported");
        QTest::newRow("first pass") << false << true << false << true;
        QTest::newRow("failed offline") << false << false << false << false;
        QTest::newRow("failed online") << false << false << true << true;
        QTest::newRow("passed again") << true << true << false << false;
        QTest::newRow("passed again online") << true << true << true << false;
        QTest::newRow("failed after passing online") << true << false << true << false;
    }

    void reported()
    {
        QFETCH(bool, passedBefore);
        QFETCH(bool, passedNow);
        QFETCH(bool, online);
        QTEST(ExamRules::Reported(passedBefore, passedNow, online), "reported");
    }

    // The arguments are the exam's wait in minutes, the stored moment, the imposed seconds (-1 if
    // not stored) and the current time. What is left is the moment plus the wait minus now: 600
    // seconds into 30 minutes leave 1200. A negative wait counts as none.
    void retakeWait()
    {
        const qint64 now = 1700000000;
        QCOMPARE(ExamRules::RetakeLeft(30, now, 1800, now), 1800);
        QCOMPARE(ExamRules::RetakeLeft(30, now - 600, 1800, now), 1200);
        QCOMPARE(ExamRules::RetakeLeft(30, now - 1800, 1800, now), 0);
        // A moment of 0 gives a large negative number, so callers must take anything up to zero as
        // no wait left.
        QCOMPARE(ExamRules::RetakeLeft(30, 0, -1, now), 1800 - now);  // nothing stored
        QCOMPARE(ExamRules::RetakeLeft(0, now, 0, now), 0);
        QCOMPARE(ExamRules::RetakeLeft(-5, now, -1, now), 0);
        // Wait in minutes large enough to overflow 32 bits once in seconds.
        QCOMPARE(ExamRules::RetakeLeft(50000000, now, -1, now), qint64(50000000) * 60);
        // What the server imposes is what is left, whatever the exam's own wait.
        for (int minutes : {0, 1, 30, 100000})
            for (int seconds : {1, 90, 7200})
                QCOMPARE(
                    ExamRules::RetakeLeft(minutes, ExamRules::ServerRetakeFrom(minutes, seconds, now), seconds, now),
                    qint64(seconds));
    }

    void retakeWaitAfterTheClockMoved_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<qint64>("imposed");  // -1: a moment stored without its wait
        QTest::addColumn<qint64>("moved");    // seconds the clock moved after the moment
        QTest::addColumn<qint64>("left");
        QTest::newRow("set back a day after a failure") << 2 << qint64(120) << qint64(-86400) << qint64(120);
        QTest::newRow("set back a minute") << 2 << qint64(120) << qint64(-60) << qint64(120);
        QTest::newRow("on by a minute") << 2 << qint64(120) << qint64(60) << qint64(60);
        // 120 - 3600 is -3480: a wait that is over is not cut off at zero.
        QTest::newRow("on past the wait") << 2 << qint64(120) << qint64(3600) << qint64(-3480);
        // Without a cap, this row would give 90 + 86400 seconds; the imposed 90 is the upper
        // limit.
        QTest::newRow("a server's wait, set back a day") << 30 << qint64(90) << qint64(-86400) << qint64(90);
        QTest::newRow("a server's wait, on by a minute") << 30 << qint64(90) << qint64(60) << qint64(30);
        QTest::newRow("no wait stored: the exam's own") << 2 << qint64(-1) << qint64(-86400) << qint64(120);
    }

    // A clock set back never makes the wait longer than the one imposed.
    void retakeWaitAfterTheClockMoved()
    {
        QFETCH(int, minutes);
        QFETCH(qint64, imposed);
        QFETCH(qint64, moved);
        const qint64 then = 1700000000;
        // Without a stored wait the exam's own minutes count, here 2 * 60 = 120. The wait then
        // equals the exam's own, so ServerRetakeFrom returns the moment unshifted.
        const qint64 wait = imposed < 0 ? qint64(minutes) * 60 : imposed;
        const qint64 from = ExamRules::ServerRetakeFrom(minutes, wait, then);
        // RetakeLeft gets the imposed value and not wait, so the -1 row tests its own fallback to
        // the exam's minutes.
        QTEST(ExamRules::RetakeLeft(minutes, from, imposed, then + moved), "left");
    }

    // Identifiers come in as 12 raw bytes and are listed as 24 hex digits. Adding one keeps the
    // entries and the other keys of the state, and adding it again changes nothing, so the call
    // can be repeated.
    void passedExamsListedOnce()
    {
        const QByteArray id = QByteArray::fromHex("e00000000000000000000001");
        const QJsonObject state{{"confs", 1}, {"exams", QJsonArray{"aa"}}};
        const QJsonObject once = ExamRules::WithPassed(state, id);
        QCOMPARE(once.value("exams").toArray(), QJsonArray({"aa", "e00000000000000000000001"}));
        QCOMPARE(once.value("confs").toInt(), 1);
        QCOMPARE(ExamRules::WithPassed(once, id), once);
        QCOMPARE(ExamRules::WithPassed(QJsonObject(), id).value("exams").toArray(),
                 QJsonArray({"e00000000000000000000001"}));
        // "exams" of a wrong type is replaced by a list.
        QCOMPARE(ExamRules::WithPassed(QJsonObject{{"exams", 5}}, id).value("exams").toArray(),
                 QJsonArray({"e00000000000000000000001"}));
    }

    // The expected state is the server's plus each local pass that the server lacks and whose
    // report is still queued. All three conditions count, and the rows drop them one at a time.
    void undeliveredPassesKept_data()
    {
        QTest::addColumn<QJsonObject>("fromServer");
        QTest::addColumn<QJsonObject>("local");
        QTest::addColumn<QStringList>("queued");  // exams whose reports wait
        QTest::addColumn<QJsonObject>("kept");
        const QString a = QStringLiteral("e00000000000000000000001");
        const QString b = QStringLiteral("e00000000000000000000002");
        const QJsonObject both{{"confs", 1}, {"exams", QJsonArray{a, b}}};
        QTest::newRow("the server knows them") << both << both << QStringList{a} << both;
        // The server lists only a, but b's report still waits, so b is added. In the next row
        // nothing waits, and b goes.
        QTest::newRow("report waits: kept")
            << QJsonObject{{"confs", 1}, {"exams", QJsonArray{a}}} << both << QStringList{b} << both;
        QTest::newRow("report delivered: the server decides")
            << QJsonObject{{"confs", 1}, {"exams", QJsonArray{a}}} << both << QStringList{}
            << QJsonObject{{"confs", 1}, {"exams", QJsonArray{a}}};
        // Of the two local passes only a is queued, so only a is added to a list that did not
        // exist; confs is 2, the server's value, not the local 1.
        QTest::newRow("server without exams") << QJsonObject{{"confs", 2}} << both << QStringList{a}
                                              << QJsonObject{{"confs", 2}, {"exams", QJsonArray{a}}};
        // b is queued but not among the local passes: a waiting report alone does not add an exam.
        QTest::newRow("only local passes are kept")
            << QJsonObject{{"exams", QJsonArray{a}}} << QJsonObject{{"exams", QJsonArray{a}}} << QStringList{a, b}
            << QJsonObject{{"exams", QJsonArray{a}}};
        QTest::newRow("no identifier") << QJsonObject() << QJsonObject{{"exams", QJsonArray{"x", 5}}}
                                       << QStringList{} << QJsonObject();
    }

    // A pass whose report the server has not received yet outlives the
    // server's older state; everything else is the server's.
    void undeliveredPassesKept()
    {
        QFETCH(QJsonObject, fromServer);
        QFETCH(QJsonObject, local);
        QFETCH(QStringList, queued);
        // Records every exam the callback is asked about, so the test can check the questions as
        // well as the result.
        QStringList asked;
        // The callback receives raw bytes, while the rows hold hex text, hence the conversion
        // before the lookup.
        const QJsonObject kept = ExamRules::WithUndelivered(fromServer, local, [&](const QByteArray& examId) {
            const QString hex = QString::fromLatin1(examId.toHex());
            asked << hex;
            return queued.contains(hex);
        });
        QTEST(kept, "kept");
        for (const QString& exam : asked)
            QVERIFY(!JsonRead::Array(fromServer.value("exams")).contains(exam));  // only what the server lacks
    }

    // Units are not padded, and leading ones that are zero are dropped: 60 is 1:0, not 01:00. From
    // a day on, hours, minutes and seconds all appear even at zero: 90061 is 86400 + 3600 + 60 + 1
    // and gives 1d/1:1:1.
    void countdownTexts_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << qint64(1) << "1";
        QTest::newRow("59") << qint64(59) << "59";
        QTest::newRow("a minute") << qint64(60) << "1:0";
        QTest::newRow("61") << qint64(61) << "1:1";
        QTest::newRow("3599") << qint64(3599) << "59:59";
        QTest::newRow("an hour") << qint64(3600) << "1:0:0";
        QTest::newRow("3725") << qint64(3725) << "1:2:5";
        QTest::newRow("86399") << qint64(86399) << "23:59:59";
        QTest::newRow("a day") << qint64(86400) << "1d/0:0:0";
        QTest::newRow("a day and more") << qint64(90061) << "1d/1:1:1";
        QTest::newRow("three days") << qint64(3 * 86400 + 5) << "3d/0:0:5";
    }

    void countdownTexts()
    {
        QFETCH(qint64, seconds);
        QTEST(ExamTexts::Countdown(seconds), "text");
    }

    // The time has the same unpadded form as Countdown: 3725 is 3600 + 2 * 60 + 5, thus 1:2:5.
    void retakeText()
    {
        QCOMPARE(ExamTexts::RetakeText(3725), QStringLiteral("› شرکت مجدد در آزمون پس از: 1:2:5"));
    }

    // Unlike Countdown, this form pads each part to two digits and has no days; the hours go on
    // counting, so 90000 / 3600 gives 25.
    void clockTexts()
    {
        QCOMPARE(ExamTexts::Clock(0), QStringLiteral("00:00:00"));
        QCOMPARE(ExamTexts::Clock(60), QStringLiteral("00:01:00"));
        QCOMPARE(ExamTexts::Clock(3725), QStringLiteral("01:02:05"));
        // A limit of a day or more does not wrap round.
        QCOMPARE(ExamTexts::Clock(90000), QStringLiteral("25:00:00"));
    }

    // The upper limit of a unit still belongs to it: 60 stays in minutes and 1440 in hours. Above
    // it the value is rounded, not cut: 61 minutes are 1 hour, 90 are 1.5 and become 2.
    void waitTexts_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("30") << 30 << "30 دقیقه";
        QTest::newRow("60") << 60 << "60 دقیقه";
        QTest::newRow("61") << 61 << "1 ساعت";
        QTest::newRow("90 rounds up") << 90 << "2 ساعت";
        QTest::newRow("1440") << 1440 << "24 ساعت";
        QTest::newRow("1441") << 1441 << "1 روز";
        QTest::newRow("2160 rounds up") << 2160 << "2 روز";
    }

    void waitTexts()
    {
        QFETCH(int, minutes);
        QTEST(ExamTexts::WaitText(minutes), "text");
    }

    // A field left at its default adds no entry, and without entries the text is empty, with no
    // div around it. The entries have a fixed order, and the wait of 90 minutes appears as 2
    // hours, as in WaitText. The pre-wrap style keeps the runs of spaces between entries, which
    // HTML would otherwise fold into one.
    void featureList()
    {
        ExamInfo exam;
        QCOMPARE(ExamTexts::Features(exam, false), QString());
        exam.preq = true;
        exam.mark = 60;
        exam.minutes = 20;
        exam.wait = 90;
        const QString all = ExamTexts::Features(exam, true);
        QCOMPARE(all,
                 QStringLiteral("<div style='white-space: pre-wrap; line-height: 1.3; text-align: center'>\u200F"
                                "<span style='white-space: nowrap; color: #098;'>\uE004 گذرانده شده</span>     "
                                "<span style='white-space: nowrap; color: #B05;'>\uE001 پیش نیاز مطالب بعدی</span>     "
                                "<span style='white-space: nowrap'>\uE002 حداقل درصد صحیح: 60</span>     "
                                "<span style='white-space: nowrap'>\uE000 مدت آزمون: 20 دقیقه</span>     "
                                "<span style='white-space: nowrap'>\uE003 شرکت مجدد: 2 ساعت</span></div>"));
        // Starts from defaults again to show that a single entry comes without separators.
        exam = ExamInfo();
        exam.minutes = 5;
        QCOMPARE(ExamTexts::Features(exam, false),
                 QStringLiteral("<div style='white-space: pre-wrap; line-height: 1.3; text-align: center'>\u200F"
                                "<span style='white-space: nowrap'>\uE000 مدت آزمون: 5 دقیقه</span></div>"));
    }

    // The flag alone selects the colour and the wording; Result is given no mark from which it
    // could work out a pass.
    void resultTexts()
    {
        QCOMPARE(ExamTexts::Result(2, 3, true),
                 QStringLiteral("<div style='color:#098'>› پاسخ صحیح به 2 از 3 سوال، حداقل نمره کسب شد.</div>"));
        QCOMPARE(ExamTexts::Result(1, 3, false),
                 QStringLiteral("<div style='color:#B05'>› پاسخ صحیح به 1 از 3 سوال، حداقل نمره کسب نشد.</div>"));
        // The name is the course's text, shown as written: never markup.
        QCOMPARE(ExamTexts::Title("Exam <b>1</b> & more"),
                 QStringLiteral("<div style='font-size: 18px; font-weight: bold; text-align: center'>"
                                "Exam &lt;b&gt;1&lt;/b&gt; &amp; more</div>"));
    }

    // The record is the exam's 12 bytes, one byte for the number of right answers, then 13 bytes
    // per question: 12 for its identifier and one for the answer. Two questions make 12 + 1 + 26 =
    // 39 bytes.
    void resultRecordLayout()
    {
        const QByteArray exam = QByteArray::fromHex("e00000000000000000000001");
        const QByteArray q1 = QByteArray::fromHex("900000000000000000000001");
        const QByteArray q3 = QByteArray::fromHex("900000000000000000000003");
        const QByteArray record = ExamRecord::Build(exam, 1, {{q1, 0}, {q3, 2}});
        QCOMPARE(record.size(), 12 + 1 + 2 * 13);
        // The explicit length of 1 matters for the zero byte: without it QByteArray would take the
        // literal as an empty string.
        QCOMPARE(record, exam + QByteArray("\x01", 1) + q1 + QByteArray("\x00", 1) + q3 + QByteArray("\x02", 1));
        QCOMPARE(ExamRecord::Build(exam, 0, {}), exam + QByteArray("\x00", 1));
        // The layout holds even for a question without a valid identifier
        // and more right answers than a byte counts.
        const QByteArray odd = ExamRecord::Build(exam, 300, {{QByteArray("\x01", 1), 1}});
        // 300 is held at 255 (0xff) instead of wrapping to 44, and the one-byte identifier becomes
        // twelve zeros, so whatever follows keeps its offset.
        QCOMPARE(odd, exam + QByteArray("\xff", 1) + QByteArray(12, '\0') + QByteArray("\x01", 1));
    }

    // rows is an upper bound for the row numbers, not a count that must be filled: two options may
    // share a row or stand in two. Above four it is half the options, rounded up, so five need
    // three.
    void optionCells_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("four") << 4 << 2;
        QTest::newRow("five") << 5 << 3;
        QTest::newRow("seven") << 7 << 4;
    }

    // Every option gets a cell of its own in two columns; up to four options
    // stay within two rows; the placement varies.
    void optionCells()
    {
        QFETCH(int, options);
        QFETCH(int, rows);
        // The fixed seed makes the 200 placements the same in every run, so the checks on variety
        // below cannot fail by chance.
        QRandomGenerator random(42);
        QSet<QString> placements;
        for (int build = 0; build < 200; ++build) {
            const QVector<OptionGrid::Cell> cells = OptionGrid::Cells(options, random);
            QCOMPARE(cells.size(), options);
            QSet<int> used;
            QString placement;
            for (const OptionGrid::Cell& cell : cells) {
                QVERIFY(cell.column == 0 || cell.column == 1);
                QVERIFY(cell.row >= 0 && cell.row < qMax(rows, 1));
                // Numbers the cells row by row, so row 1, column 0 is 2. Two options in one cell
                // would add the same number twice and leave the set smaller than the number of
                // options.
                used.insert(cell.row * 2 + cell.column);
                // Cells are joined in option order, so the same cells given to different options
                // count as another placement.
                placement += QStringLiteral("%1%2 ").arg(cell.row).arg(cell.column);
            }
            QCOMPARE(used.size(), options);
            placements.insert(placement);
        }
        if (options >= 2)
            QVERIFY(placements.size() > 1);
        // Four options fill all four cells of two rows, which allows 4 * 3 * 2 * 1 = 24 orders.
        if (options == 4)
            QCOMPARE(placements.size(), 24);  // every order of the four cells occurs
    }

    // An exam without a row reads as moment 0 and wait -1, the values RetakeLeft takes as nothing
    // stored. A second write replaces both values.
    void retakeMomentStored()
    {
        const QByteArray exam = QByteArray::fromHex("e000000000000000000000aa");
        QCOMPARE(ExamStore::RetakeFrom(exam).from, 0);
        QCOMPARE(ExamStore::RetakeFrom(exam).imposed, -1);
        QVERIFY(ExamStore::SetRetakeFrom(exam, 1700000000, 120));
        QCOMPARE(ExamStore::RetakeFrom(exam).from, 1700000000);
        QCOMPARE(ExamStore::RetakeFrom(exam).imposed, 120);
        QVERIFY(ExamStore::SetRetakeFrom(exam, 1700000123, 90));
        QCOMPARE(ExamStore::RetakeFrom(exam).from, 1700000123);
        QCOMPARE(ExamStore::RetakeFrom(exam).imposed, 90);
        // Reads the table directly, without a filter, and expects exactly one row. It therefore
        // has to run before any other slot writes to metas; openAttemptKept comes later.
        QSqlQuery rows(QStringLiteral("SELECT id, key, num, buf FROM metas"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toByteArray(), exam);
        QCOMPARE(rows.value(1).toInt(), 0);
        QCOMPARE(rows.value(2).toLongLong(), 1700000123);
        QCOMPARE(rows.value(3).toLongLong(), 90);
        QVERIFY(!rows.next());

        // A moment stored without its wait (an older row) has none.
        QVERIFY(QSqlQuery().exec(QStringLiteral("UPDATE metas SET buf = NULL")));
        // A missing wait must stay distinct from a wait of 0 seconds: -1 makes RetakeLeft use the
        // exam's own minutes.
        QCOMPARE(ExamStore::RetakeFrom(exam).from, 1700000123);
        QCOMPARE(ExamStore::RetakeFrom(exam).imposed, -1);
    }

    // The attempt in progress: one per exam, with its course and answers;
    // one of another course waits beside it.
    void openAttemptKept()
    {
        // The retake row from the previous slot is still in metas, so this also shows that
        // attempts are told apart by their key.
        QVERIFY(ExamStore::OpenAttempts().isEmpty());
        const ExamStore::Attempt first{QByteArray::fromHex("0102030405060708090a0b0c"),
                                       QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac"),
                                       QByteArray::fromHex("e000000000000000000000ab"),
                                       {2, -1, 0},
                                       55};
        QVERIFY(ExamStore::KeepAttempt(first));
        // Same exam, newer state: the -1 in second place becomes 3 and fewer seconds are left.
        // Keeping it must replace the first copy.
        ExamStore::Attempt later = first;
        later.answers = {2, 3, 0};
        later.secondsLeft = 50;
        QVERIFY(ExamStore::KeepAttempt(later));
        // Looked up by lid and cid, without the exam's identifier; the result is empty if there is
        // no such attempt, so it is checked before use.
        const std::optional<ExamStore::Attempt> open = ExamStore::OpenAttempt(first.lid, first.cid);
        QVERIFY(open);
        QCOMPARE(open->lid, later.lid);
        QCOMPARE(open->cid, later.cid);
        QCOMPARE(open->examId, later.examId);
        QCOMPARE(open->answers, later.answers);
        QCOMPARE(open->secondsLeft, 50);
        // Counts the stored rows themselves, since a leftover older copy might not show through
        // OpenAttempt.
        QSqlQuery kept;
        kept.prepare(QStringLiteral("SELECT count(*) FROM metas WHERE key=?"));
        kept.addBindValue(MetaKeys::Attempt);
        QVERIFY(kept.exec() && kept.next());
        QCOMPARE(kept.value(0).toInt(), 1);
        // Shares the lid with the first attempt but has another cid and exam, so a lookup by lid
        // alone would confuse the two.
        ExamStore::Attempt elsewhere = first;
        elsewhere.cid = QByteArray::fromHex("b1b2b3b4b5b6b7b8b9babbbc");
        elsewhere.examId = QByteArray::fromHex("e000000000000000000000cd");
        QVERIFY(ExamStore::KeepAttempt(elsewhere));
        QCOMPARE(ExamStore::OpenAttempts().size(), 2);
        QCOMPARE(ExamStore::OpenAttempt(elsewhere.lid, elsewhere.cid)->examId, elsewhere.examId);
        // Positions, retake moments and picture records under other keys stay.
        QVERIFY(ExamStore::SetRetakeFrom(later.examId, 1700000000, 60));
        QVERIFY(PictureStore::Record(QStringLiteral("/courses/one/data/a.png")));
        // The retake moment just stored carries the same exam identifier under another key.
        // Deleting by identifier alone would remove it too and with it the wait.
        QVERIFY(ExamStore::CloseAttempt(later.examId));
        QVERIFY(!ExamStore::OpenAttempt(later.lid, later.cid));
        QCOMPARE(ExamStore::OpenAttempts().size(), 1);
        QCOMPARE(ExamStore::RetakeFrom(later.examId).from, 1700000000);
        QVERIFY(PictureStore::Recorded(QStringLiteral("/courses/one/data/a.png")));
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, so the test runs without a display; code
// that needs widgets cannot be tested here.
QTEST_GUILESS_MAIN(TestExamRules)
#include "test_exam_rules.moc"
