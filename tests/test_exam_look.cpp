/*
 * Builds exams as JSON, shows each in turn in one MExam overlay and checks the geometry after
 * every step. initTestCase prepares what the overlay draws with: fonts, style sheet, an open
 * database and two picture files that Item names in its questions. states then runs once per
 * language and size, going from the start page through a pass, a failure and an online check to an
 * exam without questions. CheckLayout comes before Save at each step, and the steps share the
 * overlay, so a later one begins where the earlier one left it.
 */
#include "app/look/Theme.h"
#include "exam/BLoad.h"
#include "exam/MExam.h"
#include "exam/WQuestion.h"
#include "library/JsonRead.h"
#include "library/WExam.h"
#include "store/Database.h"
#include "support/ExamFixture.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QJsonArray>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <memory>

// The exam overlay as the learner sees it, in the program's theme and fonts,
// in English and Farsi and at two sizes of the player area. The pictures go to
// <build>/shots/exam for a look by eye; the checks catch what is cut off or
// covered.
class TestExamLook : public QObject {
    Q_OBJECT

    TestEnv env;
    // A member, so the folder lasts through all the rows; it is deleted with the test object.
    QTemporaryDir pictures;
    // Unix seconds given to the overlay as its clock. No step changes it, so clock readings do not
    // depend on how fast the machine runs.
    qint64 now = 1700000000;

    // Turns the fixture's bare exam into a full one. Identifiers count from 1, and texts and
    // options repeat after four questions, so a fifth question would again take the first text.
    QJsonObject Item(int n, int questions, int minutes, int wait, bool online = false)
    {
        // This list and the options below are read with the same index, i % 4, so they must stay
        // equally long and in the same order.
        const QStringList texts{
            QStringLiteral("کدام گزینه درباره‌ی فشرده‌سازی ویدیو درست است؟"),
            QStringLiteral("در تصویر زیر، کدام بخش نشان‌دهنده‌ی نوار پیشرفت است؟ این پرسش کمی بلندتر است تا "
                           "شکستن سطرها در پهنای کم هم دیده شود."),
            QStringLiteral("Which of these is a lossless audio format? <img src=\"mark.png\">"),
            QStringLiteral("نرخ نمونه‌برداری استاندارد لوح فشرده چند هرتز است؟")};
        const QList<QStringList> options{
            {QStringLiteral("فریم‌های کلیدی کامل ذخیره می‌شوند"), QStringLiteral("همه‌ی فریم‌ها کامل ذخیره می‌شوند"),
             QStringLiteral("فشرده‌سازی همیشه بی‌اتلاف است"), QStringLiteral("هیچ‌کدام")},
            {QStringLiteral("نوار پایین"), QStringLiteral("دکمه‌ی بالا"), QStringLiteral("گوشه‌ی چپ")},
            {QStringLiteral("FLAC"), QStringLiteral("MP3"), QStringLiteral("AAC"), QStringLiteral("Opus")},
            {QStringLiteral("۴۴۱۰۰"), QStringLiteral("۴۸۰۰۰"), QStringLiteral("۲۲۰۵۰"), QStringLiteral("۹۶۰۰۰")}};
        QJsonArray items;
        for (int i = 0; i < questions; ++i) {
            QJsonObject question{{"_id", JsonRead::IdHex(ExamFixture::QuestionId(i + 1))},
                                 {"desc", texts[i % 4]},
                                 {"opts", QJsonArray::fromStringList(options[i % 4])}};
            // The second text speaks of a picture below it, so that question gets one; an exam of
            // one question has none.
            if (i % 4 == 1)
                question.insert("img", "screen.png");
            items.append(question);
        }
        QJsonObject item = ExamFixture::Item(ExamFixture::ExamId(n), {});
        item.insert("name", QStringLiteral("آزمون پایانی بخش دوم: صدا و تصویر"));
        // The mark of 70 decides the outcomes in states: three of four right give 75 percent and
        // pass, while one of three gives 33 and fails.
        item.insert("exam", QJsonObject{{"mark", 70}, {"time", minutes}, {"wait", wait}, {"preq", 1},
                                        {"online", online ? 1 : 0}});
        item.insert("items", items);
        return item;
    }

    // Lets the layouts finish what the last change set off.
    static void Settle()
    {
        // Handling one event can post another, such as a new layout request, hence several passes.
        // The fixed number ends the loop even if events keep coming.
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
    }

    // A failed check returns from this helper only; the caller goes on with the test already
    // marked as failed.
    void Save(QWidget& widget, const QString& name)
    {
        Settle();
        const QString folder = QStringLiteral(MARENDO_BINARY_DIR "/shots/exam");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }

    // Every shown text and control of the page lies inside the visible width;
    // at the end of the page the floating timer covers none of them.
    static void CheckLayout(const MExam& overlay, bool atEnd = false)
    {
        Settle();
        const int width = overlay.viewport()->width();
        // A null rectangle turns the timer check off, both away from the end of the page and when
        // the timer is hidden.
        const QRect timer = atEnd && overlay.TimerLabel()->isVisible() ? overlay.TimerLabel()->geometry() : QRect();
        const QList<QWidget*> widgets = overlay.Page()->findChildren<QWidget*>();
        for (const QWidget* widget : widgets) {
            // isVisible stays true for widgets merely scrolled out of sight, so the width check
            // covers the whole page and not just the part in view.
            if (!widget->isVisible() || !(qobject_cast<const QLabel*>(widget) || qobject_cast<const BLoad*>(widget)
                                          || qobject_cast<const QAbstractButton*>(widget)))
                continue;
            // right() is left + width - 1: in a viewport 650 wide, a widget filling it ends at 649
            // and still passes. Only the horizontal position is checked, as scrolling makes the
            // vertical one negative.
            const QRect box(widget->mapTo(overlay.viewport(), QPoint(0, 0)), widget->size());
            QVERIFY2(box.left() >= 0 && box.right() < width,
                     qPrintable(QStringLiteral("%1 at %2..%3 of %4").arg(widget->metaObject()->className())
                                    .arg(box.left()).arg(box.right()).arg(width)));
            if (!timer.isNull() && box.intersects(overlay.viewport()->rect()))
                QVERIFY2(!box.intersects(timer), widget->metaObject()->className());
        }
    }

    // The first Settle lets the page reach its full height, since maximum() would otherwise be out
    // of date; the second carries out the scroll before anything is measured.
    static void ScrollToEnd(MExam& overlay)
    {
        Settle();
        overlay.verticalScrollBar()->setValue(overlay.verticalScrollBar()->maximum());
        Settle();
    }

private slots:
    void initTestCase()
    {
        // addApplicationFont returns -1 on failure. Without these fonts the text widths, and with
        // them the layout checks, would be those of a substitute.
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(":/font/fn.ttf")) >= 0);
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(":/font/fb.ttf")) >= 0);
        qApp->setStyleSheet(Theme::StyleSheet());
        QVERIFY(OpenDatabase());
        QImage screen(640, 360, QImage::Format_RGB32);
        screen.fill(QColor(30, 20, 60));
        for (int x = 40; x < 600; ++x)
            for (int y = 320; y < 330; ++y)
                screen.setPixel(x, y, qRgb(200, 60, 120));
        QVERIFY(screen.save(QDir(pictures.path()).filePath("screen.png")));
        // A small picture inside a question's text.
        QImage mark(32, 20, QImage::Format_RGB32);
        mark.fill(QColor(200, 60, 120));
        QVERIFY(mark.save(QDir(pictures.path()).filePath("mark.png")));
    }

    void states_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        for (const char* language : {"English", "Farsi"})
            for (const QSize size : {QSize(650, 560), QSize(900, 600)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(language).arg(size.width()).arg(size.height())))
                    << QString::fromLatin1(language) << size;
    }

    void states()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        // Installed before the overlay is built, so texts set in its constructor are translated
        // too.
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/qm/") + language));
        QCoreApplication::installTranslator(&translator);
        // The direction belongs to the whole application and would carry over from the row before,
        // so both cases set it.
        QApplication::setLayoutDirection(language == QLatin1String("Farsi") ? Qt::RightToLeft : Qt::LeftToRight);
        const QString prefix = QStringLiteral("%1-%2x%3-").arg(language).arg(size.width()).arg(size.height());

        auto overlay = std::make_unique<MExam>();
        overlay->SetClock([this] { return now; });
        overlay->Folder(QDir(pictures.path()));
        overlay->resize(size);
        const auto exam = ExamFixture::Row(Item(1, 4, 20, 90));
        overlay->Show(exam.get());
        QVERIFY(QTest::qWaitForWindowExposed(overlay.get()));
        // Shows that the translation reached the widgets; otherwise both languages could yield the
        // same pictures unnoticed.
        QCOMPARE(overlay->StartButton()->Caption()->text(),
                 language == QLatin1String("English") ? QStringLiteral("Start Exam") : QStringLiteral("شروع آزمون"));
        CheckLayout(*overlay);
        Save(*overlay, prefix + "1-before");

        QTest::mouseClick(overlay->StartButton(), Qt::LeftButton);
        QVERIFY(overlay->TimerLabel()->isVisible());
        overlay->Questions()[0]->Group()->button(0)->click();
        overlay->Questions()[1]->Group()->button(2)->click();
        CheckLayout(*overlay);
        Save(*overlay, prefix + "2-running");
        ScrollToEnd(*overlay);
        CheckLayout(*overlay, true);
        Save(*overlay, prefix + "3-running-end");

        // Replaces the earlier choices, including option 2 of the second question. Passing at mark
        // 70 needs at least three of the four right.
        for (int i = 0; i < 4; ++i)
            overlay->Questions()[i]->Group()->button(0)->click();
        QTest::mouseClick(overlay->EndButton(), Qt::LeftButton);
        QVERIFY(exam->Passed());
        ScrollToEnd(*overlay);
        CheckLayout(*overlay);
        Save(*overlay, prefix + "4-passed-end");
        overlay->verticalScrollBar()->setValue(0);
        CheckLayout(*overlay);
        Save(*overlay, prefix + "4-passed-top");

        // Only one of three questions is answered, so the result is 33 percent at best and the
        // exam fails whichever option is right.
        const auto failing = ExamFixture::Row(Item(2, 3, 0, 2160));
        overlay->Show(failing.get());
        QTest::mouseClick(overlay->StartButton(), Qt::LeftButton);
        overlay->Questions()[0]->Group()->button(1)->click();
        QTest::mouseClick(overlay->EndButton(), Qt::LeftButton);
        QVERIFY(overlay->RetakeLabel()->isVisible());
        CheckLayout(*overlay);
        Save(*overlay, prefix + "5-failed");

        const auto online = ExamFixture::Row(Item(3, 1, 0, 0, true));
        // Keeps the reply function instead of calling it, which holds the overlay in its checking
        // state until the picture is taken. The click and the signal are handled at once, so the
        // reply is there on the next line.
        MExam::CheckReply answer;
        connect(overlay.get(), &MExam::Checking, this,
                [&answer](const QByteArray&, MExam::CheckReply done) { answer = done; });
        overlay->Show(online.get());
        QTest::mouseClick(overlay->StartButton(), Qt::LeftButton);
        QVERIFY(answer && overlay->StartButton()->Busy());
        CheckLayout(*overlay);
        Save(*overlay, prefix + "6-checking");
        answer(99, 0);
        QVERIFY(overlay->ConnectionLabel()->isVisible());
        CheckLayout(*overlay);
        Save(*overlay, prefix + "6-connection-error");

        const auto empty = ExamFixture::Row(Item(4, 0, 10, 0));
        overlay->Show(empty.get());
        QVERIFY(overlay->EmptyLabel()->isVisible());
        CheckLayout(*overlay);
        Save(*overlay, prefix + "7-no-questions");

        // Leaves the next row with its own translator alone.
        QCoreApplication::removeTranslator(&translator);
    }
};

// Widgets need the full QApplication this macro creates. The .moc file is included because a class
// with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestExamLook)
#include "test_exam_look.moc"
