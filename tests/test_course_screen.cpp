// The content screen of a course built from the fixture course: rows,
// numbering, lengths, icons, segments and gates; the current item; clicks;
// the media row's menu; and search with its pause, over texts spelled with
// either keyboard's letters.
#include "app/config/Config.h"
#include "app/look/Icons.h"
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "library/SCourse.h"
#include "library/SearchFold.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WShare.h"
#include "library/WText.h"
#include "library/WatchedSeconds.h"
#include "support/SideFixture.h"
#include "video/WLoad.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Drives the course screen as a learner would and checks what its widgets then show. A test loads
// the fixture course or a small one with mixed spellings, sends clicks and keys or calls Search()
// directly, and reads labels, icons, hidden states and spied signals. The fixture lives through
// the whole run, while cleanup() discards the screen, the dialogs and the files after each test.
// Row numbers in the tests start at 1 as on the screen, but the screen's own index starts at 0.
// Closed segments make their rows late, so the way a test asks for a row decides which rows exist.
QString LabelText(QWidget* row, const char* name)
{
    auto* label = row->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

// Sends a release without a press, which is enough because rows and headings act on the release.
// sendEvent() delivers before it returns, so the result can be checked on the next line.
void Click(QWidget* widget, Qt::MouseButton button)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), widget->mapToGlobal(QPoint(3, 3)), button, button,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Hidden by a search (rows that were never shown count as not hidden).
bool Filtered(QWidget* widget)
{
    // isHidden() is also true for a child widget that was not shown yet, so the attribute is
    // needed to tell an explicit hide from that. Neither looks at the parents: a matching row in a
    // closed segment counts as not filtered.
    return widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden();
}

// The number fills the last three digits of the id in decimal, so 1 ends in 001. Segments and
// texts share these ids, which is why the segments below use 100 and 101.
QJsonObject TextItem(int n, const char* name, const char* description = "")
{
    return {{"_id", QStringLiteral("f01d00000000000000000%1").arg(n, 3, 10, QLatin1Char('0'))},
            {"type", "txt"},
            {"stat", 1},
            {"name", QString::fromUtf8(name)},
            {"desc", QString::fromUtf8(description)}};
}

// insert() replaces the "txt" type that TextItem() has set; the other fields stay.
QJsonObject SegmentItem(int n, const char* name, const char* description)
{
    QJsonObject segment = TextItem(n, name, description);
    segment.insert("type", "seg");
    return segment;
}

// A course whose titles are spelled with Arabic and Persian letters, digits
// and marks: segment A holds rows 1 to 3, segment B rows 4 to 7.
QJsonArray FoldedCourse()
{
    // Order decides membership: items belong to the segment before them. The titles differ in kaf
    // and yeh, digits, hamza and madda, the zero-width non-joiner, and tatweel with vowel marks,
    // so a search case can aim at one kind of folding.
    return {SegmentItem(100, "فصل اول", ""),
            TextItem(1, "كتاب عربي"),
            TextItem(2, "کتاب فارسی"),
            TextItem(3, "درس ۱۲: مدرسة"),
            SegmentItem(101, "Chapter TWO", "Written in <b>ENGLISH</b>"),
            TextItem(4, "آموزش مؤثر"),
            TextItem(5, "می\u200cخواهم بنویسم"),
            TextItem(6, "کـــلاس دَرْس"),
            TextItem(7, "Lesson ٣")};
}

// A null menu gives an empty list, so a comparison fails with the expected texts instead of
// crashing.
QStringList MenuTexts(QMenu* menu)
{
    QStringList texts;
    if (menu) {
        for (QAction* action : menu->actions())
            texts << action->text();
    }
    return texts;
}
}  // namespace

// A pane that counts the searches it is asked for.
class CountingPane : public WSPane {
public:
    QStringList queries;
    // Takes the place of filtering, so the list shows both when the pane asks and the exact text
    // it passes on.
    void Search(const QString& query) override { queries << query; }
};

class TestCourseScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<SideFixture> fixture;
    // Replaced by a load helper and dropped in cleanup(), so a reference or row pointer taken in a
    // test is good until the next of these.
    std::unique_ptr<SCourse> screen;
    QTemporaryDir folder;

    // An empty user object stands for the fixture's own learner, so this helper cannot load the
    // fixture course with an empty one; a test that needs that calls the screen's Load() itself.
    SCourse& Load(const QVector<ProgressStore::Item>& done = {}, const QJsonObject& user = {})
    {
        const QJsonObject course = SideFixture::Course();
        screen = std::make_unique<SCourse>();
        screen->resize(350, 700);
        screen->Load(QDir(folder.path()), course.value("info").toObject(), course.value("data").toArray(),
                     user.isEmpty() ? course.value("user").toObject() : user, done);
        return *screen;
    }

    // Counts from 1, so Row(5) is index 4. It goes through Rows(), which hands out a widget for
    // each row and so makes the rows of closed segments too; a test about unmade rows has to use
    // the screen's Row(index).
    WContent* Row(int number) const { return screen->Rows().at(number - 1); }

    // Shows the screen itself and gives neither course info nor learner data, as the folding tests
    // need just the items.
    SCourse& LoadFolded()
    {
        screen = std::make_unique<SCourse>();
        screen->resize(350, 700);
        screen->Load(QDir(folder.path()), QJsonObject(), FoldedCourse(), QJsonObject());
        screen->show();
        return *screen;
    }

    // What a search left in sight: "A" and "B" for the segments, numbers
    // for the rows.
    QStringList Unfiltered()
    {
        QStringList shown;
        const QVector<WSegment*>& segments = screen->Segments();
        for (int index = 0; index < segments.size(); ++index) {
            // The letter follows the position: index 0 is A, index 1 is B. A segment and its rows
            // are judged apart, so "B" alone means a heading kept with none of its rows.
            if (!Filtered(segments.at(index)))
                shown << QString(QChar('A' + index));
        }
        for (int number = 1; number <= screen->RowCount(); ++number) {
            if (!Filtered(Row(number)))
                shown << QString::number(number);
        }
        return shown;
    }

    // Takes the segments from the widget tree, in the order they were added to the content, rather
    // than from the screen's own list. This also shows that they sit directly in the content
    // widget.
    QList<WSegment*> Segments() const
    {
        return screen->Content()->findChildren<WSegment*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // The size given is the whole file, first byte included: 500 writes one byte of value 3 and
    // 499 fillers. It must be at least 1.
    void WriteFile(const QString& name, qint64 bytes)
    {
        QFile file(folder.filePath(name));
        // A failed check here leaves just this helper; the calling test goes on, though QTest
        // still counts it as failed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1, '\x03') + QByteArray(bytes - 1, 'x'));
    }

private slots:
    void initTestCase()
    {
        // Made before the first screen, as the tests read and change its settings and load its
        // course.
        fixture = std::make_unique<SideFixture>();
        // QSignalSpy stores arguments as QVariants, so the pointer type is registered before a spy
        // is made on a signal that carries it.
        qRegisterMetaType<WContent*>();
    }

    // Runs after a failed test as well, so nothing a test left behind reaches the next one.
    void cleanup()
    {
        SideFixture::CloseDialogs();
        screen.reset();
        // mediaMenu() sets this back itself, but a failed check returns before that line.
        fixture->Settings().lowComplexity = false;
        // A media file left in the folder would change the menu of its row in a later test.
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(name));
    }

    void rowsNumbersAndLengths()
    {
        SCourse& course = Load();
        // The helper does not call show(), so the screen has shown itself by the end of loading.
        QVERIFY(course.isVisible());
        QCOMPARE(course.Title()->text(), QStringLiteral("Practical Course Making"));
        QCOMPARE(course.Back()->toolTip(), QStringLiteral("Back to Courses"));
        // Segment headings are not rows and take no number; a hidden draft is left out as well.
        QCOMPARE(course.Rows().size(), 9);

        struct Expected {
            const char* title;
            const char* type;
            const char* time;
        };
        const Expected expected[] = {
            {"Welcome to the course", "txt", "5:00"}, {"Introduction", "vid", "0:59"},
            {"Podcast: First Steps", "aud", "10:00"}, {"First Quiz", "exm", "10:00"},
            {"Deep Dive into Details", "vid", "1:00:00"}, {"Slides", "dls", "<none>"},
            {"Appendix", "txt", "3:00"}, {"Final Exam", "exm", "45:00"},
            {"مرور پایانی دوره", "vid", "5:30"},
        };
        for (int number = 1; number <= 9; ++number) {
            const Expected& row = expected[number - 1];
            WContent* widget = Row(number);
            QCOMPARE(widget->Row().number, number);
            QCOMPARE(widget->Row().type, QString::fromLatin1(row.type));
            // The left-to-right mark keeps the number in front of the title even when the title is
            // Persian, as in row 9. The tooltip holds the bare title.
            QCOMPARE(LabelText(widget, "name"), QStringLiteral("\u200E%1. %2").arg(number).arg(QString::fromUtf8(row.title)));
            QCOMPARE(widget->findChild<QLabel*>("name")->toolTip(), QString::fromUtf8(row.title));
            QCOMPARE(LabelText(widget, "time"), QString::fromLatin1(row.time));
            // A description label is first made when its row becomes current, see currentItem().
            QVERIFY(widget->Description() == nullptr);
            QVERIFY(widget->isEnabled());
        }
        QVERIFY(qobject_cast<WText*>(Row(1)));
        QVERIFY(qobject_cast<WMedia*>(Row(2)));
        QVERIFY(qobject_cast<WMedia*>(Row(3)));
        QVERIFY(qobject_cast<WExam*>(Row(4)));
        // Row 6 is a "dls" item, which shares the widget of the texts.
        QVERIFY(qobject_cast<WText*>(Row(6)));
        QCOMPARE(qobject_cast<WMedia*>(Row(2))->Folder(), QDir(folder.path()));

        // The type icon is the table's picture for the row's type.
        const QList<QLabel*> labels = Row(2)->findChildren<QLabel*>();
        // findChildren() lists labels in the order they were added, so this relies on the icon
        // being the row's last one.
        QCOMPARE(labels.last()->pixmap(Qt::ReturnByValue).toImage(), Icons::Get("vid").toImage());
        QCOMPARE(Icons::Get("vid").size(), QSize(13, 13));
    }

    // What the learner has done: a mark on each done row, the share watched
    // of a media row as a line under its title, "n of m" on each segment's
    // heading; and what is done later shows at once, also on rows made later.
    void progressOnRowsAndHeadings()
    {
        // Ids end in two hex digits: id(15) ends in 0f and id(16) in 10. They are item ids, not
        // row numbers; row 2 has id 3, because a segment's own id comes between.
        const auto id = [](int n) {
            return QByteArray::fromHex(QStringLiteral("c0ffee0000000000000000%1").arg(n, 2, 16, QLatin1Char('0')).toLatin1());
        };
        // Row 2 lasts 59 seconds, so 30 of them are about half and well short of done.
        WatchedSeconds half;
        half.Add(0, 30);
        // 600 seconds fill the ten minutes of row 3 exactly.
        WatchedSeconds all;
        all.Add(0, 600);
        SCourse& course = Load({{id(1), QByteArray(), true}, {id(3), half.Bytes(), false}, {id(4), all.Bytes(), false}},
                               QJsonObject{{"exams", QJsonArray{"c0ffee000000000000000005"}}});
        const QList<WSegment*> segments = Segments();
        // Rows 3 and 4 are the two done in the first segment. Row 1 is done too but stands outside
        // the segments, so no heading counts it.
        const QStringList counts{"\u200E2 of 3", "\u200E0 of 3", "\u200E0 of 2"};
        for (int segment = 0; segment < 3; ++segment)
            QCOMPARE(segments.at(segment)->Head()->Count()->text(), counts.at(segment));
        // The counts above were right although this segment has no rows yet, so headings count
        // from data and not from row widgets.
        QVERIFY(!segments.at(2)->Built());

        // Rows by number: a done mark, and the line's share (-1: no line).
        const auto shows = [&course](int number, bool done, double share) {
            WContent* row = course.Row(number - 1);
            // The segments are closed, so isVisible() would be false for a mark that is there;
            // isVisibleTo(row) leaves the parents out.
            const bool marked = row->DoneMark() && row->DoneMark()->isVisibleTo(row);
            QVERIFY2(marked == done, qPrintable(QStringLiteral("the mark of row %1").arg(number)));
            // A row without a line reads as -1, which no real share can be, so a missing line and
            // an empty one stay apart.
            QCOMPARE(row->ShareLine() ? row->ShareLine()->Share() : -1.0, share);
        };
        shows(1, true, -1);
        shows(2, false, 30.0 / 59);
        shows(3, true, 1);
        shows(4, true, -1);
        // A media row with nothing watched has no line at all, rather than a line at 0.
        shows(5, false, -1);
        // The line comes right under the title's line.
        QCOMPARE(course.Row(1)->layout()->indexOf(course.Row(1)->ShareLine()), 1);

        course.Watched(id(3), all);
        shows(2, true, 1);
        QCOMPARE(segments.at(0)->Head()->Count()->text(), QStringLiteral("\u200E3 of 3"));
        // Item 8 is the "dls" in row 6, which is done by opening like a text.
        course.Opened(id(8));
        shows(6, true, -1);
        QCOMPARE(segments.at(1)->Head()->Count()->text(), QStringLiteral("\u200E1 of 3"));
        // The last segment's rows are made after the change.
        QVERIFY(!segments.at(2)->Built());
        // Item 15 is the final exam in row 8 and item 16 the video in row 9. Neither has a widget
        // yet, so the change has to be kept and applied when the rows are made.
        course.Passed(id(15));
        course.Watched(id(16), all);
        QCOMPARE(segments.at(2)->Head()->Count()->text(), QStringLiteral("\u200E2 of 2"));
        shows(8, true, -1);
        shows(9, true, 1);
        // An item the screen does not show (a hidden draft) changes nothing.
        course.Watched(id(9), all);
        // Done are rows 1, 2, 3, 4, 6, 8 and 9, which makes 7 of 9; rows 5 and 7 are left. The
        // draft adds to neither number.
        QCOMPARE(course.Progress().Total(), (CourseProgress::Count{7, 9}));
    }

    void segmentsAndGates()
    {
        SCourse& course = Load();
        const QList<WSegment*> segments = Segments();
        QCOMPARE(segments.size(), 3);
        QCOMPARE(LabelText(segments.at(0)->Head(), "name"), QStringLiteral("Getting Started"));
        QCOMPARE(segments.at(0)->Head()->objectName(), QStringLiteral("head"));
        QCOMPARE(segments.at(0)->Rows(), (QVector<WContent*>{Row(2), Row(3), Row(4)}));
        // The hidden segment does not start a segment: its items join the one before.
        QCOMPARE(segments.at(1)->Rows(), (QVector<WContent*>{Row(5), Row(6), Row(7)}));
        QCOMPARE(segments.at(2)->Rows(), (QVector<WContent*>{Row(8), Row(9)}));
        // Row 1 comes before the first segment, so it sits in the content widget itself.
        QCOMPARE(Row(1)->Segment(), nullptr);
        QCOMPARE(Row(1)->parentWidget(), course.Content());
        for (WSegment* segment : segments) {
            QVERIFY(!segment->Open());
            QVERIFY(!segment->Container()->isVisible());
            QCOMPARE(segment->Head()->Arrow()->pixmap(Qt::ReturnByValue).toImage(), Icons::Get("uw").toImage());
        }
        // Only a description with text gets a label.
        QCOMPARE(LabelText(segments.at(0)->Container(), "desc"),
                 QStringLiteral("<style>a {color: #FF0}</style><div dir='ltr' style='line-height: 1.1;'><p>The basics, "
                                "with a <a href='https://example.test/'>link</a>.</p></div>"));
        QCOMPARE(LabelText(segments.at(1)->Container(), "desc"), QStringLiteral("<none>"));

        // A row's gate is the nearest exam before it. Rows 1 to 4 have none, rows 5 to 8 have the
        // quiz in row 4, and row 9 has the exam in row 8. An exam is not its own gate.
        QCOMPARE(Row(1)->Gate(), nullptr);
        QCOMPARE(Row(4)->Gate(), nullptr);
        WExam* quiz = qobject_cast<WExam*>(Row(4));
        WExam* finalExam = qobject_cast<WExam*>(Row(8));
        QCOMPARE(Row(5)->Gate(), quiz);
        QCOMPARE(Row(7)->Gate(), quiz);
        QCOMPARE(finalExam->Gate(), quiz);
        QCOMPARE(Row(9)->Gate(), finalExam);
        QVERIFY(!quiz->Passed());
        QVERIFY(!quiz->Running());

        // Clicking a heading opens and closes its segment.
        Click(segments.at(1)->Head(), Qt::LeftButton);
        QVERIFY(segments.at(1)->Open());
        QVERIFY(segments.at(1)->Container()->isVisible());
        QCOMPARE(segments.at(1)->Head()->Arrow()->pixmap(Qt::ReturnByValue).toImage(), Icons::Get("dw").toImage());
        // The right button leaves the segment as it was, here open.
        Click(segments.at(1)->Head(), Qt::RightButton);
        QVERIFY(segments.at(1)->Open());
        Click(segments.at(1)->Head(), Qt::LeftButton);
        QVERIFY(!segments.at(1)->Open());
    }

    void emptyCourse()
    {
        // Built by hand, because the Load() helper would fill in the fixture's items.
        screen = std::make_unique<SCourse>();
        screen->Load(QDir(folder.path()), QJsonObject{{"name", "Nothing yet"}}, QJsonArray(), QJsonObject());
        QVERIFY(screen->Rows().isEmpty());
        QVERIFY(Segments().isEmpty());
        QCOMPARE(screen->Title()->text(), QStringLiteral("Nothing yet"));
    }

    // "Download All" is offered for the course and for each segment that
    // has media items; what it asks for is the screen's to say.
    void downloadAllIsAskedFor()
    {
        SCourse& course = Load();
        QSignalSpy asked(&course, &SCourse::DownloadAll);
        QVERIFY(course.DownloadButton()->isVisibleTo(&course));
        QCOMPARE(course.DownloadButton()->toolTip(), QStringLiteral("Download All"));
        // Asked relative to the segment, so the answer does not depend on what is shown around it.
        for (WSegment* segment : Segments())
            QVERIFY(segment->Head()->DownloadButton()->isVisibleTo(segment));
        course.DownloadButton()->click();
        Segments().at(1)->Head()->DownloadButton()->click();
        QCOMPARE(asked.size(), 2);
        // -1 stands for the whole course; otherwise the argument is the segment's index from 0, so
        // 1 is the second segment.
        QCOMPARE(asked.at(0).at(0).toInt(), -1);
        QCOMPARE(asked.at(1).at(0).toInt(), 1);
        // The button takes its click: the segment stays closed.
        QVERIFY(!Segments().at(1)->Open());

        const QJsonArray texts{QJsonObject{{"_id", "0a0000000000000000000001"}, {"type", "seg"}, {"stat", 1}, {"name", "Reading"}},
                               QJsonObject{{"_id", "0a0000000000000000000002"}, {"type", "txt"}, {"stat", 1}, {"name", "Notes"}}};
        // Loads into the same screen, so buttons shown for the first course have to go when the
        // new one has no media.
        course.Load(QDir(folder.path()), QJsonObject{{"name", "Texts"}}, texts, QJsonObject());
        QVERIFY(!course.DownloadButton()->isVisibleTo(&course));
        // Segments() reads the widget tree, so index 0 is the new segment just when the old ones
        // have left the content.
        QVERIFY(!Segments().at(0)->Head()->DownloadButton()->isVisibleTo(Segments().at(0)));
    }

    void currentItem()
    {
        Load();
        WSegment* segment = Segments().at(0);
        WContent* row = Row(2);
        // One call makes the row's description label, sets its style, opens the segment around it
        // and locks the segment's heading.
        row->SetCurrent(true);
        QVERIFY(row->Current());
        QCOMPARE(row->styleSheet(), QStringLiteral("WContent {background: #223333} #name {font-weight: bold} "
                                                   "#desc, #time, #name {color: #FFF}"));
        QVERIFY(row->Description());
        // Visible in full, which needs the segment open as well as the label shown.
        QVERIFY(row->Description()->isVisible());
        QCOMPARE(row->Description()->objectName(), QStringLiteral("desc"));
        QCOMPARE(row->Description()->text(),
                 QStringLiteral("<style>a {color: #FF0}</style><div dir='ltr' style='line-height: 1.1;'>An <b>overview</b> "
                                "of what comes next.</div>"));
        QVERIFY(segment->Open());
        QVERIFY(segment->HoldsCurrent());
        QVERIFY(!segment->Head()->Clickable());
        // The arrow is dimmed for as long as the heading takes no clicks.
        QCOMPARE(segment->Head()->ArrowOpacity(), 0.3);
        // The segment that holds the current item cannot be closed.
        Click(segment->Head(), Qt::LeftButton);
        QVERIFY(segment->Open());

        row->SetCurrent(false);
        QVERIFY(row->styleSheet().isEmpty());
        // The label is hidden and not deleted, so the pointer still answers here.
        QVERIFY(!row->Description()->isVisible());
        QVERIFY(segment->Head()->Clickable());
        QVERIFY(qAbs(segment->Head()->ArrowOpacity() - 0.999) < 1e-9);
        // Losing the current item unlocks the segment but does not close it; that takes a click.
        QVERIFY(segment->Open());
        Click(segment->Head(), Qt::LeftButton);
        QVERIFY(!segment->Open());

        // A blank description makes no label even when current.
        Row(7)->SetCurrent(true);
        QVERIFY(!Row(7)->Description());
        // A row at the top level has no segment to open.
        Row(1)->SetCurrent(true);
        QVERIFY(Row(1)->Description()->isVisible());
    }

    void clicksAskForActivation()
    {
        SCourse& course = Load();
        QSignalSpy activate(&course, &SCourse::Activate);
        Click(Row(1), Qt::LeftButton);
        Click(Row(1), Qt::RightButton);
        Click(Row(2), Qt::LeftButton);
        Click(Row(4), Qt::LeftButton);
        // Four clicks give three signals, as the right button asks for nothing.
        QCOMPARE(activate.size(), 3);
        QCOMPARE(activate.at(0).at(0).value<WContent*>(), Row(1));
        QCOMPARE(activate.at(1).at(0).value<WContent*>(), Row(2));
        QCOMPARE(activate.at(2).at(0).value<WContent*>(), Row(4));
        // Qt does not deliver mouse events to a disabled widget, so the count stays at 3.
        Row(2)->setEnabled(false);
        Click(Row(2), Qt::LeftButton);
        QCOMPARE(activate.size(), 3);
    }

    void mediaMenu()
    {
        SCourse& course = Load();
        auto* intro = qobject_cast<WMedia*>(Row(2));
        QSignalSpy add(&course, &SCourse::AddDownload);
        QSignalSpy remove(&course, &SCourse::DeleteFiles);

        // The caller owns the menu that BuildMenu() returns; reset() deletes the previous one when
        // a new one is built.
        std::unique_ptr<QMenu> menu(intro->BuildMenu());
        QCOMPARE(MenuTexts(menu.get()), QStringList{"Add to Download List"});
        // trigger() does what choosing the entry does, without opening the menu on the screen.
        menu->actions().first()->trigger();
        QCOMPARE(add.size(), 1);
        QCOMPARE(add.at(0).at(0).value<WMedia*>(), intro);
        // The second argument names the file wanted: 0 is the normal one and 1 the low one.
        QCOMPARE(add.at(0).at(1).toInt(), 0);

        // Low complexity asked for and offered: the low file is the one.
        fixture->Settings().lowComplexity = true;
        menu.reset(intro->BuildMenu());
        menu->actions().first()->trigger();
        QCOMPARE(add.at(1).at(1).toInt(), 1);
        // The audio item has no low file: the normal one is checked.
        menu.reset(qobject_cast<WMedia*>(Row(3))->BuildMenu());
        menu->actions().first()->trigger();
        // The setting is still on here, yet the answer is 0: the low file is asked for just where
        // the item has one.
        QCOMPARE(add.at(2).at(1).toInt(), 0);
        fixture->Settings().lowComplexity = false;

        // The complete file is there: only deleting is offered.
        WriteFile("c0ffee000000000000000003.mave", 184 + 1000);
        menu.reset(intro->BuildMenu());
        QCOMPARE(MenuTexts(menu.get()), QStringList{"Delete File"});
        menu->actions().first()->trigger();
        // The dialog does not block: trigger() has returned while the dialog is still open, so the
        // test can press its buttons.
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        WDialog* confirm = SideFixture::Dialogs().first();
        QCOMPARE(SideFixture::Message(confirm), QStringLiteral("<div>Delete Introduction File?</div>"));
        QVERIFY(SideFixture::Press(confirm, "Cancel"));
        // The signal waits for the confirmation, so cancelling leaves the spy empty.
        QVERIFY(remove.isEmpty());
        menu->actions().first()->trigger();
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().first(), "Delete File"));
        QCOMPARE(remove.size(), 1);
        QCOMPARE(remove.at(0).at(0).value<WMedia*>(), intro);

        // Part of the file: both entries.
        WriteFile("c0ffee000000000000000007.mave", 500);
        menu.reset(qobject_cast<WMedia*>(Row(5))->BuildMenu());
        // 500 bytes are too few for this item, so the download can still be asked for while the
        // part already there can be deleted.
        QCOMPARE(MenuTexts(menu.get()), (QStringList{"Add to Download List", "Delete File"}));
    }

    void searchWaitsForThePause()
    {
        // A pane without a course, so the search row, the pause and the query are tested apart
        // from filtering.
        CountingPane pane;
        pane.resize(350, 500);
        pane.show();
        QVERIFY(!pane.SearchRow()->isVisible());
        pane.SearchButton()->click();
        QVERIFY(pane.SearchRow()->isVisible());
        QVERIFY(!pane.TitleRow()->isVisible());
        // With no active window, as on a platform without a display, no widget has the focus; that
        // case passes too.
        QVERIFY(pane.Field()->hasFocus() || !QApplication::focusWidget());
        QCOMPARE(pane.Field()->placeholderText(), QStringLiteral("Search"));
        QCOMPARE(pane.Field()->layoutDirection(), Qt::RightToLeft);

        QTest::keyClicks(pane.Field(), "DeEp");
        // Four keys are typed and nothing is asked for yet. Until the pause ends the content is
        // hidden and the busy sign turns in its place.
        QVERIFY(pane.queries.isEmpty());
        QVERIFY(!pane.Scroll()->isVisible());
        QVERIFY(pane.Busy()->isVisible());
        QVERIFY(pane.Busy()->Spinning());
        QVERIFY(pane.PauseTimer().isActive());
        QCOMPARE(pane.PauseTimer().interval(), 1500);
        QVERIFY(pane.PauseTimer().isSingleShot());

        // One search for four keys, and in lower case: the pane folds the text before it calls
        // Search(). The 5000 ms leave room above the pause of 1500 ms.
        QTRY_COMPARE_WITH_TIMEOUT(pane.queries, QStringList{"deep"}, 5000);
        QVERIFY(pane.Scroll()->isVisible());
        QVERIFY(!pane.Busy()->isVisible());
        QVERIFY(!pane.PauseTimer().isActive());

        // A change made by the program is not a search.
        pane.Field()->setText("other");
        // setText() does not emit textEdited(), which QLineEdit sends for the user's edits alone.
        QVERIFY(!pane.PauseTimer().isActive());

        pane.CloseButton()->click();
        // Closing asks for the empty query at once, without the pause, which lifts the filter.
        // "other" is not in the list, so it was not searched for.
        QCOMPARE(pane.queries, (QStringList{"deep", QString()}));
        QVERIFY(pane.Field()->text().isEmpty());
        QVERIFY(pane.TitleRow()->isVisible());
        QVERIFY(!pane.SearchRow()->isVisible());
    }

    void searchFiltersRowsAndSegments()
    {
        SCourse& course = Load();
        course.show();
        const QList<WSegment*> segments = Segments();

        // Called directly, so there is no pause. The query must already be folded, which in these
        // cases means lower case.
        course.Search("dive");
        QVERIFY(Filtered(Row(1)));
        QVERIFY(Filtered(segments.at(0)));
        // One matching row, number 5, keeps its segment's heading in sight.
        QVERIFY(!Filtered(segments.at(1)));
        QVERIFY(Filtered(segments.at(2)));
        QVERIFY(!Filtered(Row(5)));
        QVERIFY(Filtered(Row(6)));
        QVERIFY(Filtered(Row(7)));
        // The match sits in a closed segment: out of sight until it opens.
        QVERIFY(!Row(5)->isVisible());
        Click(segments.at(1)->Head(), Qt::LeftButton);
        QVERIFY(Row(5)->isVisible());

        // Descriptions count, markup included.
        course.Search("<i>");
        QVERIFY(!Filtered(Row(5)));
        QVERIFY(Filtered(Row(6)));

        // A segment's own words keep it, even with none of its items.
        course.Search("steps");
        // The third segment matches by its own words, so its heading stays while rows 8 and 9 go.
        // The first one stays because of row 3, "Podcast: First Steps".
        QVERIFY(!Filtered(segments.at(2)));
        QVERIFY(Filtered(Row(8)));
        QVERIFY(Filtered(Row(9)));
        QVERIFY(!Filtered(segments.at(0)));
        QVERIFY(!Filtered(Row(3)));
        QVERIFY(Filtered(Row(2)));

        // Segment titles match whatever the case of their letters.
        course.Search("getting");
        QVERIFY(!Filtered(segments.at(0)));
        QVERIFY(Filtered(Row(2)));
        QVERIFY(Filtered(Row(3)));

        // The empty query takes the filter off the rows and the headings alike.
        course.Search(QString());
        for (WContent* row : course.Rows())
            QVERIFY(!Filtered(row));
        for (WSegment* segment : segments)
            QVERIFY(!Filtered(segment));
        // Searching hides and shows but leaves segments open or closed as they were; this one was
        // opened by the click above.
        QVERIFY(segments.at(1)->Open());
    }

    // Rows of a closed segment are made when it opens; a search made before
    // that judges them by their data and still holds once they exist.
    void searchBeforeTheRowsExist()
    {
        SCourse& course = Load();
        course.show();
        // Taken from the screen's own list; reading it makes no rows.
        const QVector<WSegment*>& segments = course.Segments();
        QCOMPARE(segments.size(), 3);
        for (WSegment* segment : segments)
            QVERIFY(!segment->Built());
        course.Search("dive");
        QVERIFY(Filtered(segments.at(0)));
        QVERIFY(!Filtered(segments.at(1)));
        // The heading is already judged, but its rows are not made for that.
        QVERIFY(!segments.at(1)->Built());
        Click(segments.at(1)->Head(), Qt::LeftButton);
        QVERIFY(segments.at(1)->Built());
        QVERIFY(!segments.at(2)->Built());
        // Uses the screen's Row(index) and not the helper, which would make the rows of the other
        // segments too. Index 4 is row number 5, the one that matches "dive".
        QVERIFY(!Filtered(course.Row(4)));
        QVERIFY(Filtered(course.Row(5)));
        // Waits, as the new rows may come into sight after the click has returned.
        QTRY_VERIFY(course.Row(4)->isVisible());
        // Asking for a row makes its segment's rows, and the gate's.
        QCOMPARE(course.Row(8)->Gate(), course.Row(7));
        QVERIFY(segments.at(2)->Built());
        // Holds either way: if the first segment's rows are made by now, the gate of row 8 must be
        // the quiz in row 4; if not, there is nothing to compare.
        QVERIFY(!segments.at(0)->Built() || course.Row(7)->Gate() == course.Row(3));
    }

    // Every query is typed as the learner might; the copies and the query
    // are folded alike, so either spelling finds the other.
    void foldedSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("shown");
        // Queries are UTF-8 with Persian and Arabic letters. The expected text has the form that
        // Unfiltered() gives, joined with spaces: "A 1 2" is the first segment with its first two
        // rows.
        const auto row = [](const char* name, const char* query, const char* shown) {
            QTest::newRow(name) << QString::fromUtf8(query) << QString::fromLatin1(shown);
        };
        row("persian kaf finds both", "کتاب", "A 1 2");
        row("arabic kaf finds both", "كتاب", "A 1 2");
        row("persian yeh finds arabic", "عربی", "A 1");
        row("arabic yeh finds persian", "فارسي", "A 2");
        row("ascii digits", "12", "A 3");
        row("persian digits", "۱۲", "A 3");
        row("heh finds teh marbuta", "مدرسه", "A 3");
        row("alef finds alef with madda", "اموزش", "B 4");
        row("waw finds waw with hamza", "موثر", "B 4");
        row("without the non-joiner", "میخواهم", "B 5");
        row("with the non-joiner", "می\u200cخواهم", "B 5");
        row("tatweel and harakat", "کلاس درس", "B 6");
        row("arabic-indic digit", "lesson 3", "B 7");
        row("capitals in a query", "LESSON ۳", "B 7");
        // Just the heading matches, so B stays and none of its rows do.
        row("segment title in other case", "chapter two", "B");
        row("segment description in other case", "english", "B");
        row("direction mark before the query", "\u200fکتاب", "A 1 2");
        // Begins with a word that titles 1 and 2 hold, but the whole query has to be found, so
        // nothing is left.
        row("nowhere", "کتابخانه", "");
        // The non-joiner and the tatweel are both dropped in folding. What remains is an empty
        // query, which shows everything.
        row("only marks", "\u200c\u0640", "A B 1 2 3 4 5 6 7");
    }

    void foldedSearch()
    {
        QFETCH(QString, query);
        QFETCH(QString, shown);
        LoadFolded();
        // Folded here because Search() takes a folded query; typing into the field does this step
        // by itself.
        screen->Search(SearchFold::Fold(query));
        QCOMPARE(Unfiltered().join(' '), shown);
    }

    // The field folds what is typed: a title written with one keyboard's
    // yeh and kaf is found by typing the other's.
    void typedSearchWithTheOtherKeyboard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Both words are typed with the Arabic kaf and yeh, while the title of row 2 has the
        // Persian ones.
        QTest::newRow("arabic keyboard") << QString::fromUtf8("كتاب فارسي") << "A 2";
        QTest::newRow("persian keyboard") << QString::fromUtf8("کتاب عربی") << "A 1";
    }

    void typedSearchWithTheOtherKeyboard()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        SCourse& course = LoadFolded();
        course.SearchButton()->click();
        SideFixture::Type(course.Field(), typed);
        // The field keeps the letters as typed; folding touches just the query made from them.
        QCOMPARE(course.Field()->text(), typed);
        QVERIFY(!course.Scroll()->isVisible());
        // The content comes back when the pause has ended and the search has run, so its return is
        // the sign to read the result.
        QTRY_VERIFY_WITH_TIMEOUT(course.Scroll()->isVisible(), 5000);
        QCOMPARE(Unfiltered().join(' '), shown);
    }

    void typedSearchOverTheCourse()
    {
        SCourse& course = Load();
        course.show();
        course.SearchButton()->click();
        QTest::keyClicks(course.Field(), "PODCAST");
        QTRY_VERIFY_WITH_TIMEOUT(course.Scroll()->isVisible(), 5000);
        QVERIFY(!Filtered(Row(3)));
        QVERIFY(Filtered(Row(2)));
        // Checked without waiting, as closing the search lifts the filter at once.
        course.CloseButton()->click();
        QVERIFY(!Filtered(Row(2)));

        // A new load forgets the search.
        course.SearchButton()->click();
        // Leaves a pause running, so the load below comes in the middle of a search. If the timer
        // lived on, the old query would later filter the new course.
        QTest::keyClicks(course.Field(), "x");
        const QJsonObject fixtureCourse = SideFixture::Course();
        course.Load(QDir(folder.path()), fixtureCourse.value("info").toObject(), fixtureCourse.value("data").toArray(),
                    QJsonObject());
        QVERIFY(course.Field()->text().isEmpty());
        QVERIFY(course.Scroll()->isVisible());
        QVERIFY(!course.PauseTimer().isActive());
        // Counts the rows of the second load alone, so the rows of the first are no longer listed.
        QCOMPARE(course.Rows().size(), 9);
    }
};

// The tests use real widgets, so they need the QApplication that this main creates before it runs
// them.
QTEST_MAIN(TestCourseScreen)
#include "test_course_screen.moc"
