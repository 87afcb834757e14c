// What must hold when things go wrong in the middle of a play, with the real
// window, decoder, fetcher and course server: the window closed while a
// video still downloads, the network gone and back, and a drive too full
// for the file.
#include "app/Win.h"
#include "app/config/Config.h"
#include "controls/WFoot.h"
#include "controls/WMain.h"
#include "controls/WSlider.h"
#include "errors/ErrorKinds.h"
#include "errors/MError.h"
#include "playback/Decoder.h"
#include "playback/MediaFile.h"
#include "support/TestMedia.h"
#include "support/WinFixture.h"
#include "video/MLoad.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QUrlQuery>
#include <QtTest>
#include <memory>

namespace {
int Patience(int ms)
{
    const double factor = qEnvironmentVariable("MARENDO_TEST_PATIENCE").toDouble();
    return int(ms * (factor > 0 ? factor : 1.0));
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The offsets ("bytes") from which the content hosts were asked for a file.
QList<qint64> AskedOffsets(const QJsonArray& requests, const QString& fileName)
{
    QList<qint64> offsets;
    for (const QJsonValue& value : requests) {
        const QJsonObject request = value.toObject();
        if (request.value("path").toString().endsWith(fileName))
            offsets.append(QUrlQuery(request.value("query").toString()).queryItemValue(QStringLiteral("bytes")).toLongLong());
    }
    return offsets;
}

// The large lecture: eight seconds of a big picture, about 9.5 MB.
QString LectureFile()
{
    return MediaFile::FileName(TestMedia::Item("big.mave").id, false);
}
}  // namespace

class TestEngineMidplay : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;
    QVector<int> positions;

    static int Second(Win& win) { return win.Main()->Foot()->Seek()->value(); }

    void Listen(Win& win)
    {
        positions.clear();
        connect(win.Engine(), &Decoder::Playing, this, [this](int second, bool) {
            if (second >= 0)
                positions.append(second);
        });
    }

    QString LocalFile() const { return QDir(fixture->Storage()).filePath(LectureFile()); }

    // What the window shows, for a failure message.
    QByteArray State(Win& win) const
    {
        return QStringLiteral("playing %1, second %2, file %3 bytes, loading %4 '%5', error %6 '%7'")
            .arg(win.IsPlaying())
            .arg(Second(win))
            .arg(QFileInfo(LocalFile()).size())
            .arg(win.Main()->LoadingOverlay()->isVisible())
            .arg(win.Main()->LoadingOverlay()->Status()->text())
            .arg(win.Main()->ErrorOverlay()->isVisible())
            .arg(win.Main()->ErrorOverlay()->MessageLabel()->text())
            .toUtf8();
    }

    // The lecture plays from a server that sends it at about twice its rate,
    // with the least read-ahead: the play starts long before the file is whole.
    void PlayWhileDownloading(Win& win, int second)
    {
        QVERIFY(fixture->Server().SetRule({{"path", "*" + LectureFile()}, {"rate", 2000000}}));
        QVERIFY(WinFixture::Open(win));
        Listen(win);
        win.Activate(WinFixture::Row(win, 0));
        QTRY_VERIFY2_WITH_TIMEOUT(win.IsPlaying() && Second(win) >= second, State(win).constData(), Patience(30000));
        QVERIFY2(QFileInfo(LocalFile()).size() < QFileInfo(TestMedia::Path("big.mave")).size(),
                 "the file was whole already");
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(TestMedia::Path("big.mave")), "build the testmedia target");
        fixture = std::make_unique<WinFixture>();
    }

    void cleanupTestCase() { fixture.reset(); }

    void init()
    {
        fixture->Reset();
        Config::Get().cache = 1;
        fixture->Publish({WinFixture::Media("big.mave", "Lecture"), WinFixture::Media("audio.mave", "Talk", true)});
        QVERIFY(fixture->Server().AddMediaFile(WinFixture::Lid(), WinFixture::Cid(), LectureFile(),
                                               TestMedia::Path("big.mave")));
    }

    void cleanup() { SideFixture::CloseDialogs(); }

    void closingWhileDownloadingKeepsEveryByteAndThePosition()
    {
        const QByteArray source = Contents(TestMedia::Path("big.mave"));
        qint64 before = 0;
        {
            Win win;
            PlayWhileDownloading(win, 2);
            if (QTest::currentTestFailed())
                return;
            before = QFileInfo(LocalFile()).size();
            win.close();
            QVERIFY(win.Closed());
            QVERIFY(!positions.isEmpty() && positions.last() >= 2);
            QCOMPARE(WinFixture::SavedPosition(TestMedia::Item("big.mave").id), std::optional<int>(positions.last()));
        }
        // Every byte that had arrived is still there, and each is the server's.
        const QByteArray kept = Contents(LocalFile());
        QVERIFY2(kept.size() >= before, qPrintable(QStringLiteral("%1 < %2").arg(kept.size()).arg(before)));
        QVERIFY(kept == source.left(kept.size()));

        // The next play asks only for the rest. (This lecture is too short
        // to resume at its position: that takes more than 30 s to its end.)
        QVERIFY(fixture->Server().ClearRules());
        QVERIFY(fixture->Server().ClearLog());
        Win win;
        QVERIFY(WinFixture::Open(win));
        win.Activate(WinFixture::Row(win, 0));
        QTRY_VERIFY_WITH_TIMEOUT(win.IsPlaying(), Patience(30000));
        if (kept.size() < source.size()) {
            // Playing may start from the bytes kept before the server has
            // logged the request for the rest.
            QList<qint64> offsets;
            QTRY_VERIFY_WITH_TIMEOUT(
                !(offsets = AskedOffsets(fixture->Server().Requests(), LectureFile())).isEmpty(),
                Patience(30000));
            QCOMPARE(offsets.first(), qint64(kept.size()));
        }
        QTRY_VERIFY_WITH_TIMEOUT(Contents(LocalFile()) == source, Patience(30000));
    }

    void networkGoneAndBackPlaysOn()
    {
        Win win;
        PlayWhileDownloading(win, 1);
        if (QTest::currentTestFailed())
            return;

        fixture->Server().Pull();
        // What has arrived plays out; then the loading indicator waits, and
        // names the network error once the attempts have gone on for a while.
        MLoad* loading = win.Main()->LoadingOverlay();
        QTRY_VERIFY2_WITH_TIMEOUT(loading->isVisible(), State(win).constData(), Patience(30000));
        QTRY_VERIFY2_WITH_TIMEOUT(loading->Status()->text().contains(QStringLiteral(" while downloading from ")),
                                  State(win).constData(), Patience(30000));
        QVERIFY(!win.Main()->ErrorOverlay()->isVisible());
        QVERIFY(win.IsPlaying());
        const int waitedAt = Second(win);

        // The server is back: the play goes on by itself.
        QVERIFY2(fixture->Server().PlugIn(), qPrintable(fixture->Server().Error()));
        QTRY_VERIFY2_WITH_TIMEOUT(Second(win) >= waitedAt + 2, State(win).constData(), Patience(40000));
        QVERIFY(!loading->isVisible());
        QVERIFY(win.IsPlaying());
    }

    // A drive with too little room: the user is told how much to free up,
    // and nothing already on it is lost.
    void fullDriveIsToldAndNothingIsDeleted()
    {
        const QString storage = fixture->Storage();
        QProcess mount;
        mount.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=3m", "tmpfs", storage});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            QSKIP("a small drive needs a tmpfs mount, which this user may not make");
        const auto unmount = qScopeGuard([&storage] { QProcess::execute(QStringLiteral("umount"), {storage}); });

        // Already there: the talk whole, and the first megabyte of the lecture.
        const QString talk = MediaFile::FileName(TestMedia::Item("audio.mave").id, false);
        QVERIFY(QFile::copy(TestMedia::Path("audio.mave"), QDir(storage).filePath(talk)));
        const QByteArray part = Contents(TestMedia::Path("big.mave")).left(1 << 20);
        {
            QFile file(LocalFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(part), qint64(part.size()));
        }
        const QStringList before = QDir(storage).entryList(QDir::Files, QDir::Name);

        Win win;
        QVERIFY(WinFixture::Open(win));
        win.Activate(WinFixture::Row(win, 0));
        MError* error = win.Main()->ErrorOverlay();
        QTRY_VERIFY_WITH_TIMEOUT(error->isVisible(), Patience(20000));
        const QStorageInfo drive(storage);
        const qint64 missing = QFileInfo(TestMedia::Path("big.mave")).size() - part.size() - drive.bytesAvailable();
        QCOMPARE(error->MessageLabel()->text(),
                 DescribeError(14, int(missing / (1 << 20)), drive.rootPath() + QChar(0x200E)).message);
        QVERIFY(error->RetryButton()->isVisible());
        QVERIFY(!win.IsPlaying());

        QCOMPARE(QDir(storage).entryList(QDir::Files, QDir::Name), before);
        QCOMPARE(Contents(LocalFile()), part);
        QCOMPARE(Contents(QDir(storage).filePath(talk)), Contents(TestMedia::Path("audio.mave")));

        // What is already whole still plays.
        win.Activate(WinFixture::Row(win, 1));
        QTRY_VERIFY_WITH_TIMEOUT(win.IsPlaying() && Second(win) >= 1, Patience(30000));
        win.StopItem(false, false);
    }
};

QTEST_MAIN(TestEngineMidplay)
#include "test_engine_midplay.moc"
