// Opening and closing a course in the main window against the course
// server: the refresh and what it stores, the course picture, failures of
// the refresh, the wait while it is out, and the row menu's requests.
#include "app/Config.h"
#include "app/Win.h"
#include "controls/WFoot.h"
#include "controls/WGain.h"
#include "controls/WLogo.h"
#include "controls/WMain.h"
#include "controls/WSlider.h"
#include "errors/ErrorKinds.h"
#include "errors/MError.h"
#include "exam/MText.h"
#include "library/JsonRead.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/WContent.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "net/UserStates.h"
#include "playback/MediaFile.h"
#include "store/CourseStore.h"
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
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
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
};

QTEST_MAIN(TestWinCourse)
#include "test_win_course.moc"
