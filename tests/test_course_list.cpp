// The course list and the welcome screen: tiles in the order of their last
// opening, unreadable rows, storage warnings, the management menu (support
// page, show and change the storage folder, delete files, delete course),
// search over the tiles (spelled with either keyboard's letters) and a
// failing query.
#include "app/config/Config.h"
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "downloads/SDownloads.h"
#include "library/CourseContent.h"
#include "library/CourseFiles.h"
#include "library/CourseRemoval.h"
#include "library/FolderChoice.h"
#include "library/SCourses.h"
#include "library/SWelcome.h"
#include "library/SearchFold.h"
#include "library/WAction.h"
#include "library/WCourse.h"
#include "library/WShare.h"
#include "library/WSide.h"
#include "library/WatchedSeconds.h"
#include "settings/SSettings.h"
#include "store/CourseStore.h"
#include "store/ExamStore.h"
#include "store/PictureStore.h"
#include "store/ProgressStore.h"
#include "store/UserStates.h"
#include "support/SideFixture.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {
// Every course these tests add carries this first identifier, so courses differ only in the second
// and Tile() can look them up by Cid alone. State stored under it, like the passed exam in
// progressAndContinue, reaches them all.
const QByteArray Lid = QByteArray::fromHex("aaaaaaaaaaaaaaaaaaaaaaaa");

QByteArray Cid(char n)
{
    return QByteArray(11, '\x0c') + n;
}

// The description is there even when left out, as an empty string, so a tile made from this has
// readable information in any case. Rows that cannot be read are added as raw bytes instead.
QJsonObject Info(const QString& name, const QString& description = QString())
{
    return {{"name", name}, {"desc", description}};
}

void Write(const QString& path, const QByteArray& bytes = "x")
{
    // QFile::open() creates the file but not its folders, so they are made first; tests can name a
    // path such as data/hello.png without preparing data.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when it goes out of scope, so the bytes are on disk once
    // Write returns.
    file.write(bytes);
}

// Keeps the menu's own order, so comparing the result with a list checks the order of the entries
// as well as their wording.
QStringList Texts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// Triggers the entry without showing the menu, so no popup has to be open and no event loop runs
// for it. The text must match exactly; an entry that was renamed or dropped fails the test at the
// end of the loop.
void Choose(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable("no menu entry " + text));
}
}  // namespace

// A test first adds its rows and files, then calls Side(), which builds the whole side area over
// them; rows added later show only after ShowCourses(). Qt Test runs the slots in the order they
// are declared, with init() before and cleanup() after each test, and the last test relies on that
// order.
class TestCourseList : public QObject {
    Q_OBJECT

    std::unique_ptr<SideFixture> fixture;
    // Declared before side so that it is destroyed after it: the side area is built on this
    // manager.
    QNetworkAccessManager network;
    // Null until a test calls Side(), and null again after cleanup(). Tiles() and Tile() go
    // through it, so they may only be used in between.
    std::unique_ptr<WSide> side;
    // One folder for the whole run; neither init() nor cleanup() empties it. A test that needs a
    // missing folder must therefore pick a name that no other test creates.
    QTemporaryDir storage;

    // Builds a new side area, replacing an earlier one, and returns a reference that holds until
    // cleanup(). Add the courses before calling it, since the list is filled from the database on
    // the way.
    WSide& Side()
    {
        side = std::make_unique<WSide>(network);
        side->Build();
        side->resize(350, 600);
        // isVisible() is false for a child whose window is not shown, so without this the checks
        // for visible screens, tiles and warnings would fail.
        side->show();
        return *side;
    }

    // Reads the widget tree anew on each call, so it reflects the list after a rebuild. Only
    // direct children count, and they come in the order they were added, which
    // tilesMostRecentlyOpenedFirst compares with the expected order.
    QList<WCourse*> Tiles() const
    {
        return side->Courses()->Content()->findChildren<WCourse*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Gives nullptr when the list has no tile for the course. Callers use the result at once,
    // without a check, because a pointer kept across ShowCourses() may belong to a tile that is
    // gone.
    WCourse* Tile(const QByteArray& cid) const
    {
        for (WCourse* tile : Tiles()) {
            if (tile->Cid() == cid)
                return tile;
        }
        return nullptr;
    }

    // Only forms the path. Whether the folder exists is up to the test, which is how a present and
    // a missing storage are told apart.
    QString Folder(const QString& name) const { return storage.filePath(name); }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<SideFixture>();
        // The host that menuEntriesAndSupportPage expects in the address of the support page; it
        // is set before any side area is built.
        qputenv("MARENDO_SERVER_HOST", "app.marendo.test");
        // Lets QSignalSpy keep the error that DbFailed carries, which failingQueryIsReported reads
        // back as a QSqlError.
        qRegisterMetaType<QSqlError>();
    }

    void init()
    {
        SideFixture::Clear();
        // A chooser installed by changeStorageLocation refers to that test's local variables, so
        // it must be gone before another test could reach it.
        FolderChoice::Install(nullptr);
    }

    // Qt Test calls this after a failed test too, where QVERIFY has returned early, so open
    // dialogs and the side area do not leak into the next one.
    void cleanup()
    {
        SideFixture::CloseDialogs();
        side.reset();
    }

    void emptyLibraryShowsTheWelcomeScreen()
    {
        WSide& area = Side();
        QVERIFY(!area.Courses()->isVisible());
        QVERIFY(area.Welcome()->isVisible());
        QVERIFY(!area.Welcome()->Back()->isVisible());
        QVERIFY(area.Welcome()->AddButton()->isVisible());

        // Counts the signal over both round trips: one for Downloads, one for Settings. The count
        // of 2 after the second click also shows that going back from Downloads sends none.
        QSignalSpy logo(&area, &WSide::Logo);
        area.Welcome()->DownloadsButton()->click();
        QCOMPARE(logo.size(), 1);
        QVERIFY(area.Downloads()->isVisible());
        QVERIFY(!area.Welcome()->isVisible());
        area.Downloads()->Back()->click();
        QVERIFY(area.Welcome()->isVisible());

        area.Welcome()->SettingsButton()->click();
        QCOMPARE(logo.size(), 2);
        QVERIFY(area.Settings()->isVisible());
        area.Settings()->Back()->click();
        QVERIFY(area.Welcome()->isVisible());

        // "Add Course" asks for the link.
        area.Welcome()->AddButton()->click();
        // The click has returned while the dialog is still open, so the dialog must not run an
        // event loop of its own; otherwise the test would hang in click().
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        QVERIFY(SideFixture::Dialogs().first()->findChild<QLineEdit*>());
    }

    void tilesMostRecentlyOpenedFirst()
    {
        // The last argument orders the list, highest first: 100, 300 and 200 for courses 1, 2 and
        // 3 give the tiles 2, 3, 1. The order of insertion differs on purpose, so it cannot pass
        // for the right one.
        SideFixture::AddCourse(Lid, Cid(1), Folder("one"), Info("Older", "<b>First</b> course"), 100);
        SideFixture::AddCourse(Lid, Cid(2), Folder("two"), Info("Newest Course"), 300);
        SideFixture::AddCourse(Lid, Cid(3), Folder("three"), Info("Middle"), 200);
        WSide& area = Side();
        QVERIFY(area.Courses()->isVisible());
        QVERIFY(area.Courses()->isEnabled());
        QVERIFY(!area.Welcome()->isVisible());
        QVERIFY(!area.Courses()->Back()->isVisible());
        QCOMPARE(area.Courses()->Title()->text(), QStringLiteral("Courses List"));
        const QList<WCourse*> tiles = Tiles();
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles.at(0)->Cid(), Cid(2));
        QCOMPARE(tiles.at(1)->Cid(), Cid(3));
        QCOMPARE(tiles.at(2)->Cid(), Cid(1));

        auto* title = tiles.at(0)->findChild<QLabel*>("name");
        // The label starts with a left-to-right mark that is not part of the title; the tool tip
        // has neither the mark nor the capitals.
        QCOMPARE(title->text(), QStringLiteral("\u200ENewest Course"));
        QCOMPARE(title->toolTip(), QStringLiteral("newest course"));
        QCOMPARE(title->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(tiles.at(2)->findChild<QLabel*>("desc")->text(),
                 QStringLiteral("<div dir='ltr' style='line-height: 1.1;'><b>First</b> course</div>"));
        // The order of the children says nothing about where they are drawn, so the position is
        // checked too.
        QVERIFY(tiles.at(2)->y() > tiles.at(1)->y());

        // Opening a course: the tile asks, the list does not decide.
        QSignalSpy open(&area, &WSide::Open);
        QTest::mouseClick(tiles.at(1), Qt::LeftButton);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.at(0).at(0).toByteArray(), Lid);
        QCOMPARE(open.at(0).at(1).toByteArray(), Cid(3));
        // A disabled tile must swallow the click: the spy still holds the one signal from before.
        tiles.at(1)->setEnabled(false);
        QTest::mouseClick(tiles.at(1), Qt::LeftButton);
        QCOMPARE(open.size(), 1);
    }

    void unreadableRowsStillMakeTiles()
    {
        // Course 1 has information and items that do not parse, course 2 has neither and no
        // folder. Both must still get a tile, or the user could not reach the menu to delete them.
        SideFixture::AddCourse(Lid, Cid(1), Folder("one"), "not json", "[broken", 2);
        SideFixture::AddCourse(Lid, Cid(2), QString(), QByteArray(), QByteArray(), 1);
        Side();
        const QList<WCourse*> tiles = Tiles();
        QCOMPARE(tiles.size(), 2);
        // Nothing readable to show: the identifier stands in, so there is something to click.
        QCOMPARE(tiles.at(0)->findChild<QLabel*>("name")->text(), "\u200E" + QString::fromLatin1(Cid(1).toHex()));
        // The identifier is only shown, not searched: the title used by the search stays empty.
        QCOMPARE(tiles.at(0)->SearchTitle(), QString());
        // An empty storage path counts as a missing storage.
        QVERIFY(tiles.at(1)->Warning()->isVisible());
    }

    void storageWarnings()
    {
        // Only the first folder is created; the second course points to a path that does not
        // exist.
        QDir().mkpath(Folder("present"));
        SideFixture::AddCourse(Lid, Cid(1), Folder("present"), Info("Present"), 2);
        SideFixture::AddCourse(Lid, Cid(2), Folder("moved away"), Info("Moved"), 1);
        Side();
        QVERIFY(!Tile(Cid(1))->Warning()->isVisible());
        QVERIFY(Tile(Cid(2))->Warning()->isVisible());
        QCOMPARE(Tile(Cid(2))->Warning()->objectName(), QStringLiteral("error"));
        QVERIFY(Tile(Cid(2))->Warning()->text().contains("Storage Missing."));
    }

    void readOnlyStorageIsShown()
    {
        const QString folder = Folder("readonly");
        QDir().mkpath(folder);
        // Mounting needs privileges the test run may lack. Any result but 0, including a mount
        // program that cannot be started, skips the test instead of failing it.
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "ro,size=1m", "tmpfs", folder}) != 0)
            QSKIP("a read-only file system cannot be mounted here");
        SideFixture::AddCourse(Lid, Cid(1), folder, Info("Read only"), 1);
        Side();
        // The results are taken before unmounting and checked after it: a failing QVERIFY returns
        // at once and would leave the folder mounted, where the temporary directory could not be
        // removed.
        const bool shown = Tile(Cid(1))->Warning()->isVisible();
        const QString text = Tile(Cid(1))->Warning()->text();
        QProcess::execute("umount", {folder});
        QVERIFY(shown);
        QVERIFY(text.contains("Storage Read Only."));
    }

    void menuEntriesAndSupportPage()
    {
        SideFixture::AddCourse(Lid, Cid(1), Folder("one"), Info("One"), 1);
        Side();
        // The test owns the menu it has built; it is never shown, only its actions are read and
        // triggered.
        std::unique_ptr<QMenu> menu(Tile(Cid(1))->BuildMenu());
        QCOMPARE(Texts(menu.get()), (QStringList{"Support Page", "Download All", "Show Storage Location",
                                                 "Change Storage Location", "Delete Files", "Delete Course"}));
        // Each entry draws its text in a label of its own, so that label could differ from the
        // action's text, by which Choose() finds it.
        for (QAction* action : menu->actions())
            QVERIFY(qobject_cast<WAction*>(action)->Label()->text() == action->text());

        // Collects the addresses opened with these two schemes, so the test can compare them. It
        // has to exist before the entry is chosen.
        UrlCatcher urls({"https", "file"});
        Choose(menu.get(), "Support Page");
        // The path is the hex form of both identifiers, Lid first: twelve times aa, then eleven
        // times 0c and 01.
        QCOMPARE(urls.opened, (QList<QUrl>{QUrl("https://app.marendo.test/aaaaaaaaaaaaaaaaaaaaaaaa/"
                                              "0c0c0c0c0c0c0c0c0c0c0c01")}));

        // "Download All" asks for the tile's course; the window decides.
        QSignalSpy asked(side->Courses(), &SCourses::DownloadAll);
        Choose(menu.get(), "Download All");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).at(0).toByteArray(), Lid);
        QCOMPARE(asked.at(0).at(1).toByteArray(), Cid(1));
    }

    void showStorageLocation()
    {
        QDir().mkpath(Folder("here"));
        SideFixture::AddCourse(Lid, Cid(1), Folder("here"), Info("Here"), 2);
        SideFixture::AddCourse(Lid, Cid(2), Folder("gone"), Info("Gone"), 1);
        Side();
        UrlCatcher urls({"https", "file"});
        std::unique_ptr<QMenu> present(Tile(Cid(1))->BuildMenu());
        Choose(present.get(), "Show Storage Location");
        QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(Folder("here"))});
        QVERIFY(SideFixture::Dialogs().isEmpty());

        // A folder the file manager cannot show: its path, to be copied.
        std::unique_ptr<QMenu> missing(Tile(Cid(2))->BuildMenu());
        Choose(missing.get(), "Show Storage Location");
        // Still the one address from the folder that exists: for the missing one nothing is opened
        // and a dialog comes instead.
        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        WDialog* dialog = SideFixture::Dialogs().first();
        QVERIFY(SideFixture::Message(dialog).contains(Folder("gone")));
        QVERIFY(SideFixture::Press(dialog, "Copy"));
        // The clipboard gets the bare path, without the text of the message around it.
        QCOMPARE(QGuiApplication::clipboard()->text(), Folder("gone"));
    }

    // The tile asks the main window for a new folder with its course's
    // identifiers; a cancelled chooser asks nothing.
    void changeStorageLocation()
    {
        QDir().mkpath(Folder("old"));
        SideFixture::AddCourse(Lid, Cid(1), Folder("old"), Info("Moving"), 1);
        WSide& area = Side();
        QSignalSpy asked(&area, &WSide::ChangeStorage);
        QString shown;
        // Notes what the chooser is asked and answers with an empty path, which stands for
        // cancelling. It should start in the course's present folder, so the expected text ends
        // with "old".
        FolderChoice::Install([&](QWidget*, const QString& title, const QString& start) {
            shown = title + "|" + start;
            return QString();
        });
        std::unique_ptr<QMenu> menu(Tile(Cid(1))->BuildMenu());
        Choose(menu.get(), "Change Storage Location");
        QCOMPARE(shown, "Choose New Location|" + Folder("old"));
        QCOMPARE(asked.size(), 0);

        // The same menu is used again with a chooser that answers. The signal carries both
        // identifiers and the chosen path; the folder need not exist, as nothing is moved here.
        FolderChoice::Install([&](QWidget*, const QString&, const QString&) { return Folder("new"); });
        Choose(menu.get(), "Change Storage Location");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first(), (QVariantList{Lid, Cid(1), Folder("new")}));
    }

    // "Delete Files" is asked with the course's identifiers once confirmed;
    // what goes is the course's own media files and the pictures the
    // program fetched: the user's files and the folder stay.
    void deleteFilesKeepsTheUsersFile()
    {
        const QString folder = Folder("mixed");
        const QJsonObject course = SideFixture::Course();
        // Item 3 has two files, one with an L after the identifier, and both must go. The document
        // below is named by no item and must stay.
        Write(folder + "/c0ffee000000000000000003.mave");
        Write(folder + "/c0ffee000000000000000003L.mave");
        Write(folder + "/c0ffee000000000000000007.mave");
        Write(folder + "/my thesis.docx", "the user's");
        // The pictures have to be on disk before they are recorded below: canonicalFilePath()
        // gives an empty string for a file that does not exist.
        Write(folder + "/data/hello.png");
        Write(folder + "/data/podcast.png");
        Write(folder + "/data/cover.png");
        Write(folder + "/data/scan.png", "the user's");
        // The program fetched these two; the podcast's picture was there before.
        for (const char* fetched : {"/data/hello.png", "/data/cover.png"})
            QVERIFY(PictureStore::Record(QFileInfo(folder + fetched).canonicalFilePath()));
        // The row holds the full information and items, since what may be deleted is worked out
        // from them and not from what lies in the folder.
        SideFixture::AddCourse(Lid, Cid(1), folder,
                               QJsonDocument(course.value("info").toObject()).toJson(QJsonDocument::Compact),
                               QJsonDocument(course.value("data").toArray()).toJson(QJsonDocument::Compact), 1);
        // Gives the course a row in progress, which the last check expects to outlast the files.
        QVERIFY(ProgressStore::SetOpened(Lid, Cid(1), QByteArray::fromHex("c0ffee000000000000000001")));
        WSide& area = Side();
        QSignalSpy asked(&area, &WSide::DeleteCourseFiles);
        std::unique_ptr<QMenu> menu(Tile(Cid(1))->BuildMenu());
        Choose(menu.get(), "Delete Files");
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        WDialog* confirm = SideFixture::Dialogs().first();
        QCOMPARE(SideFixture::Message(confirm), QStringLiteral("<div>Delete practical course making Files?</div>"));
        QVERIFY(SideFixture::Press(confirm, "Cancel"));
        QCOMPARE(asked.size(), 0);

        // The cancelled confirmation must not block a second one; last() takes the dialog just
        // opened.
        Choose(menu.get(), "Delete Files");
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), "Delete Files"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first(), (QVariantList{Lid, Cid(1)}));
        QVERIFY(SideFixture::Dialogs().isEmpty());

        // The side area only sends the signal, and nothing is connected to it here but the spy.
        // The test therefore does the deletion itself: first the list of files for the course,
        // then their removal.
        const CourseRemoval::Files files = CourseRemoval::FilesOf(Lid, Cid(1));
        QCOMPARE(files.folder, folder);
        CourseFiles::Delete(files.folder, files.media, files.pictures);
        QDir dir(folder);
        QCOMPARE(dir.entryList(QDir::Files), QStringList{"my thesis.docx"});
        // Of the four pictures, hello.png and cover.png were recorded as fetched and are gone.
        // podcast.png stays because it was not recorded, scan.png because it is the user's.
        QCOMPARE(QDir(folder + "/data").entryList(QDir::Files), (QStringList{"podcast.png", "scan.png"}));
        QCOMPARE(SideFixture::Count("courses"), 1);
        // What the learner did of the course is not a file.
        QCOMPARE(SideFixture::Count("progress"), 1);
    }

    // Files another course of the library keeps in the same folder (by any
    // spelling of its path) are not this course's to delete.
    void filesOfAnotherCourseInTheFolderStay()
    {
        const QJsonObject course = SideFixture::Course();
        const QJsonArray items = course.value("data").toArray();
        const QByteArray data = QJsonDocument(items).toJson(QJsonDocument::Compact);
        const QByteArray info = QJsonDocument(course.value("info").toObject()).toJson(QJsonDocument::Compact);
        QDir().mkpath(Folder("shared"));
        SideFixture::AddCourse(Lid, Cid(1), Folder("shared"), info, data, 2);
        // The other course lists the first media item and names one picture of the first.
        QJsonArray first{items.at(0)};
        // Finds the first item that has a media file, so the test does not depend on where it
        // stands among the course's items.
        for (const QJsonValue& item : items) {
            if (!CourseContent::MediaIds(QJsonArray{item}).isEmpty()) {
                first = QJsonArray{item};
                break;
            }
        }
        // value(0) gives an empty array instead of failing when there is no media item; the check
        // for kept below catches that case.
        const QByteArray kept = CourseContent::MediaIds(first).value(0);
        // The added "/./" names the same directory by another spelling, so comparing the two paths
        // as plain text would miss that they are shared.
        SideFixture::AddCourse(Lid, Cid(2), Folder("shared") + "/./", QByteArray("{\"img\":\"cover.png\"}"),
                               QJsonDocument(first).toJson(QJsonDocument::Compact), 1);
        // The same items as course 1 in a folder of its own: the control case, from which nothing
        // may be held back.
        SideFixture::AddCourse(Lid, Cid(3), Folder("elsewhere"), info, data, 0);

        const CourseRemoval::Files files = CourseRemoval::FilesOf(Lid, Cid(1));
        QVERIFY(!kept.isEmpty());
        QVERIFY(!files.media.contains(kept));
        // Exactly one media file is held back, the one the other course lists; the rest remains
        // this course's to delete.
        QCOMPARE(files.media.size(), CourseContent::MediaIds(items).size() - 1);
        QVERIFY(!files.pictures.contains("cover.png"));
        QVERIFY(files.pictures.contains("hello.png"));
        // A course in a folder of its own shares nothing.
        QCOMPARE(CourseRemoval::FilesOf(Lid, Cid(3)).media, CourseContent::MediaIds(items));
    }

    // "Delete Course" is asked once confirmed; it takes the course's row, its
    // progress and an attempt kept of it, and leaves its files and other rows.
    void deleteCourseKeepsFilesAndOtherRows()
    {
        Write(Folder("kept") + "/c0ffee000000000000000003.mave");
        SideFixture::AddCourse(Lid, Cid(1), Folder("kept"), Info("Leaving"), 2);
        SideFixture::AddCourse(Lid, Cid(2), Folder("other"), Info("Staying"), 1);
        QSqlQuery download;
        // A scheduled download and, below, a row in metas: both tables are expected to keep their
        // single row when the course goes.
        download.prepare("INSERT INTO downloads (lid, cid, mid, low, size, name) VALUES (?, ?, ?, 0, 10, 'x')");
        download.addBindValue(Lid);
        download.addBindValue(Cid(1));
        download.addBindValue(QByteArray(12, '\x03'));
        QVERIFY(download.exec());
        QVERIFY(QSqlQuery().exec("INSERT INTO metas (id, key, num) VALUES (x'0303', 0, 42)"));
        // Two items for each of the two courses, one opened and one seen, make four rows in
        // progress. Deleting course 1 must leave the two of course 2.
        for (char course : {1, 2}) {
            QVERIFY(ProgressStore::SetOpened(Lid, Cid(course), QByteArray(12, '\x01')));
            QVERIFY(ProgressStore::SetSeen(Lid, Cid(course), QByteArray(12, '\x03'), "seen"));
        }
        QVERIFY(ExamStore::KeepAttempt({Lid, Cid(1), QByteArray(12, '\x0e'), {1, -1}, 30}));

        WSide& area = Side();
        QSignalSpy asked(&area, &WSide::DeleteCourse);
        Choose(Tile(Cid(1))->BuildMenu(), "Delete Course");
        // The title appears in lower case in the question, "leaving" for "Leaving".
        QCOMPARE(SideFixture::Message(SideFixture::Dialogs().first()),
                 QStringLiteral("<div>Delete leaving Course?</div>"));
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().first(), "Delete Course"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first(), (QVariantList{Lid, Cid(1)}));

        // The signal has only been recorded so far; this call is what deletes the course from the
        // database.
        QVERIFY(CourseRemoval::Course(Lid, Cid(1)));
        QCOMPARE(SideFixture::Count("courses"), 1);
        QCOMPARE(SideFixture::Count("downloads"), 1);
        QCOMPARE(SideFixture::Count("metas"), 1);
        // Its progress goes with it; the other course keeps its own.
        QCOMPARE(SideFixture::Count("progress"), 2);
        QCOMPARE(ProgressStore::Course(Lid, Cid(1)).size(), 0);
        QCOMPARE(ProgressStore::Course(Lid, Cid(2)).size(), 2);
        QVERIFY(QFile::exists(Folder("kept") + "/c0ffee000000000000000003.mave"));
        // The tiles are made from the rows when the list is built, so the deleted course leaves
        // the screen only with this rebuild.
        area.ShowCourses();
        QCOMPARE(Tiles().size(), 1);
        QCOMPARE(Tiles().first()->Cid(), Cid(2));
    }

    // A tile's menu and confirmation do not outlive the list: hidden or
    // rebuilt, they close and ask nothing.
    void tilePopupsCloseWithTheList()
    {
        SideFixture::AddCourse(Lid, Cid(1), Folder("one"), Info("One"), 1);
        WSide& area = Side();
        QSignalSpy asked(&area, &WSide::DeleteCourse);
        Choose(Tile(Cid(1))->BuildMenu(), "Delete Course");
        // A QPointer turns null when the dialog is deleted, so the checks below hold both for a
        // dialog that was closed and for one already destroyed.
        QPointer<WDialog> confirmation = SideFixture::Dialogs().last();
        area.ShowSettings();
        QVERIFY(!confirmation || !confirmation->isVisible());

        area.ShowCourses();
        Choose(Tile(Cid(1))->BuildMenu(), "Delete Course");
        confirmation = SideFixture::Dialogs().last();
        area.ShowCourses();
        QVERIFY(!confirmation || !confirmation->isVisible());
        // Closing is not enough: the dialog must also be deleted in the end. The macro runs the
        // event loop while it waits, which a deletion put off until later needs.
        QTRY_VERIFY(!confirmation);
        QCOMPARE(asked.size(), 0);

        // A menu open on a tile closes when the list is rebuilt under it.
        bool closed = false;
        // Set up before the menu opens, because Menu() does not return while the menu is shown;
        // the timer fires inside the menu's event loop and rebuilds the list under it.
        QTimer::singleShot(50, &area, [&area, &closed] {
            area.ShowCourses();
            closed = !QApplication::activePopupWidget();
        });
        // A way out if the rebuild leaves the menu open: after three seconds it is closed, Menu()
        // returns and the check of closed fails instead of the test hanging.
        QTimer::singleShot(3000, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        Tile(Cid(1))->Menu(QPoint(10, 10));
        QVERIFY(closed);
    }

    // Each tile shows how many of its course's shown items the learner has
    // done, and "Continue" when its last item is one of them.
    void progressAndContinue()
    {
        const QJsonObject course = SideFixture::Course();
        const QByteArray info = QJsonDocument(course.value("info").toObject()).toJson(QJsonDocument::Compact);
        const QByteArray data = QJsonDocument(course.value("data").toArray()).toJson(QJsonDocument::Compact);
        const QByteArray introduction = QByteArray::fromHex("c0ffee000000000000000003");
        // Courses 1, 2 and 4 have the same items, so their counts can differ only by what was
        // done. Course 3 has information but no items.
        SideFixture::AddCourse(Lid, Cid(1), Folder("one"), info, data, 4);
        SideFixture::AddCourse(Lid, Cid(2), Folder("hidden"), info, data, 3);
        SideFixture::AddCourse(Lid, Cid(3), Folder("never"), Info("Never refreshed"), 2);
        SideFixture::AddCourse(Lid, Cid(4), Folder("untouched"), info, data, 1);
        // The welcome text opened, the podcast (600 s) watched to 90 %, the
        // first quiz passed; the introduction was shown last.
        QVERIFY(ProgressStore::SetOpened(Lid, Cid(1), QByteArray::fromHex("c0ffee000000000000000001")));
        // 540 of 600 seconds is 90 %, enough for the podcast to count as done without having been
        // watched to its end.
        WatchedSeconds podcast;
        podcast.Add(0, 540);
        QVERIFY(ProgressStore::SetSeen(Lid, Cid(1), QByteArray::fromHex("c0ffee000000000000000004"), podcast.Bytes()));
        // Stored under Lid with no course named, which is why courses 2 and 4 below count one item
        // done though nothing was recorded for them.
        UserStates::Store(Lid, QJsonObject{{"exams", QJsonArray{"c0ffee000000000000000005"}}});
        QVERIFY(CourseStore::SetItem(Lid, Cid(1), introduction));
        // A last item the course does not show (a hidden draft).
        QVERIFY(CourseStore::SetItem(Lid, Cid(2), QByteArray::fromHex("c0ffee000000000000000009")));
        // The last item is known, but the course has no items to find it among, so it gets no
        // button.
        QVERIFY(CourseStore::SetItem(Lid, Cid(3), introduction));

        Side();
        // The opened text, the podcast and the passed quiz make 3 of the 9 shown items. The
        // introduction was only shown last and adds nothing.
        QCOMPARE(Tile(Cid(1))->Count()->text(), QStringLiteral("\u200E3 of 9"));
        QCOMPARE(Tile(Cid(1))->ShareLine()->Share(), 3.0 / 9);
        QVERIFY(Tile(Cid(1))->ContinueButton()->isVisible());
        QCOMPARE(Tile(Cid(1))->ContinueButton()->text(), QStringLiteral("Continue"));
        // The exam passed counts in every course of the library entry.
        QCOMPARE(Tile(Cid(2))->Count()->text(), QStringLiteral("\u200E1 of 9"));
        // The button is not made at all, rather than made and hidden, so the test compares with
        // nullptr.
        QCOMPARE(Tile(Cid(2))->ContinueButton(), nullptr);
        QCOMPARE(Tile(Cid(3))->Count(), nullptr);
        QCOMPARE(Tile(Cid(3))->ShareLine(), nullptr);
        QCOMPARE(Tile(Cid(3))->ContinueButton(), nullptr);
        QCOMPARE(Tile(Cid(4))->Count()->text(), QStringLiteral("\u200E1 of 9"));
        QCOMPARE(Tile(Cid(4))->ContinueButton(), nullptr);

        // "Continue" asks for the course at its last item, and only that.
        QSignalSpy opened(side->Courses(), &SCourses::Open);
        QSignalSpy continued(side.get(), &WSide::Continue);
        // The button lies on the tile, which opens its course when clicked; the click must not
        // reach the tile as well, or both signals would be sent.
        QTest::mouseClick(Tile(Cid(1))->ContinueButton(), Qt::LeftButton);
        QCOMPARE(continued.size(), 1);
        QCOMPARE(continued.first().at(0).toByteArray(), Lid);
        QCOMPARE(continued.first().at(1).toByteArray(), Cid(1));
        QCOMPARE(opened.size(), 0);
    }

    void searchOverTiles()
    {
        SideFixture::AddCourse(Lid, Cid(1), Folder("a"), Info("Digital Photography", "Light and <i>shadow</i>"), 3);
        SideFixture::AddCourse(Lid, Cid(2), Folder("b"), Info("Cooking", "Bread and soup"), 2);
        SideFixture::AddCourse(Lid, Cid(3), Folder("c"), Info("Photo Editing", "Colours"), 1);
        WSide& area = Side();
        SCourses* list = area.Courses();
        // Matches inside words and regardless of capitals: "photo" finds "Digital Photography" and
        // "Photo Editing".
        list->Search("photo");
        QVERIFY(Tile(Cid(1))->isVisible());
        QVERIFY(!Tile(Cid(2))->isVisible());
        QVERIFY(Tile(Cid(3))->isVisible());
        // Found in the description although it is written inside italic tags. Each search starts
        // from all tiles, so nothing of the previous query remains.
        list->Search("shadow");
        QVERIFY(Tile(Cid(1))->isVisible());
        QVERIFY(!Tile(Cid(3))->isVisible());
        list->Search(QString());
        for (WCourse* tile : Tiles())
            QVERIFY(tile->isVisible());

        // Rebuilding the list forgets the search row.
        list->SearchButton()->click();
        QVERIFY(list->SearchRow()->isVisible());
        // The text is set but its search is not waited for; the rebuild comes first and must empty
        // the field and bring back the title row.
        list->Field()->setText("cook");
        area.ShowCourses();
        QVERIFY(!list->SearchRow()->isVisible());
        QVERIFY(list->TitleRow()->isVisible());
        QVERIFY(list->Field()->text().isEmpty());
    }

    // Titles and descriptions written with Arabic or Persian letters, digits
    // and marks; the query is folded as the field folds it.
    void foldedSearchOverTiles_data()
    {
        // In each row, shown lists the numbers of the courses expected to stay visible, separated
        // by spaces; an empty text means that no tile matches.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("shown");
        const auto row = [](const char* name, const char* query, const char* shown) {
            QTest::newRow(name) << QString::fromUtf8(query) << QString::fromLatin1(shown);
        };
        row("arabic yeh and kaf find persian", "عكاسي", "1");
        row("persian yeh and kaf find arabic", "کتابخانه عربی", "2");
        row("heh finds teh marbuta", "مكتبه", "2");
        row("without the non-joiner", "حرفهای", "1");
        row("capitals", "PHOTO", "3");
        // Course 3 has the number in its description written with Persian digits, and the query
        // has it with Latin ones.
        row("persian digits in the description", "12", "3");
        row("direction mark before the query", "\u200ePhoto", "3");
        row("nowhere", "موسیقی", "");
    }

    void foldedSearchOverTiles()
    {
        QFETCH(QString, query);
        QFETCH(QString, shown);
        SideFixture::AddCourse(Lid, Cid(1), Folder("a"),
                               Info(QString::fromUtf8("دوره جامع عکاسی"), QString::fromUtf8("از مقدمات تا حرفه\u200cای")), 3);
        SideFixture::AddCourse(Lid, Cid(2), Folder("b"),
                               Info(QString::fromUtf8("كتابخانه عربي"), QString::fromUtf8("مكتبة")), 2);
        SideFixture::AddCourse(Lid, Cid(3), Folder("c"), Info("Photo Editing", QString::fromUtf8("درس ۱۲")), 1);
        // Search() is given text that is already folded. Calling it directly skips the field, so
        // the folding done there is repeated here.
        Side().Courses()->Search(SearchFold::Fold(query));
        // Gathers the visible tiles as text, in the form of the shown column: only course 3
        // visible gives "3". Tiles that should be hidden are checked by the same comparison.
        QStringList visible;
        for (const char n : {1, 2, 3}) {
            if (Tile(Cid(n))->isVisible())
                visible << QString::number(n);
        }
        QCOMPARE(visible.join(' '), shown);
    }

    // The field folds what is typed, and the tile still shows its title as
    // written.
    void typedSearchWithTheOtherKeyboard()
    {
        const QString persian = QString::fromUtf8("دوره جامع عکاسی حرفه\u200cای");
        SideFixture::AddCourse(Lid, Cid(1), Folder("a"), Info(persian), 2);
        SideFixture::AddCourse(Lid, Cid(2), Folder("b"), Info("Cooking"), 1);
        SCourses* list = Side().Courses();
        list->SearchButton()->click();
        // Typed with Arabic kaf and yeh, while the title has the Persian letters.
        SideFixture::Type(list->Field(), QString::fromUtf8("عكاسي"));
        // Typing hides the list at once, and it returns when the search has run. Only then do the
        // tiles tell the result, hence the wait of up to five seconds.
        QVERIFY(!list->Scroll()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(list->Scroll()->isVisible(), 5000);
        QVERIFY(Tile(Cid(1))->isVisible());
        QVERIFY(!Tile(Cid(2))->isVisible());
        // Folding serves the comparison only: the label and the tool tip keep the Persian letters
        // and the non-joiner.
        QCOMPARE(Tile(Cid(1))->findChild<QLabel*>("name")->text(), "\u200E" + persian);
        QCOMPARE(Tile(Cid(1))->findChild<QLabel*>("name")->toolTip(), persian);
    }

    void headerButtonsSwitchScreens()
    {
        SideFixture::AddCourse(Lid, Cid(1), Folder("a"), Info("A"), 1);
        WSide& area = Side();
        QSignalSpy logo(&area, &WSide::Logo);
        area.Courses()->DownloadsButton()->click();
        QCOMPARE(logo.size(), 1);
        QVERIFY(area.Downloads()->isVisible());
        QVERIFY(!area.Courses()->isVisible());
        area.Downloads()->Back()->click();
        QVERIFY(area.Courses()->isVisible());
        area.Courses()->SettingsButton()->click();
        // Two signals for two header buttons; the way back from Downloads in between added none.
        QCOMPARE(logo.size(), 2);
        QVERIFY(area.Settings()->isVisible());
        QVERIFY(!area.Downloads()->isVisible());
        area.Settings()->Back()->click();
        QVERIFY(area.Courses()->isVisible());
        QCOMPARE(area.Courses()->DownloadsButton()->toolTip(), QStringLiteral("Scheduled Downloads"));
        QCOMPARE(area.Courses()->SettingsButton()->toolTip(), QStringLiteral("Settings"));
        QCOMPARE(area.Courses()->AddButton()->toolTip(), QStringLiteral("Add Course"));
    }

    // Last: the courses table is gone afterwards.
    void failingQueryIsReported()
    {
        SideFixture::AddCourse(Lid, Cid(1), Folder("a"), Info("A"), 1);
        // Renaming makes the query fail in the database while the rows are kept, and the table can
        // be given its name back at the end.
        QVERIFY(QSqlQuery().exec("ALTER TABLE courses RENAME TO gone"));
        // Made without Side(), which would build the area before the spy could be attached. Here
        // the spy listens before Load() runs.
        auto area = std::make_unique<WSide>(network);
        QSignalSpy failed(area.get(), &WSide::DbFailed);
        QVERIFY(!area->Courses()->Load());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).value<QSqlError>().type(), QSqlError::StatementError);
        QVERIFY(!area->Courses()->isVisible());
        // The welcome screen keeps the settings (and their database reset) in reach.
        area->ShowCourses();
        // This area is never shown, so isVisible() would be false in any case; isHidden() tells
        // whether the screen itself has been hidden.
        QVERIFY(!area->Welcome()->isHidden());
        QVERIFY(QSqlQuery().exec("ALTER TABLE gone RENAME TO courses"));
    }
};

// Makes the program's main() with the QApplication that widgets need. The include after it brings
// in the meta-object code for the class, which is needed because the class is declared in a source
// file and not in a header.
QTEST_MAIN(TestCourseList)
#include "test_course_list.moc"
