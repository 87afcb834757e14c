// What must hold when things go wrong in the middle of a play, with the real
// window, decoder, fetcher and course server: a drive too full for the file.
#include "app/Win.h"
#include "controls/WFoot.h"
#include "controls/WMain.h"
#include "controls/WSlider.h"
#include "errors/ErrorKinds.h"
#include "errors/MError.h"
#include "playback/MediaFile.h"
#include "support/TestMedia.h"
#include "support/WinFixture.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStorageInfo>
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
}  // namespace

class TestEngineMidplay : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;
    static int Second(Win& win) { return win.Main()->Foot()->Seek()->value(); }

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
        fixture->Publish({WinFixture::Media("big.mave", "Lecture"), WinFixture::Media("audio.mave", "Talk", true)});
    }

    void cleanup() { SideFixture::CloseDialogs(); }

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
        const QString lectureName = MediaFile::FileName(TestMedia::Item("big.mave").id, false);
        QVERIFY(QFile::copy(TestMedia::Path("audio.mave"), QDir(storage).filePath(talk)));
        const QByteArray part = Contents(TestMedia::Path("big.mave")).left(1 << 20);
        {
            QFile file(QDir(storage).filePath(lectureName));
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
        const QString message = error->MessageLabel()->text();
        QCOMPARE(message, DescribeError(14, int(missing / (1 << 20)), drive.rootPath() + QChar(0x200E)).message);
        QVERIFY(error->RetryButton()->isVisible());
        QVERIFY(!win.IsPlaying());

        QCOMPARE(QDir(storage).entryList(QDir::Files, QDir::Name), before);
        QCOMPARE(Contents(QDir(storage).filePath(lectureName)), part);
        QCOMPARE(Contents(QDir(storage).filePath(talk)), Contents(TestMedia::Path("audio.mave")));

        // What is already whole still plays.
        auto* other = WinFixture::Row(win, 1);
        win.Activate(other);
        QTRY_VERIFY_WITH_TIMEOUT(win.IsPlaying() && Second(win) >= 1, Patience(30000));
        win.StopItem(false, false);
    }
};

QTEST_MAIN(TestEngineMidplay)
#include "test_engine_midplay.moc"
