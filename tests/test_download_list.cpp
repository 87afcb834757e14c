// The download list over the real queue and worker, fetching from the course
// server: the information texts, rows added and deleted, a transfer that
// progresses, pauses and completes, error rows and "Reset Errors", a row
// whose course left the library, the folder and help buttons.
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "downloads/SDownloads.h"
#include "downloads/WDownload.h"
#include "downloads/WDownloadCourse.h"
#include "library/SizeText.h"
#include "playback/MediaFile.h"
#include "support/CourseServer.h"
#include "support/SideFixture.h"
#include "support/UrlCatcher.h"
#include "video/WLoad.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The fixture and the server last for the whole run, while the list is built by each test through
// Make and dropped in cleanup. The clock is a plain member that the list reads through a callback,
// so a test moves time by assigning to it.
class TestDownloadList : public QObject {
    Q_OBJECT

    std::unique_ptr<SideFixture> fixture;
    std::unique_ptr<CourseServer> server;
    std::unique_ptr<SDownloads> list;
    QTemporaryDir storage;
    QDateTime clock;
    const QByteArray lid = QByteArray(12, '\x5a');
    const QByteArray cid = QByteArray(12, '\x6b');
    // Counts the media without its header: with the 184 bytes of HeaderLength(3) the whole file
    // has 40184.
    static constexpr qint64 MediaSize = 40000;

    // The argument is a raw byte value, so Mid(1) ends in the byte 0x01 and not in the digit; the
    // result has 12 bytes like the other ids.
    static QByteArray Mid(char n) { return QByteArray(11, '\x7c') + n; }
    // A subfolder, so that init can wipe it without removing the temporary folder itself.
    QString Folder() const { return storage.filePath("course"); }

    SDownloads& Make()
    {
        // The assignment builds the new list before it destroys an old one. A test that acts out a
        // restart therefore has to reset the list first, or two would exist for a moment.
        list = std::make_unique<SDownloads>(nullptr, [this] { return clock; });
        list->resize(350, 400);
        list->show();
        return *list;
    }

    // The window 1 to 6, open at 03:00.
    void OpenWindow()
    {
        // The clock is set before the window, so that the hour is already inside it when SetWindow
        // is called.
        clock = QDateTime(QDate(2024, 3, 16), QTime(3, 0));
        list->SetWindow(1, 6);
        QVERIFY(list->Queue().WindowOpen());
    }

    void Serve(char n)
    {
        QByteArray bytes(MediaFile::HeaderLength(3) + MediaSize, '\x11');
        // The first byte carries the same 3 that HeaderLength was asked about, so the header
        // length and the content agree.
        bytes[0] = 3;
        QVERIFY(server->AddMedia(lid, cid, MediaFile::FileName(Mid(n), false), bytes));
    }

    // Gives null for an empty list as well as for several rows, so callers check the result before
    // using it.
    WDownload* OnlyRow() const { return list->Rows().size() == 1 ? list->Rows().first() : nullptr; }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<SideFixture>();
        server = std::make_unique<CourseServer>();
        QVERIFY2(server->Start(), qPrintable(server->Error()));
    }

    void cleanupTestCase() { server.reset(); }

    void init()
    {
        SideFixture::Clear();
        QVERIFY(server->Reset());
        // Several tests use the same media ids and so the same file names; a file left by one test
        // would look like a partial or finished download to the next.
        QDir(Folder()).removeRecursively();
        QVERIFY(QDir().mkpath(Folder()));
        SideFixture::AddCourse(lid, cid, Folder(), QJsonObject{{"name", "Course"}}, 1);
        // Noon lies outside the window 1 to 6 used by the tests, so rows can be added and looked
        // at before OpenWindow moves the clock to 03:00.
        clock = QDateTime(QDate(2024, 3, 16), QTime(12, 0));
    }

    void cleanup()
    {
        // Qt Test runs this after a failed test too, so dialogs left open by an early return do
        // not reach the next test.
        SideFixture::CloseDialogs();
        list.reset();
    }

    void emptyAndOff()
    {
        SDownloads& downloads = Make();
        QCOMPARE(downloads.Title()->text(), QStringLiteral("Download List"));
        QVERIFY(downloads.Rows().isEmpty());
        QVERIFY(downloads.EmptyLabel()->isVisible());
        QCOMPARE(downloads.EmptyLabel()->text(), QStringLiteral("Downloads Empty."));
        QVERIFY(downloads.OffLabel()->isVisible());
        QVERIFY(downloads.OffLabel()->y() < downloads.EmptyLabel()->y());
        QVERIFY(!downloads.PauseButton()->isVisible());
        QVERIFY(!downloads.ResetButton()->isVisible());
        QVERIFY(downloads.HelpButton()->isVisible());
        QCOMPARE(downloads.HelpButton()->toolTip(), QStringLiteral("Downloads Help"));

        downloads.SetWindow(1, 6);
        QVERIFY(!downloads.OffLabel()->isVisible());
        QVERIFY(downloads.PauseButton()->isVisible());
        // A start of -1 switches scheduled downloading off, which brings the information text back
        // and hides the pause button.
        downloads.SetWindow(-1, 0);
        QVERIFY(downloads.OffLabel()->isVisible());
        QVERIFY(!downloads.PauseButton()->isVisible());

        // Has to exist before the click, so that the address is recorded in its list.
        UrlCatcher urls({"https", "file"});
        downloads.HelpButton()->click();
        QCOMPARE(urls.opened, QList<QUrl>{QUrl("https://app.marendo.test/player/help/downloads")});
    }

    void rowsAddedAndDeleted()
    {
        SDownloads& downloads = Make();
        const QString longName = "A media item whose name is far too long to fit into the row of the list";
        downloads.Add(lid, cid, Mid(1), false, MediaSize, "Short");
        downloads.Add(lid, cid, Mid(2), true, MediaSize, longName);
        QCOMPARE(downloads.Rows().size(), 2);
        QVERIFY(!downloads.EmptyLabel()->isVisible());
        QCOMPARE(SideFixture::Count("downloads"), 2);
        WDownload* second = downloads.Rows().at(1);
        // The name is shortened with an ellipsis to at most 200 pixels, and the tooltip keeps the
        // full text.
        QVERIFY(second->Name()->text().endsWith(QChar(0x2026)));
        QVERIFY(second->Name()->fontMetrics().horizontalAdvance(second->Name()->text()) <= 200);
        QCOMPARE(second->Name()->toolTip(), longName);
        QVERIFY(second->Percent()->text().isEmpty());
        // The spinner and the error icon are null until a row first needs them. Later they are
        // hidden and not removed, so other tests check visibility instead.
        QVERIFY(!second->Spinner());
        QVERIFY(!second->ErrorIcon());
        QCOMPARE(second->DeleteButton()->toolTip(), QStringLiteral("Delete"));

        // Rows come back in order after a restart.
        list.reset();
        SDownloads& again = Make();
        QCOMPARE(again.Rows().size(), 2);
        QCOMPARE(again.Rows().at(0)->Name()->text(), QStringLiteral("Short"));
        QVERIFY(!again.EmptyLabel()->isVisible());

        // Rows is asked again for each click, because a deletion shifts the positions: the second
        // click at 0 hits the former second row.
        again.Rows().at(0)->DeleteButton()->click();
        QCOMPARE(again.Rows().size(), 1);
        QVERIFY(!again.EmptyLabel()->isVisible());
        again.Rows().at(0)->DeleteButton()->click();
        QVERIFY(again.Rows().isEmpty());
        QVERIFY(again.EmptyLabel()->isVisible());
        QCOMPARE(SideFixture::Count("downloads"), 0);
    }

    void transferProgressesPausesAndCompletes()
    {
        Serve(1);
        // The rule holds for one request, so the one made after the pause is served in full. The
        // stall of 60 seconds outlasts the waits of 20 seconds below, so the test cannot pass by
        // sitting it out.
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"times", 1}, {"stall_after", 10000}, {"stall_seconds", 60}}));
        SDownloads& downloads = Make();
        downloads.Add(lid, cid, Mid(1), false, MediaSize, "Lesson");
        WDownload* row = OnlyRow();
        QVERIFY(row);
        OpenWindow();
        QCOMPARE(downloads.PauseButton()->icon().cacheKey() != 0, true);
        QVERIFY(row->Spinner());
        QTRY_VERIFY(row->Spinner()->isVisible());
        QVERIFY(row->Spinner()->Spinning());
        // 10000 of 40184 bytes arrive, then the host stalls.
        QTRY_COMPARE_WITH_TIMEOUT(row->Percent()->text(), QStringLiteral("24%"), 20000);

        // The queue is paused at once, but the spinner is waited for because the transfer winds
        // down through the event loop. 10000 of 40184 is 24.9 percent, shown as 24 because the
        // fraction is cut off, and that figure has to survive the pause.
        downloads.PauseButton()->click();
        QVERIFY(downloads.Queue().Paused());
        QTRY_VERIFY_WITH_TIMEOUT(!row->Spinner()->isVisible(), 20000);
        QCOMPARE(row->Percent()->text(), QStringLiteral("24%"));
        QVERIFY(!row->ErrorIcon());

        downloads.PauseButton()->click();
        // A finished row leaves the list, so the row pointer must not be used from here on.
        QTRY_VERIFY_WITH_TIMEOUT(downloads.Rows().isEmpty(), 20000);
        QVERIFY(downloads.EmptyLabel()->isVisible());
        QCOMPARE(QFileInfo(QDir(Folder()).filePath(MediaFile::FileName(Mid(1), false))).size(),
                 MediaFile::HeaderLength(3) + MediaSize);
    }

    void errorsAndTheirReset()
    {
        // The host refuses the file; another row's course has left the library;
        // a third row's folder cannot hold files.
        QVERIFY(server->SetRule({{"path", "*.mave"}, {"status", 404}}));
        // A plain file takes the place of a parent folder, so the path blocker/course below it can
        // neither be created nor hold a download.
        QFile blocker(storage.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray brokenCid(12, '\x6c');
        SideFixture::AddCourse(lid, brokenCid, storage.filePath("blocker/course"), QJsonObject(), 1);
        SDownloads& downloads = Make();
        downloads.Add(lid, cid, Mid(1), false, MediaSize, "Refused");
        // This library id was never added by init, which makes the row an orphan although its
        // course id is known.
        downloads.Add(QByteArray(12, '\x01'), cid, Mid(2), false, MediaSize, "Orphan");
        downloads.Add(lid, brokenCid, Mid(3), false, MediaSize, "Unwritable");
        OpenWindow();
        // A copy of the pointers, kept so that the rows can still be told apart after the list
        // itself has changed.
        const QList<WDownload*> rows = downloads.Rows();
        QTRY_VERIFY_WITH_TIMEOUT(rows.at(0)->ErrorIcon() && rows.at(1)->ErrorIcon() && rows.at(2)->ErrorIcon(), 20000);
        // A refusal by the host keeps its HTTP status as the row's status, while the two local
        // failures use values of their own and explain themselves in the tooltip.
        QCOMPARE(rows.at(0)->Status(), 404);
        QVERIFY(rows.at(0)->ErrorIcon()->toolTip().isEmpty());
        QCOMPARE(rows.at(1)->Status(), int(DownloadQueue::CourseGone));
        QCOMPARE(rows.at(1)->ErrorIcon()->toolTip(), QStringLiteral("Course Gone."));
        QCOMPARE(rows.at(2)->Status(), int(SDownloader::CannotOpen));
        // The number is the error of the failed open and may differ between systems, so any value
        // but zero is accepted.
        QVERIFY2(QRegularExpression("^File Open [1-9][0-9]*\\.$").match(rows.at(2)->ErrorIcon()->toolTip()).hasMatch(),
                 qPrintable(rows.at(2)->ErrorIcon()->toolTip()));
        for (WDownload* row : rows) {
            QVERIFY(row->ErrorIcon()->isVisible());
            // A row that failed before any transfer may never have had a spinner, hence the null
            // check.
            QVERIFY(!row->Spinner() || !row->Spinner()->isVisible());
        }
        QVERIFY(downloads.ResetButton()->isVisible());

        // Reset: icons and button go, and the queue starts again.
        QVERIFY(server->ClearRules());
        Serve(1);
        // Taken before the click, so that a higher count later proves that the queue went back to
        // the server.
        const int requests = server->Requests().size();
        downloads.ResetButton()->click();
        QVERIFY(!downloads.ResetButton()->isVisible());
        // Checked without waiting: once the event loop runs, the two hopeless rows fail again and
        // show their icons.
        for (WDownload* row : rows)
            QVERIFY(!row->ErrorIcon()->isVisible());
        // The first row can now complete and leaves the list; its pointer is only compared here,
        // never followed.
        QTRY_VERIFY_WITH_TIMEOUT(!downloads.Rows().contains(rows.at(0)), 20000);
        QVERIFY(server->Requests().size() > requests);
        // The rows that cannot work fail again on their own.
        QTRY_VERIFY_WITH_TIMEOUT(rows.at(1)->ErrorIcon()->isVisible() && rows.at(2)->ErrorIcon()->isVisible(), 20000);
    }

    // Rows stand under their course, the courses in the order of work; a
    // course shows its first rows and more when asked; its figures count
    // what is on the drive once the list is seen; its buttons hold it back
    // and take it off.
    void rowsGroupedByCourse()
    {
        const QByteArray otherCid(12, '\x6d');
        SideFixture::AddCourse(lid, otherCid, Folder(), QJsonObject{{"name", "Other"}}, 2);
        QFile part(QDir(Folder()).filePath(MediaFile::FileName(Mid(2), false)));
        QVERIFY(part.open(QIODevice::WriteOnly));
        // Makes a partial file of 184 header bytes and 10000 media bytes. The figures below show
        // 9.8 KB, which is 10000 / 1024; with the header counted it would be 9.9.
        part.write(QByteArray(1, '\x03') + QByteArray(MediaFile::HeaderLength(3) - 1 + 10000, '\0'));
        part.close();
        SDownloads& downloads = Make();
        // Hidden while the rows are added, to show that the figures stay empty until the list is
        // seen.
        downloads.hide();
        downloads.Add(lid, cid, Mid(1), false, MediaSize, "First");
        downloads.Add(lid, otherCid, Mid(1), false, MediaSize, "Elsewhere");
        QVector<DownloadStore::Row> many;
        // Adds Page + 10 items to the first course, which then has Page + 11 with "First". The
        // number is split over the last two id bytes, so ids stay distinct beyond 255.
        for (int n = 2; n < 2 + SDownloads::Page + 10; ++n)
            many.append({0, lid, cid, QByteArray(10, '\x7c') + char(n / 256) + char(n % 256), false, MediaSize,
                         QStringLiteral("Item %1").arg(n)});
        // The loop gives item 2 an id ending in 00 02, whereas Mid(2) ends in 7c 02; it is
        // replaced so that the item matches the partial file on the drive.
        many[0].mid = Mid(2);
        QCOMPARE(downloads.Queue().AddAll(many), SDownloads::Page + 10);

        const QList<WDownloadCourse*> groups = downloads.Groups();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0), downloads.Group(lid, cid));
        QCOMPARE(groups.at(0)->Name()->toolTip(), QStringLiteral("Course"));
        QCOMPARE(groups.at(1)->Name()->toolTip(), QStringLiteral("Other"));
        QCOMPARE(groups.at(0)->List()->count(), SDownloads::Page);
        QCOMPARE(groups.at(1)->List()->count(), 1);
        QVERIFY(groups.at(0)->Figures()->text().isEmpty());
        QCOMPARE(downloads.Rows().size(), SDownloads::Page + 1);
        // "Item 2" was added after "Elsewhere" but comes before it, since rows are listed course
        // by course.
        QCOMPARE(downloads.Rows().at(1)->Name()->text(), QStringLiteral("Item 2"));
        // A row past the first page is in the queue but has no widget yet, so Row gives null. Of
        // Page + 11 rows, 11 are left for the button to offer.
        QVERIFY(!downloads.Row(downloads.Queue().Rows().at(SDownloads::Page).id));
        QCOMPARE(groups.at(0)->MoreButton()->text(), QStringLiteral("Show More 11."));

        downloads.show();
        QCOMPARE(groups.at(0)->Figures()->text().mid(1),
                 QStringLiteral("Course Downloads 9.8 KB %1 0 %2.")
                     .arg(SizeText::Of(MediaSize * (SDownloads::Page + 11)))
                     .arg(SDownloads::Page + 11));
        groups.at(0)->MoreButton()->click();
        QCOMPARE(groups.at(0)->List()->count(), SDownloads::Page + 11);
        // isVisibleTo asks about the button relative to its group, so the answer does not depend
        // on whether the windows around it are shown.
        QVERIFY(!groups.at(0)->MoreButton()->isVisibleTo(groups.at(0)));

        groups.at(0)->PauseButton()->click();
        QVERIFY(downloads.Queue().CoursePaused(lid, cid));
        QCOMPARE(groups.at(0)->PauseButton()->toolTip(), QStringLiteral("Resume Course"));
        groups.at(0)->RemoveButton()->click();
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        QCOMPARE(SideFixture::Message(SideFixture::Dialogs().first()), QStringLiteral("<div>Remove Course Downloads Course?</div>"));
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().first(), "Remove"));
        // The other group must be the same widget as before and not a rebuilt one, as the pointers
        // are compared.
        QCOMPARE(downloads.Groups(), QList<WDownloadCourse*>{groups.at(1)});
        QCOMPARE(downloads.Rows().size(), 1);
        QCOMPARE(SideFixture::Count("downloads"), 1);
        // Taking a course off the list clears its rows from the database but leaves the partial
        // file on the drive.
        QVERIFY(QFile::exists(QDir(Folder()).filePath(MediaFile::FileName(Mid(2), false))));
    }

    void folderButton()
    {
        SDownloads& downloads = Make();
        downloads.Add(lid, cid, Mid(1), false, MediaSize, "Here");
        downloads.Add(QByteArray(12, '\x01'), cid, Mid(2), false, MediaSize, "Orphan");
        UrlCatcher urls({"https", "file"});
        QCOMPARE(downloads.Rows().at(0)->FolderButton()->toolTip(), QStringLiteral("Open Folder"));
        downloads.Rows().at(0)->FolderButton()->click();
        QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(Folder())});
        downloads.Rows().at(1)->FolderButton()->click();
        // For the orphan there is no folder to open, so the count stays at 1 and a dialog appears
        // instead.
        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        QCOMPARE(SideFixture::Message(SideFixture::Dialogs().first()), QStringLiteral("<div>Course Gone.</div>"));
    }
};

// Creates the application object that widgets need before the test object is built, and runs the
// slots in the order they are declared.
QTEST_MAIN(TestDownloadList)
#include "test_download_list.moc"
