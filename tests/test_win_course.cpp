// Opening and closing a course in the main window against the course
// server: the refresh and what it stores, the course picture, failures of
// the refresh, the wait while it is out, the row menu's requests, deleting
// files the scheduled worker is fetching, and a course folder reached
// through another spelling of its path.
#include "app/Win.h"
#include "app/config/Config.h"
#include "app/look/WDialog.h"
#include "controls/WFoot.h"
#include "controls/WGain.h"
#include "controls/WLogo.h"
#include "controls/WMain.h"
#include "controls/WSlider.h"
#include "downloads/ReleaseWait.h"
#include "downloads/SDownloader.h"
#include "downloads/SDownloads.h"
#include "errors/ErrorKinds.h"
#include "errors/MError.h"
#include "exam/MText.h"
#include "library/JsonRead.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/WContent.h"
#include "library/WCourse.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "store/CourseStore.h"
#include "store/ProgressStore.h"
#include "store/UserStates.h"
#include "support/PathSpelling.h"
#include "support/SmallVolume.h"
#include "support/TestMedia.h"
#include "support/WinFixture.h"
#include "video/MImage.h"
#include "video/MLoad.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QProcess>
#include <QSqlQuery>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QThread>
#include <QtTest>
#include <memory>

class TestWinCourse : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;
    const QByteArray textId = QByteArray::fromHex("7e0000000000000000000001");
    const QJsonObject user{{"confs", 0}, {"exams", QJsonArray{"e00000000000000000000099"}}};

    QJsonArray Items() const
    {
        QJsonObject text = WinFixture::Text(textId, "Welcome");
        text.insert("imgs", QJsonArray{"hello.png"});
        return {text, WinFixture::Media("av.mave", "Introduction")};
    }

    static QByteArray Picture(const QColor& colour)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Bodies of the refresh requests the server received, in order.
    QList<QByteArray> Refreshes() const
    {
        QList<QByteArray> bodies;
        for (const QJsonValue& request : fixture->Server().Requests()) {
            const QByteArray body = QByteArray::fromHex(request.toObject().value("body").toString().toLatin1());
            if (body.startsWith(QByteArray::fromHex("0b01")))
                bodies << body;
        }
        return bodies;
    }

    static QString Shown(Win& win)
    {
        MError* error = win.Main()->ErrorOverlay();
        return error->isVisible() ? error->MessageLabel()->text() : QString();
    }

    QString DataFile(const QString& name) const { return QDir(fixture->Storage()).filePath("data/" + name); }
    QString MediaPath(const QByteArray& id, bool low) const
    {
        return QDir(fixture->Storage()).filePath(MediaFile::FileName(id, low));
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    // The entries of a menu the row or tile offers now; none for no menu.
    static QStringList Entries(QMenu* menu)
    {
        QStringList texts;
        if (menu) {
            for (QAction* action : menu->actions())
                texts << action->text();
        }
        delete menu;
        return texts;
    }

    static void Choose(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                return;
            }
        }
        QFAIL(qPrintable("no menu entry " + text));
    }

    // Rows of the downloads table for an item, both variants.
    static int QueuedRows(const QByteArray& mid)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT count(*) FROM downloads WHERE mid = ?"));
        query.addBindValue(mid);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }

    static bool Queued(DownloadQueue& queue, const QByteArray& mid)
    {
        for (const DownloadQueue::Row& row : queue.Rows()) {
            if (row.mid == mid)
                return true;
        }
        return false;
    }

    static WCourse* Tile(Win& win, const QByteArray& cid)
    {
        for (WCourse* tile : win.Side()->Courses()->Content()->findChildren<WCourse*>()) {
            if (tile->Cid() == cid)
                return tile;
        }
        return nullptr;
    }

    // The scheduled worker fetches the media file of an item slowly, having
    // written its first bytes.
    void FetchSlowly(Win& win, const QByteArray& id)
    {
        QVERIFY(fixture->Server().SetRule({{"path", "*/" + MediaFile::FileName(id, false)}, {"rate", 10000}}));
        win.Side()->Downloads()->SetWindow(0, 24);
        QTRY_VERIFY(QFileInfo(MediaPath(id, false)).size() > 0);
        QVERIFY(win.Side()->Downloads()->Queue().Worker().Busy());
    }

private slots:
    void initTestCase() { fixture = std::make_unique<WinFixture>(); }
    void cleanupTestCase() { fixture.reset(); }

    void init()
    {
        fixture->Reset();
        fixture->Publish(Items(), user);
        QVERIFY(fixture->Server().AddImage(WinFixture::Lid(), WinFixture::Cid(), "cover.png", Picture(Qt::darkCyan)));
        QVERIFY(fixture->Server().AddImage(WinFixture::Lid(), WinFixture::Cid(), "hello.png", Picture(Qt::darkRed)));
    }

    void cleanup() { SideFixture::CloseDialogs(); }

    void opensACourseThroughTheServer()
    {
        Win win;
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(WinFixture::Open(win));
        QCOMPARE(win.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(win.Side()->isEnabled());

        // One refresh with no stored content: sync 0.
        QCOMPARE(Refreshes().size(), 1);
        QCOMPARE(Refreshes().first(), QByteArray::fromHex("0b01") + WinFixture::Lid() + WinFixture::Cid() + QByteArray(8, '\0'));

        // The answer is stored and shown.
        const std::optional<CourseStore::Course> row = CourseStore::Find(WinFixture::Lid(), WinFixture::Cid());
        QVERIFY(row);
        QCOMPARE(QJsonDocument::fromJson(row->data).array(), Items());
        QCOMPARE(QJsonDocument::fromJson(row->info).object().value("name").toString(), QStringLiteral("Window Course"));
        QVERIFY(row->sync >= before);
        QVERIFY(row->last >= before);
        QCOMPARE(UserStates::Load(WinFixture::Lid()), user);
        QCOMPARE(win.UserState(), user);
        QVERIFY(win.Side()->Course()->isVisible());
        QCOMPARE(win.Side()->Course()->RowCount(), 2);

        // The course picture and the pictures the items name arrive in "data".
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(DataFile("cover.png")) && QFile::exists(DataFile("hello.png")), 20000);
        QTRY_VERIFY(win.Main()->Still()->isVisible());
        QTRY_VERIFY(win.Main()->LoadingOverlay()->Hidden());

        // Another opening while this course is open does nothing.
        win.Course(WinFixture::Lid(), WinFixture::Cid());
        QCoreApplication::processEvents();
        QCOMPARE(Refreshes().size(), 1);

        // A text opens in the viewer; what its page does not scroll leaves
        // the volume alone. Going back closes the course.
        WContent* text = WinFixture::Row(win, 0);
        win.Activate(text);
        QCOMPARE(win.CurrentItem(), text);
        QVERIFY(text->Current());
        QVERIFY(win.Main()->TextView()->isVisible());
        QWheelEvent wheel(QPointF(50, 50), QPointF(win.Main()->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(win.Main(), &wheel);
        QCOMPARE(win.Main()->Foot()->Gain()->Slider()->value(), 50);
        win.CloseCourse();
        QVERIFY(!win.CourseOpen());
        QVERIFY(!win.CurrentItem());
        QVERIFY(win.Main()->LogoView()->isVisible());
        QVERIFY(win.Side()->Courses()->isVisible());
        QVERIFY(win.Side()->Course()->isHidden());

        // The next opening sends the sync the first one stored.
        QVERIFY(WinFixture::Open(win));
        QCOMPARE(Refreshes().size(), 2);
        QCOMPARE(Refreshes().last().mid(26), QByteArray::fromHex(QByteArray::number(row->sync, 16).rightJustified(16, '0')));
    }

    void refreshFailures_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<bool>("openedBefore");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rows");
        QTest::newRow("refused") << QJsonObject{{"kind", 11}, {"status", 404}} << true << false << 404 << 0;
        QTest::newRow("server failure") << QJsonObject{{"kind", 11}, {"status", 500}} << false << false << 500 << 0;
        QTest::newRow("moved") << QJsonObject{{"kind", 11}, {"status", 302}} << true << false << 302 << 0;
        QTest::newRow("unreachable") << QJsonObject{{"kind", 11}, {"drop", true}} << true << true << 3 << 2;
        QTest::newRow("unreachable, never opened") << QJsonObject{{"kind", 11}, {"drop", true}} << false << true << 3 << 0;
    }

    void refreshFailures()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(bool, openedBefore);
        QFETCH(bool, opens);
        QFETCH(int, kind);
        QFETCH(int, rows);
        Win win;
        if (openedBefore) {
            QVERIFY(WinFixture::Open(win));
            win.CloseCourse();
        }
        QVERIFY(fixture->Server().SetRule(rule));
        QCOMPARE(WinFixture::Open(win), opens);
        QCOMPARE(win.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(win.Side()->isEnabled());
        QVERIFY(win.Main()->ErrorOverlay()->isVisible());
        if (kind == 3) {
            // The network error's number follows the kind; the text is the kind's.
            const QString pattern = QRegularExpression::escape(DescribeError(3, 987654, QString()).message)
                                        .replace(QStringLiteral("987654"), QStringLiteral("[1-9][0-9]*"));
            QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(Shown(win)).hasMatch(),
                     qPrintable(Shown(win)));
            QVERIFY(win.Side()->Course()->isVisible());
            QCOMPARE(win.Side()->Course()->RowCount(), rows);
            // What the earlier opening learned of the user still counts.
            QCOMPARE(win.UserState(), openedBefore ? user : QJsonObject());
        } else {
            QCOMPARE(Shown(win), DescribeError(kind, 0, QString()).message);
            QVERIFY(win.Side()->Courses()->isVisible());
            QVERIFY(win.Side()->Course()->isHidden());
            // A closed course may be opened again.
            QVERIFY(fixture->Server().ClearRules());
            QVERIFY(WinFixture::Open(win));
        }
    }

    void drawingSettingsMakeANewSurface()
    {
        Win win;
        QVERIFY(WinFixture::Open(win));
        const QPointer<QWidget> surface = win.Main()->VideoWidget();
        QVERIFY(surface);
        emit win.Side()->SettingChanged(QStringLiteral("pcont"));
        QVERIFY(surface);
        Config::Get().quality = 3;
        emit win.Side()->SettingChanged(QStringLiteral("vquality"));
        QVERIFY(!surface);
        QVERIFY(win.Main()->VideoWidget());
        QCOMPARE(win.Main()->VideoWidget()->parentWidget(), win.Main());
        Config::Get().quality = 1;
    }

    void waitsWithoutFreezing()
    {
        Win win;
        QVERIFY(fixture->Server().SetRule({{"kind", 11}, {"delay", 3}}));
        win.Course(WinFixture::Lid(), WinFixture::Cid());
        QCOMPARE(win.cursor().shape(), Qt::WaitCursor);
        QVERIFY(!win.Side()->isEnabled());
        QVERIFY(!win.Main()->LoadingOverlay()->Hidden());
        // The window answers while the request is out, and opens nothing twice.
        QTest::keyClick(&win, Qt::Key_Up);
        QCOMPARE(win.Main()->Foot()->Gain()->Slider()->value(), 51);
        win.Course(WinFixture::Lid(), WinFixture::Cid());
        QTRY_VERIFY_WITH_TIMEOUT(win.cursor().shape() == Qt::ArrowCursor, 30000);
        QVERIFY(win.Side()->isEnabled());
        QVERIFY(win.CourseOpen());
        QCOMPARE(Refreshes().size(), 1);
    }

    void unknownCourseEndsQuietly()
    {
        Win win;
        win.Course(WinFixture::Lid(), QByteArray::fromHex("ffffffffffffffffffffffff"));
        QVERIFY(!win.CourseOpen());
        QCOMPARE(win.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(win.Side()->isEnabled());
        QVERIFY(win.Main()->LogoView()->isVisible());
        QVERIFY(win.Main()->LoadingOverlay()->Hidden());
        QVERIFY(SideFixture::Dialogs().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(Refreshes().isEmpty());
    }

    void rowMenuRequests()
    {
        Win win;
        QVERIFY(WinFixture::Open(win));
        auto* media = qobject_cast<WMedia*>(WinFixture::Row(win, 1));
        QVERIFY(media);
        const QByteArray& id = media->Row().media.id;

        win.AddDownload(media, 0);
        QSqlQuery queued(QStringLiteral("SELECT lid, cid, mid, size FROM downloads"));
        QVERIFY(queued.next());
        QCOMPARE(queued.value(0).toByteArray(), WinFixture::Lid());
        QCOMPARE(queued.value(1).toByteArray(), WinFixture::Cid());
        QCOMPARE(queued.value(2).toByteArray(), id);
        QCOMPARE(queued.value(3).toLongLong(), media->Row().media.size[0]);

        // Both files of the item go, nothing else.
        const QDir storage(fixture->Storage());
        for (const QString& name : {MediaFile::FileName(id, false), MediaFile::FileName(id, true), QStringLiteral("keep.mave")}) {
            QFile file(storage.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        win.DeleteFiles(media);
        QVERIFY(!storage.exists(MediaFile::FileName(id, false)));
        QVERIFY(!storage.exists(MediaFile::FileName(id, true)));
        QVERIFY(storage.exists(QStringLiteral("keep.mave")));
        QVERIFY(storage.exists(QStringLiteral("data")));
    }

    // Another course with the same item fetches into its own folder: its
    // row does not stand for this course's file.
    void theRowMenuCountsOnlyThisCoursesList()
    {
        Win win;
        QVERIFY(WinFixture::Open(win));
        auto* media = qobject_cast<WMedia*>(WinFixture::Row(win, 1));
        QVERIFY(media);
        DownloadQueue& queue = win.Side()->Downloads()->Queue();
        const QByteArray otherCid = QByteArray::fromHex("d1d2d3d4d5d6d7d8d9dadbdc");
        queue.SetCoursePaused(WinFixture::Lid(), otherCid, true);
        queue.Add(WinFixture::Lid(), otherCid, media->Row().media.id, false, 1000, QStringLiteral("Elsewhere"));
        QVERIFY(Entries(media->BuildMenu()).contains(QStringLiteral("Add to Download List")));

        win.AddDownload(media, 0);
        QCOMPARE(QueuedRows(media->Row().media.id), 2);
        QVERIFY(!Entries(media->BuildMenu()).contains(QStringLiteral("Add to Download List")));
    }

    // The worker lets go of the file before it goes, and the queue forgets
    // the item (both variants) instead of fetching it again or calling the
    // deleted file complete; the other item's row stays and is fetched.
    void deletingAFileTheWorkerFetches()
    {
        QJsonArray items = Items();
        items.append(WinFixture::Media("audio.mave", "Talk", true));
        fixture->Publish(items, user);
        Win win;
        QVERIFY(WinFixture::Open(win));
        auto* media = qobject_cast<WMedia*>(WinFixture::Row(win, 1));
        auto* talk = qobject_cast<WMedia*>(WinFixture::Row(win, 2));
        QVERIFY(media && talk);
        const QByteArray& id = media->Row().media.id;
        DownloadQueue& queue = win.Side()->Downloads()->Queue();
        win.AddDownload(media, 0);
        const qint64 fetched = queue.Rows().constLast().id;
        queue.Add(WinFixture::Lid(), WinFixture::Cid(), id, true, 1000, QStringLiteral("Introduction"));
        win.AddDownload(talk, 0);
        FetchSlowly(win, id);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(queue.CurrentId(), fetched);
        // Queued, part of it here: nothing to add.
        QCOMPARE(Entries(media->BuildMenu()), QStringList{"Delete File"});

        win.DeleteFiles(media);
        QVERIFY(!queue.Worker().Busy() || queue.CurrentId() != fetched);
        QCOMPARE(QueuedRows(id), 0);
        QVERIFY(!Queued(queue, id));
        QVERIFY(!QFile::exists(MediaPath(id, false)));
        QVERIFY(SideFixture::Dialogs().isEmpty());
        QCOMPARE(Entries(media->BuildMenu()), QStringList{"Add to Download List"});

        // The queue goes on with the other item, and never back to this one.
        QTRY_VERIFY_WITH_TIMEOUT(queue.Rows().isEmpty() && !queue.Worker().Busy(), 30000);
        QVERIFY(!QFile::exists(MediaPath(id, false)));
        QVERIFY(!QFile::exists(MediaPath(id, true)));
        QCOMPARE(QFileInfo(MediaPath(talk->Row().media.id, false)).size(),
                 QFileInfo(TestMedia::Path("audio.mave")).size());
    }

    // A file that stays where it was is reported, not passed over.
    void aFileThatCannotBeDeletedIsReported()
    {
        const QString folder = QDir(fixture->Storage()).filePath(QStringLiteral("volume"));
        QVERIFY(QDir().mkpath(folder));
        SmallVolume volume;
        if (!volume.Mount(folder, 1024))
            QSKIP(qPrintable(volume.Why()));
        QVERIFY(CourseStore::SetPath(WinFixture::Lid(), WinFixture::Cid(), folder));
        Win win;
        QVERIFY(WinFixture::Open(win));
        auto* media = qobject_cast<WMedia*>(WinFixture::Row(win, 1));
        QVERIFY(media);
        const QString file = QDir(folder).filePath(MediaFile::FileName(media->Row().media.id, false));
        Write(file, QByteArray(1, '\x03') + "part of it");
        // A volume with a file open for writing cannot be made read-only.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + "/data/cover.png") && QFile::exists(folder + "/data/hello.png"),
                                 20000);
        if (QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", folder}) != 0)
            QSKIP("the volume cannot be made read-only");
        win.DeleteFiles(media);
        QVERIFY(QFile::exists(file));
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        QCOMPARE(SideFixture::Message(SideFixture::Dialogs().first()), QStringLiteral("<div>Delete Failed 1.</div>"));
        QCOMPARE(Entries(media->BuildMenu()), (QStringList{"Add to Download List", "Delete File"}));
    }

    // "Delete Files" of a course takes its own media files and the pictures
    // the program fetched for it, after the worker let go of them; another
    // course in the same folder, a picture the user had there and the
    // folder itself stay.
    void deletingACoursesFilesTakesOnlyItsOwn()
    {
        const QByteArray otherCid = QByteArray::fromHex("d1d2d3d4d5d6d7d8d9dadbdc");
        const QByteArray otherId = QByteArray::fromHex("0d0000000000000000000001");
        const QJsonObject otherMedia{{"_id", JsonRead::IdHex(otherId)}, {"type", "vid"}, {"name", "Other"},
                                     {"stat", 1}, {"size", QJsonArray{1000, 0}}, {"cdn", QJsonArray{1, 0}}};
        SideFixture::AddCourse(WinFixture::Lid(), otherCid, fixture->Storage(), QByteArray("{\"name\":\"Window Course\"}"),
                               QJsonDocument(QJsonArray{otherMedia}).toJson(QJsonDocument::Compact), 0);
        Write(MediaPath(otherId, false), "the other course's");
        Write(DataFile("hello.png"), Picture(Qt::yellow));

        Win win;
        QVERIFY(WinFixture::Open(win));
        auto* media = qobject_cast<WMedia*>(WinFixture::Row(win, 1));
        QVERIFY(media);
        const QByteArray id = media->Row().media.id;
        win.AddDownload(media, 0);
        FetchSlowly(win, id);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(DataFile("cover.png")), 20000);
        win.CloseCourse();

        WCourse* tile = Tile(win, WinFixture::Cid());
        QVERIFY(tile);
        Choose(tile->BuildMenu(), "Delete Files");
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), "Delete Files"));
        DownloadQueue& queue = win.Side()->Downloads()->Queue();
        QVERIFY(!queue.Worker().Busy());
        QVERIFY(queue.Rows().isEmpty());
        QCOMPARE(QueuedRows(id), 0);
        QVERIFY(!QFile::exists(MediaPath(id, false)));
        QVERIFY(!QFile::exists(DataFile("cover.png")));
        QVERIFY(QFile::exists(DataFile("hello.png")));
        QVERIFY(QFile::exists(MediaPath(otherId, false)));
        QVERIFY(QDir(fixture->Storage()).exists(QStringLiteral("data")));
        QVERIFY(tile->Warning()->isHidden());
        QVERIFY(SideFixture::Dialogs().isEmpty());
    }

    // A file another course of the library lists in the same folder stays
    // when this course's files go: the media item both list, and a picture
    // both name.
    void sharedFilesStayWithTheOtherCourse()
    {
        const QByteArray otherCid = QByteArray::fromHex("d1d2d3d4d5d6d7d8d9dadbdc");
        const QByteArray shared = TestMedia::Id("av.mave");
        SideFixture::AddCourse(WinFixture::Lid(), otherCid, fixture->Storage(),
                               QByteArray("{\"name\":\"Other\",\"img\":\"cover.png\"}"),
                               QJsonDocument(QJsonArray{WinFixture::Media("av.mave", "Shared")}).toJson(QJsonDocument::Compact),
                               0);
        Win win;
        QVERIFY(WinFixture::Open(win));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(DataFile("cover.png")) && QFile::exists(DataFile("hello.png")), 20000);
        win.CloseCourse();
        Write(MediaPath(shared, false), "both courses'");

        Choose(Tile(win, WinFixture::Cid())->BuildMenu(), "Delete Files");
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), "Delete Files"));
        QVERIFY(QFile::exists(MediaPath(shared, false)));
        QVERIFY(QFile::exists(DataFile("cover.png")));
        QVERIFY(!QFile::exists(DataFile("hello.png")));
        QVERIFY(SideFixture::Dialogs().isEmpty());
    }

    // A tile's confirmation left open goes with the course list when a link
    // opens that very course; pressed while the course is still opening, it
    // is refused with a word. The course, its progress and its screen stay.
    void tileConfirmationsGoWithTheList_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("Delete Course") << "Delete Course";
        QTest::newRow("Delete Files") << "Delete Files";
    }

    void tileConfirmationsGoWithTheList()
    {
        QFETCH(QString, entry);
        Win win;
        QVERIFY(WinFixture::Open(win));
        WContent* lecture = WinFixture::Row(win, 1);
        win.Activate(lecture);
        QTRY_VERIFY_WITH_TIMEOUT(win.Viewing().Position() >= 1, 20000);
        win.CloseCourse();
        const QString file = MediaPath(lecture->Row().media.id, false);
        QVERIFY(QFile::exists(file));
        QVERIFY(fixture->Server().SetRule({{"kind", 11}, {"delay", 1}}));

        // Pressed while the course opens: refused.
        Choose(Tile(win, WinFixture::Cid())->BuildMenu(), entry);
        QPointer<WDialog> confirmation = SideFixture::Dialogs().last();
        win.Course(WinFixture::Lid(), WinFixture::Cid());
        QCOMPARE(win.State().Now(), WinState::Screen::Opening);
        QVERIFY(SideFixture::Press(confirmation, entry));
        QCOMPARE(SideFixture::Message(SideFixture::Dialogs().last()), QStringLiteral("<div>Course In Use.</div>"));
        QTRY_VERIFY_WITH_TIMEOUT(win.CourseOpen() && win.Side()->isEnabled(), 20000);
        SideFixture::CloseDialogs();
        win.CloseCourse();

        // Left open while a link opens the course: it goes with the list.
        Choose(Tile(win, WinFixture::Cid())->BuildMenu(), entry);
        confirmation = SideFixture::Dialogs().last();
        win.Link(QStringLiteral("marendo://%1/%2").arg(QString::fromLatin1(WinFixture::Lid().toHex()),
                                                     QString::fromLatin1(WinFixture::Cid().toHex())));
        QTRY_VERIFY_WITH_TIMEOUT(win.CourseOpen() && win.Side()->isEnabled(), 20000);
        QVERIFY(!confirmation || !confirmation->isVisible());
        QVERIFY(CourseStore::Find(WinFixture::Lid(), WinFixture::Cid()));
        QVERIFY(QFile::exists(file));
        QVERIFY(win.Side()->Course()->isVisible());
        QCOMPARE(ProgressStore::Course(WinFixture::Lid(), WinFixture::Cid()).size(), 1);
    }

    // The download worker hangs on the file (a drive that sleeps): playing
    // the item and deleting its file wait a bounded time, then leave the
    // file alone and say so; the window answers all along.
    void aHangingWorkerFreezesNothing()
    {
        Win win;
        QVERIFY(WinFixture::Open(win));
        auto* media = qobject_cast<WMedia*>(WinFixture::Row(win, 1));
        const QByteArray id = media->Row().media.id;
        win.AddDownload(media, 0);
        FetchSlowly(win, id);
        if (QTest::currentTestFailed())
            return;
        SDownloader& worker = win.Side()->Downloads()->Queue().Worker();
        QMetaObject::invokeMethod(&worker, [] { QThread::msleep(2 * ReleaseWait::LongestMs + 2000); },
                                  Qt::QueuedConnection);
        QTest::qWait(100);

        win.Activate(media);
        QCOMPARE(win.State().Now(), WinState::Screen::Idle);
        QCOMPARE(win.Engine()->PendingPlays(), 0);
        QCOMPARE(SideFixture::Message(SideFixture::Dialogs().last()), QStringLiteral("<div>File Busy.</div>"));
        SideFixture::CloseDialogs();

        win.DeleteFiles(media);
        QVERIFY(QFile::exists(MediaPath(id, false)));
        QCOMPARE(QueuedRows(id), 1);
        QCOMPARE(SideFixture::Message(SideFixture::Dialogs().last()), QStringLiteral("<div>File Busy.</div>"));
        win.Side()->Downloads()->SetWindow(-1, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!worker.Busy(), 20000);
    }

    void textPicturesOfAFolderSpelledOtherwise_data()
    {
        PathSpelling::Table();
    }

    // The course row may name its folder through a link or by any other
    // spelling of its path: the texts still show their pictures.
    void textPicturesOfAFolderSpelledOtherwise()
    {
        QFETCH(QString, spelling);
        QJsonObject text = WinFixture::Text(textId, "Welcome");
        text.insert("text", "<p>Welcome</p><p><img src=\"/img/hello.png\"></p>");
        text.insert("imgs", QJsonArray{"hello.png"});
        fixture->Publish({text}, user);
        Write(DataFile("hello.png"), Picture(Qt::darkRed));
        QTemporaryDir links;
        const QString path = PathSpelling::Spell(fixture->Storage(), spelling, links.filePath("course"));
        QVERIFY(!path.isEmpty());
        QVERIFY(CourseStore::SetPath(WinFixture::Lid(), WinFixture::Cid(), path));

        Win win;
        QVERIFY(WinFixture::Open(win));
        win.Activate(WinFixture::Row(win, 0));
        MText* viewer = win.Main()->TextView();
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->Pictures().size(), 1);
        QTextCursor cursor(viewer->document());
        cursor.setPosition(viewer->Pictures().first() + 1);
        // A picture that was read has a name of its own; a refused one none.
        QVERIFY2(cursor.charFormat().toImageFormat().name().startsWith("picture:"),
                 qPrintable(cursor.charFormat().toImageFormat().name()));
    }
};

QTEST_MAIN(TestWinCourse)
#include "test_win_course.moc"
