// The side area as the main window uses it: its frame, the switching rules
// between its screens, the requests it forwards, and the right-to-left
// layout of a Farsi interface.
#include "app/config/Config.h"
#include "controls/BButton.h"
#include "downloads/SDownloads.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/SWelcome.h"
#include "library/WCourse.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "settings/SSettings.h"
#include "support/SideFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Ids are 12 bytes, written as 24 hex digits. This pair names the course that init() puts into the
// library.
const QByteArray Lid = QByteArray::fromHex("aaaaaaaaaaaaaaaaaaaaaaaa");
const QByteArray Cid = QByteArray::fromHex("bbbbbbbbbbbbbbbbbbbbbbbb");

// Icons cannot be compared with each other, so both are drawn at 18 by 18 and compared pixel by
// pixel.
QImage Picture(const QIcon& icon)
{
    return icon.pixmap(18, 18).toImage();
}
}  // namespace

class TestSideArea : public QObject {
    Q_OBJECT

    std::unique_ptr<SideFixture> fixture;
    // Handed to the side area by reference, so it is declared before it and outlives it.
    QNetworkAccessManager network;
    std::unique_ptr<WSide> side;
    QTemporaryDir folder;

    // Construction and Build() are separate steps. The language and the stored courses have to be
    // in place before the call, because the direction and the first screen follow from them.
    WSide& Make()
    {
        side = std::make_unique<WSide>(network);
        side->Build();
        side->resize(350, 700);
        side->show();
        return *side;
    }

    // Needs Make() first, since it works on the current side area. The course JSON is split into
    // the three parts OpenCourse() takes; the ids differ from those of the course in the library.
    void OpenFixture()
    {
        const QJsonObject course = SideFixture::Course();
        side->OpenCourse(QByteArray(12, '\x01'), QByteArray(12, '\x02'), QDir(folder.path()),
                         course.value("info").toObject(), course.value("data").toArray(), course.value("user").toObject());
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<SideFixture>();
        // Lets the signal spy keep the row pointer that Activate carries, so that it can be read
        // back with value<WContent*>().
        qRegisterMetaType<WContent*>();
    }

    // One course in the library makes the side area open on the list; with none it opens on the
    // welcome screen, as the last test shows.
    void init()
    {
        SideFixture::Clear();
        SideFixture::AddCourse(Lid, Cid, folder.path(), SideFixture::Course().value("info").toObject(), 1);
    }

    // The side area goes before the language is put back, so a test in Farsi does not leave its
    // direction to the next one.
    void cleanup()
    {
        SideFixture::CloseDialogs();
        side.reset();
        fixture->SetLanguage(QString());
    }

    void frame()
    {
        WSide& area = Make();
        QCOMPARE(area.objectName(), QStringLiteral("side"));
        // Minimum and maximum are both 350, so the width is fixed, while the height is free. The
        // Ignored policies below keep the size hint of the screens out of the layout.
        QCOMPARE(area.minimumWidth(), 350);
        QCOMPARE(area.maximumWidth(), 350);
        QCOMPARE(area.minimumHeight(), 0);
        QCOMPARE(area.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        QCOMPARE(area.sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
        QCOMPARE(area.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(area.layout()->contentsMargins(), QMargins());
        QVERIFY(area.Courses()->isVisible());
        // The casts give the list one common element type; the screens are of different classes.
        for (QWidget* screen : {static_cast<QWidget*>(area.Downloads()), static_cast<QWidget*>(area.Settings()),
                                static_cast<QWidget*>(area.Course()), static_cast<QWidget*>(area.Welcome())})
            QVERIFY(!screen->isVisible());
        QCOMPARE(Picture(area.Settings()->Back()->icon()), Picture(QIcon(":/img/a1l.svg")));
        // The narrow window lets the side area take the whole width.
        area.setFixedWidth(598);
        // The margins are empty, so the list takes the full new width.
        QCOMPARE(area.Courses()->width(), 598);
    }

    void openingAndClosingACourse()
    {
        WSide& area = Make();
        QSignalSpy activate(&area, &WSide::Activate);
        QSignalSpy add(&area, &WSide::AddDownload);
        QSignalSpy close(&area, &WSide::CloseCourse);
        OpenFixture();
        // The list is not only hidden but also disabled while a course is open, and ShowCourses()
        // has to undo both.
        QVERIFY(!area.Courses()->isVisible());
        QVERIFY(!area.Courses()->isEnabled());
        QVERIFY(!area.Settings()->isVisible());
        QVERIFY(area.Course()->isVisible());
        QCOMPARE(area.Course()->Rows().size(), 9);

        // A click on a row is forwarded with that same row as the argument, not with a copy or an
        // index.
        QTest::mouseClick(area.Course()->Rows().at(0), Qt::LeftButton);
        QCOMPARE(activate.size(), 1);
        QCOMPARE(activate.at(0).at(0).value<WContent*>(), area.Course()->Rows().at(0));
        // The cast gives null for a row of another kind, so the second row of the fixture course
        // must be a media row.
        auto* media = qobject_cast<WMedia*>(area.Course()->Rows().at(1));
        // The caller owns the menu. It is never opened, which would block the test; its first
        // action, the one that adds the download, is triggered directly.
        std::unique_ptr<QMenu> menu(media->BuildMenu());
        menu->actions().first()->trigger();
        QCOMPARE(add.size(), 1);

        // Back asks the main window to close the course; it then shows the list.
        area.Course()->Back()->click();
        QCOMPARE(close.size(), 1);
        area.ShowCourses();
        QVERIFY(!area.Course()->isVisible());
        QVERIFY(area.Courses()->isVisible());
        QVERIFY(area.Courses()->isEnabled());
    }

    // The first check goes the whole way, from the click through the pane's Changed signal to
    // SettingChanged with the key. The other two signals are emitted directly, which leaves out
    // the dialogs that normally come before them.
    void settingsRequestsReachTheMainWindow()
    {
        WSide& area = Make();
        QSignalSpy changed(&area, &WSide::SettingChanged);
        QSignalSpy restart(&area, &WSide::Restart);
        QSignalSpy reset(&area, &WSide::ResetDatabase);
        area.ShowSettings();
        area.Settings()->Gpu()->click();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("vgpu"));
        emit area.Settings()->Restart();
        emit area.Settings()->ResetDatabase();
        QCOMPARE(restart.size(), 1);
        QCOMPARE(reset.size(), 1);
        // The record is shared and init() does not reset it here, so the flag switched on by the
        // click is put back.
        fixture->Settings().gpu = false;
    }

    void rightToLeftInFarsi()
    {
        // Must come before Make(), because the side area takes its direction when it is built.
        fixture->SetLanguage("Farsi");
        QVERIFY(!fixture->Settings().leftToRight);
        WSide& area = Make();
        QCOMPARE(area.layoutDirection(), Qt::RightToLeft);
        SCourses* list = area.Courses();
        QCOMPARE(list->Title()->text(), QStringLiteral("فهرست دوره‌ها"));
        // The title sits on the right, its buttons on the left.
        QVERIFY(list->Title()->mapTo(list, QPoint()).x() > 175);
        QVERIFY(list->SettingsButton()->mapTo(list, QPoint()).x() < 175);
        const QList<WCourse*> tiles = list->Content()->findChildren<WCourse*>();
        QCOMPARE(tiles.size(), 1);
        // The name begins with the right-to-left mark, so that a title starting with Latin letters
        // still runs from the right.
        QCOMPARE(tiles.first()->findChild<QLabel*>("name")->text().at(0), QChar(0x200F));

        QCOMPARE(Picture(area.Settings()->Back()->icon()), Picture(QIcon(":/img/a1r.svg")));
        QCOMPARE(area.Settings()->Title()->text(), QStringLiteral("تنظیمات"));
        QCOMPARE(area.Downloads()->Title()->text(), QStringLiteral("فهرست دانلود"));

        OpenFixture();
        WContent* row = area.Course()->Rows().at(0);
        auto* title = row->findChild<QLabel*>("name");
        auto* time = row->findChild<QLabel*>("time");
        QCOMPARE(title->text().at(0), QChar(0x200F));
        // In a left-to-right row the time would follow the title; here it has to stand to its
        // left.
        QVERIFY(time->mapTo(row, QPoint()).x() < title->mapTo(row, QPoint()).x());
        QVERIFY(area.Course()->Back()->mapTo(area.Course(), QPoint()).x() > 175);
        // The description is checked only after the row has become the current one.
        row->SetCurrent(true);
        QVERIFY(row->Description()->text().contains("<div dir='rtl'"));

        // Settings rows: labels on the right, boxes on the left, boxes written left to right.
        area.ShowSettings();
        QCheckBox* check = area.Settings()->Gpu();
        // Maps the right edge of the check box, not its left one: the edge has to lie within the
        // last 50 of the 350 pixels.
        QVERIFY(check->mapTo(area.Settings(), QPoint(check->width(), 0)).x() > 300);
        QCOMPARE(area.Settings()->From()->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(area.Settings()->From()->itemText(0), QStringLiteral("خاموش"));
    }

    void welcomeScreenInFarsi()
    {
        // Removes the course added by init(), as the welcome screen appears only without one.
        SideFixture::Clear();
        fixture->SetLanguage("Farsi");
        WSide& area = Make();
        QVERIFY(area.Welcome()->isVisible());
        QVERIFY(area.Welcome()->Title()->mapTo(area.Welcome(), QPoint()).x() > 175);
        // The button text must be translated; finding "Add" would mean that the English text was
        // left.
        QVERIFY(!area.Welcome()->AddButton()->text().contains("Add"));
    }
};

QTEST_MAIN(TestSideArea)
#include "test_side_area.moc"
