// "Download All" through the main window against the course server: a
// course of 500 items added in one action (in course order, passing by
// what is whole, what is listed and what has no identifier, with the sizes
// of the quality picked), a segment in the low quality, a drive too small
// (before the question and while it is open), an item asked for twice,
// "remove all of this course", and a restart mid-way after which every row
// is fetched to its end.
#include "app/Win.h"
#include "app/look/WDialog.h"
#include "controls/BButton.h"
#include "controls/WMain.h"
#include "downloads/SDownloads.h"
#include "downloads/WDownload.h"
#include "downloads/WDownloadAll.h"
#include "downloads/WDownloadCourse.h"
#include "exam/BLoad.h"
#include "exam/MExam.h"
#include "library/DriveSpace.h"
#include "library/JsonRead.h"
#include "library/SCourse.h"
#include "library/SizeText.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "playback/MediaFile.h"
#include "store/CourseStore.h"
#include "support/ExamFixture.h"
#include "support/SmallVolume.h"
#include "support/WinFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {
constexpr int Items = 500;
constexpr int Patience = 120000;

QString Hex(int n)
{
    return QStringLiteral("%1").arg(0xd0000 + n, 24, 16, QLatin1Char('0'));
}

QByteArray Id(int n)
{
    return QByteArray::fromHex(Hex(n).toLatin1());
}

enum class Kind { Segment, Text, Exam, Media, NoId, Hidden, NoHost };

// Ten segments of 50; in each a text; item 13 without an identifier, 27
// hidden, 31 without a delivery host, 449 a timed exam; every third media
// item with a low-quality file.
Kind KindOf(int n)
{
    if (n % 50 == 0)
        return Kind::Segment;
    if (n % 50 == 7)
        return Kind::Text;
    if (n == 449)
        return Kind::Exam;
    if (n == 13)
        return Kind::NoId;
    if (n == 27)
        return Kind::Hidden;
    if (n == 31)
        return Kind::NoHost;
    return Kind::Media;
}

qint64 SizeOf(int n, bool low)
{
    return low ? (n % 3 == 0 ? 300 + n : 0) : 1000 + n;
}

QJsonArray Course()
{
    QJsonArray items;
    for (int n = 0; n < Items; ++n) {
        const Kind kind = KindOf(n);
        QJsonObject item{{"_id", Hex(n)}, {"name", QStringLiteral("Item %1").arg(n)}, {"stat", kind == Kind::Hidden ? 0 : 1}};
        if (kind == Kind::Exam) {
            ExamFixture::Settings timed;
            timed.questions = 2;
            timed.minutes = 10;
            items.append(ExamFixture::Item(ExamFixture::ExamId(1), timed));
            continue;
        }
        if (kind == Kind::Segment) {
            item.insert("type", "seg");
        } else if (kind == Kind::Text) {
            item.insert("type", "txt");
        } else {
            item.insert("type", "vid");
            item.insert("size", QJsonArray{SizeOf(n, false), SizeOf(n, true)});
            item.insert("cdn", kind == Kind::NoHost ? QJsonArray() : QJsonArray{1, 1});
            if (kind == Kind::NoId)
                item.insert("_id", "no identifier");
        }
        items.append(item);
    }
    return items;
}

// What the server serves of an item: a version-3 file.
QByteArray Served(int n, bool low)
{
    QByteArray bytes(MediaFile::HeaderLength(3) + SizeOf(n, low), char('a' + n % 26));
    bytes[0] = 3;
    return bytes;
}

struct Stored {
    QByteArray mid;
    bool low = false;
    qint64 size = 0;
    QString name;
    bool operator==(const Stored& other) const
    {
        return mid == other.mid && low == other.low && size == other.size && name == other.name;
    }
};

char* toString(const Stored& row)
{
    return QTest::toString(QStringLiteral("%1%2 %3 %4").arg(QString::fromLatin1(row.mid.toHex()), row.low ? "L" : "")
                               .arg(row.size).arg(row.name));
}

QVector<Stored> StoredRows(const QByteArray& cid = WinFixture::Cid())
{
    QVector<Stored> rows;
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT mid, low, size, name FROM downloads WHERE cid = ? ORDER BY id"));
    query.addBindValue(cid);
    if (!query.exec())
        return rows;
    while (query.next())
        rows.append({query.value(0).toByteArray(), query.value(1).toInt() != 0, query.value(2).toLongLong(),
                     query.value(3).toString()});
    return rows;
}

Stored Row(int n, bool low)
{
    return {Id(n), low, SizeOf(n, low), QStringLiteral("Item %1").arg(n)};
}
}  // namespace

class TestDownloadAll : public QObject {
    Q_OBJECT

    std::unique_ptr<WinFixture> fixture;
    std::unique_ptr<Win> win;

    QString FileOf(int n, bool low) const { return QDir(fixture->Storage()).filePath(MediaFile::FileName(Id(n), low)); }

    void Write(int n, qint64 present)
    {
        QFile file(FileOf(n, false));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = Served(n, false).left(MediaFile::HeaderLength(3) + present);
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    void Open()
    {
        win = std::make_unique<Win>();
        win->resize(1000, 700);
        QVERIFY(WinFixture::Open(*win));
    }

    DownloadQueue& Queue() const { return win->Side()->Downloads()->Queue(); }

    // The open question of "Download All"; none when another dialog is on top.
    static WDownloadAll* Question()
    {
        const QList<WDialog*> dialogs = SideFixture::Dialogs();
        return dialogs.isEmpty() ? nullptr : dialogs.last()->findChild<WDownloadAll*>();
    }

    static QPushButton* AddButton()
    {
        return SideFixture::Dialogs().isEmpty() ? nullptr : SideFixture::Dialogs().last()->Buttons().constLast();
    }

    // The download list shows the queue, the queue is the table: each
    // course's group shows the first of its rows (a page of them or more),
    // in order, and says when it has more.
    void CheckList()
    {
        SDownloads* list = win->Side()->Downloads();
        QVector<qint64> stored;
        QSqlQuery query(QStringLiteral("SELECT id FROM downloads ORDER BY id"));
        while (query.next())
            stored << query.value(0).toLongLong();
        QVector<qint64> queued;
        for (const DownloadQueue::Row& row : Queue().Rows())
            queued << row.id;
        QVector<qint64> sorted = queued;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, stored);
        int index = 0;
        for (WDownloadCourse* group : list->Groups()) {
            const QByteArray lid = Queue().Rows().at(index).lid;
            const QByteArray cid = Queue().Rows().at(index).cid;
            QCOMPARE(list->Group(lid, cid), group);
            int count = 0;
            while (index + count < queued.size() && Queue().Rows().at(index + count).cid == cid
                   && Queue().Rows().at(index + count).lid == lid)
                ++count;
            // The first page, or as many pages as were asked for, or all.
            const int shown = group->List()->count();
            QVERIFY(shown == count || (shown >= SDownloads::Page && shown < count && shown % SDownloads::Page == 0));
            for (int row = 0; row < shown; ++row)
                QCOMPARE(qobject_cast<WDownload*>(group->List()->itemAt(row)->widget())->Id(), queued.at(index + row));
            QCOMPARE(group->MoreButton()->isVisibleTo(group), count > shown);
            index += count;
        }
        QCOMPARE(index, queued.size());
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<WinFixture>();
        fixture->Side().SetLanguage(QStringLiteral("English"));
    }

    void cleanupTestCase() { fixture.reset(); }

    void init()
    {
        fixture->Reset();
        fixture->Publish(Course());
        for (int n = 0; n < Items; ++n) {
            if (KindOf(n) != Kind::Media)
                continue;
            for (const bool low : {false, true}) {
                if (SizeOf(n, low) > 0)
                    QVERIFY(fixture->Server().AddMedia(WinFixture::Lid(), WinFixture::Cid(), MediaFile::FileName(Id(n), low),
                                                       Served(n, low)));
            }
        }
    }

    void cleanup()
    {
        SideFixture::CloseDialogs();
        win.reset();
    }

    // Items 2 to 4 are whole on the drive and 5 partly; 8 and 9 are in the
    // list already. "Download All" of the course adds the rest in course
    // order, after them, with the sizes of the normal files.
    void aCourseOf500ItemsInOneAction()
    {
        for (const int n : {2, 3, 4})
            Write(n, SizeOf(n, false));
        Write(5, 400);
        Open();
        SCourse* screen = win->Side()->Course();
        for (const int n : {8, 9})
            win->AddDownload(qobject_cast<WMedia*>(screen->Row(screen->IndexOf(Id(n)))), 0);

        screen->DownloadButton()->click();
        WDownloadAll* question = Question();
        QVERIFY(question);
        QVector<Stored> expected{Row(8, false), Row(9, false)};
        qint64 lacking = 0;
        for (int n = 0; n < Items; ++n) {
            if (KindOf(n) != Kind::Media || (n >= 2 && n <= 4) || n == 8 || n == 9)
                continue;
            expected << Row(n, false);
            lacking += SizeOf(n, false) - (n == 5 ? 400 : 0);
        }
        const int added = expected.size() - 2;
        QVERIFY(added > 400);
        const QString text = question->Text()->text();
        QVERIFY2(text.contains(QStringLiteral("Window Course")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Files to download: %1, with %2 still to fetch.").arg(added).arg(SizeText::Of(lacking))),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("left as they are: 5.")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Free on the drive of the course folder: %1.")
                                   .arg(SizeText::Of(*DriveSpace::Free(fixture->Storage())))),
                 qPrintable(text));
        QVERIFY(question->NormalButton()->isChecked());
        QVERIFY(AddButton()->isEnabled());

        // Asked again while the question is open: still one question.
        win->DownloadAll(WinFixture::Lid(), WinFixture::Cid(), -1);
        QCOMPARE(SideFixture::Dialogs().size(), 1);

        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), QStringLiteral("Download All")));
        QVERIFY(SideFixture::Dialogs().isEmpty());
        QCOMPARE(StoredRows(), expected);
        CheckList();
        WDownloadCourse* group = win->Side()->Downloads()->Group(WinFixture::Lid(), WinFixture::Cid());
        QVERIFY(group);
        QCOMPARE(group->Name()->toolTip(), QStringLiteral("Window Course"));
        // The list's figures count what the drive holds once it is seen.
        win->Side()->ShowDownloads();
        const qint64 whole = SizeOf(2, false) + SizeOf(3, false) + SizeOf(4, false);
        QCOMPARE(group->Figures()->text().mid(1),
                 QStringLiteral("%1 of %2 · %3 of %4 files")
                     .arg(SizeText::Of(whole + 400),
                          SizeText::Of(whole + 400 + lacking + SizeOf(8, false) + SizeOf(9, false)))
                     .arg(3)
                     .arg(expected.size() + 3));
        group->MoreButton()->click();
        CheckList();
        QCOMPARE(group->List()->count(), 2 * SDownloads::Page);

        // Asked again: nothing is left to add, and the question says so.
        win->DownloadAll(WinFixture::Lid(), WinFixture::Cid(), -1);
        QVERIFY(Question());
        QVERIFY2(Question()->Text()->text().contains(QStringLiteral("Every file of it is already on the drive or in the download list.")),
                 qPrintable(Question()->Text()->text()));
        QVERIFY(!AddButton()->isEnabled());
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), QStringLiteral("Cancel")));

        // One item asked for again says so, and stays one row.
        win->AddDownload(qobject_cast<WMedia*>(screen->Row(screen->IndexOf(Id(40)))), 0);
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        QCOMPARE(SideFixture::Message(SideFixture::Dialogs().last()),
                 QStringLiteral("<div>Item 40 is already in the download list.</div>"));
        QCOMPARE(StoredRows().size(), expected.size());
    }

    // A segment in the low quality: only its items, each in its low file
    // where it has one.
    void aSegmentInTheLowQuality()
    {
        Open();
        win->DownloadAll(WinFixture::Lid(), WinFixture::Cid(), 3);
        WDownloadAll* question = Question();
        QVERIFY(question);
        QVERIFY2(question->Text()->text().contains(QStringLiteral("Item 150")), qPrintable(question->Text()->text()));
        question->LowButton()->click();
        QVector<Stored> expected;
        qint64 lacking = 0;
        for (int n = 151; n < 200; ++n) {
            if (KindOf(n) != Kind::Media)
                continue;
            const bool low = SizeOf(n, true) > 0;
            expected << Row(n, low);
            lacking += SizeOf(n, low);
        }
        QVERIFY2(question->Text()->text().contains(QStringLiteral("Files to download: %1, with %2 still to fetch.")
                                                       .arg(expected.size())
                                                       .arg(SizeText::Of(lacking))),
                 qPrintable(question->Text()->text()));
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), QStringLiteral("Download All")));
        QCOMPARE(StoredRows(), expected);
        CheckList();
    }

    // The window's road: refused while an attempt runs; the content screen's
    // ask arriving after its course was closed is dropped, while a tile's
    // is for a course open or not; a course that left the library while
    // the question was open gets nothing.
    void theWindowsRoad()
    {
        Open();
        SCourse* screen = win->Side()->Course();
        win->Activate(screen->Row(screen->IndexOf(ExamFixture::ExamId(1))));
        QTRY_VERIFY(win->Main()->ExamOverlay()->StartButton()->isVisible());
        BLoad* start = win->Main()->ExamOverlay()->StartButton();
        QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
        QTRY_COMPARE(win->State().Now(), WinState::Screen::ExamRunning);
        win->DownloadAll(WinFixture::Lid(), WinFixture::Cid(), -1);
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        QVERIFY(!Question());
        QVERIFY(SideFixture::Message(SideFixture::Dialogs().last()).contains(QStringLiteral("exam")));
        SideFixture::CloseDialogs();
        QVERIFY(StoredRows().isEmpty());
        BLoad* end = win->Main()->ExamOverlay()->EndButton();
        QTest::mouseClick(end, Qt::LeftButton, {}, end->rect().center());
        QTRY_VERIFY(win->State().Now() != WinState::Screen::ExamRunning);
        SideFixture::CloseDialogs();

        win->CloseCourse();
        QVERIFY(!win->CourseOpen());
        emit screen->DownloadAll(2);
        QVERIFY(SideFixture::Dialogs().isEmpty());
        win->DownloadAll(WinFixture::Lid(), WinFixture::Cid(), 2);
        QVERIFY(Question());
        QVERIFY(CourseStore::Delete(WinFixture::Lid(), WinFixture::Cid()));
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), QStringLiteral("Download All")));
        QVERIFY(SideFixture::Dialogs().isEmpty());
        QVERIFY(StoredRows().isEmpty());
        // Gone from the library, the course has nothing to ask about.
        win->DownloadAll(WinFixture::Lid(), WinFixture::Cid(), -1);
        QVERIFY(SideFixture::Dialogs().isEmpty());
    }

    // A drive that cannot take what is still to fetch and keep its margin:
    // the question says so with both figures and adds nothing; room that
    // goes while the question is open is looked at again.
    void aDriveTooSmallAddsNothing()
    {
        SmallVolume volume;
        if (!volume.Mount(fixture->Storage(), 1024))
            QSKIP(qPrintable(volume.Why()));
        Open();
        win->DownloadAll(WinFixture::Lid(), WinFixture::Cid(), -1);
        QVERIFY(Question());
        const std::optional<qint64> free = DriveSpace::Free(fixture->Storage());
        QVERIFY(free && *free <= 1024 * 1024);
        qint64 lacking = 0;
        for (int n = 0; n < Items; ++n)
            lacking += KindOf(n) == Kind::Media ? SizeOf(n, false) : 0;
        const QString text = Question()->Text()->text();
        QVERIFY2(text.contains(QStringLiteral("Not enough space on the drive: %1 still to download, but only %2 free")
                                   .arg(SizeText::Of(lacking), SizeText::Of(*free))),
                 qPrintable(text));
        QVERIFY(!AddButton()->isEnabled());
        AddButton()->click();
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), QStringLiteral("Cancel")));
        QVERIFY(StoredRows().isEmpty());
        QVERIFY(Queue().Rows().isEmpty());
        volume.Unmount();

        // Room enough when asked, gone when confirmed.
        const qint64 kibibytes = (DriveSpace::Margin + 2 * 1024 * 1024) / 1024;
        if (!volume.Mount(fixture->Storage(), int(kibibytes)))
            QSKIP(qPrintable(volume.Why()));
        win->DownloadAll(WinFixture::Lid(), WinFixture::Cid(), 1);
        QVERIFY(Question());
        QVERIFY(AddButton()->isEnabled());
        QVERIFY(volume.Fill());
        AddButton()->click();
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        QVERIFY2(SideFixture::Message(SideFixture::Dialogs().last()).contains(QStringLiteral("Not enough space on the drive")),
                 qPrintable(SideFixture::Message(SideFixture::Dialogs().last())));
        QVERIFY(StoredRows().isEmpty());
        QVERIFY(Queue().Rows().isEmpty());
    }

    // "Remove all of this course" takes its rows off the list and the table
    // and stops the worker on them; another course's rows and the files on
    // the drive stay, and the worker goes on with the other course.
    void removeAllOfACourse()
    {
        const QByteArray otherCid = QByteArray::fromHex("e1e2e3e4e5e6e7e8e9eaebec");
        SideFixture::AddCourse(WinFixture::Lid(), otherCid, fixture->Storage(), QByteArray("{\"name\":\"Other\"}"),
                               QByteArray(), 0);
        QVERIFY(fixture->Server().SetRule({{"path", "*.mave"}, {"rate", 2000}}));
        Open();
        win->Side()->Downloads()->SetWindow(0, 24);
        win->DownloadAll(WinFixture::Lid(), WinFixture::Cid(), 0);
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), QStringLiteral("Download All")));
        QVERIFY(fixture->Server().AddMedia(WinFixture::Lid(), otherCid, MediaFile::FileName(Id(1), false),
                                           Served(1, false)));
        Queue().Add(WinFixture::Lid(), otherCid, Id(1), false, SizeOf(1, false), QStringLiteral("Other item"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(FileOf(1, false)).size() > 0, Patience);
        const QVector<Stored> others = StoredRows(otherCid);
        QCOMPARE(others.size(), 1);
        const qint64 present = QFileInfo(FileOf(1, false)).size();

        WDownloadCourse* group = win->Side()->Downloads()->Group(WinFixture::Lid(), WinFixture::Cid());
        QVERIFY(group);
        QCOMPARE(group->RemoveButton()->toolTip(), QStringLiteral("Remove all of this course"));
        group->RemoveButton()->click();
        QCOMPARE(SideFixture::Dialogs().size(), 1);
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), QStringLiteral("Remove")));
        QVERIFY(StoredRows().isEmpty());
        QCOMPARE(StoredRows(otherCid), others);
        CheckList();
        QCOMPARE(win->Side()->Downloads()->Groups().size(), 1);
        QVERIFY(!win->Side()->Downloads()->Group(WinFixture::Lid(), WinFixture::Cid()));
        QVERIFY(QFileInfo(FileOf(1, false)).size() >= present);
        // The other course's row is fetched next (into the same folder, the
        // file the first course had begun).
        QTRY_VERIFY_WITH_TIMEOUT(Queue().Rows().isEmpty(), Patience);
        QCOMPARE(QFileInfo(FileOf(1, false)).size(), qint64(Served(1, false).size()));
        QVERIFY(QFile::exists(FileOf(1, false)));
    }

    // Holding a course back: the worker leaves its rows and takes another
    // course's; let go, the course's rows go on.
    void pausingACourse()
    {
        const QByteArray otherCid = QByteArray::fromHex("e1e2e3e4e5e6e7e8e9eaebec");
        SideFixture::AddCourse(WinFixture::Lid(), otherCid, fixture->Storage(), QByteArray("{\"name\":\"Other\"}"),
                               QByteArray(), 0);
        Open();
        win->DownloadAll(WinFixture::Lid(), WinFixture::Cid(), 0);
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), QStringLiteral("Download All")));
        QVERIFY(fixture->Server().AddMedia(WinFixture::Lid(), otherCid, MediaFile::FileName(Id(260), false),
                                           Served(260, false)));
        Queue().Add(WinFixture::Lid(), otherCid, Id(260), false, SizeOf(260, false), QStringLiteral("Other item"));
        WDownloadCourse* group = win->Side()->Downloads()->Group(WinFixture::Lid(), WinFixture::Cid());
        QVERIFY(group);
        QCOMPARE(group->PauseButton()->toolTip(), QStringLiteral("Pause this course's downloads"));
        group->PauseButton()->click();
        QCOMPARE(group->PauseButton()->toolTip(), QStringLiteral("Resume this course's downloads"));
        win->Side()->Downloads()->SetWindow(0, 24);
        QTRY_VERIFY_WITH_TIMEOUT(StoredRows(otherCid).isEmpty(), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(!Queue().Worker().Busy(), Patience);
        QCOMPARE(StoredRows().size(), 45);
        for (int n = 1; n < 50; ++n)
            QVERIFY(!QFile::exists(FileOf(n, false)));
        group->PauseButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(StoredRows().isEmpty(), Patience);
        QCOMPARE(QFileInfo(FileOf(49, false)).size(), qint64(Served(49, false).size()));
    }

    // The program ends while a transfer is half way: at the next start the
    // rows come back in their order, the half file goes on from its size,
    // and every row is fetched to its end, each file exactly the server's.
    void aRestartMidwayResumesEveryRow()
    {
        QVERIFY(fixture->Server().SetRule(
            {{"path", "*" + MediaFile::FileName(Id(120), false)}, {"times", 1}, {"stall_after", 600}, {"stall_seconds", 60}}));
        Open();
        win->Side()->Downloads()->SetWindow(0, 24);
        win->DownloadAll(WinFixture::Lid(), WinFixture::Cid(), -1);
        QVERIFY(SideFixture::Press(SideFixture::Dialogs().last(), QStringLiteral("Download All")));
        const QVector<Stored> all = StoredRows();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(FileOf(120, false)).size() >= 600, Patience);
        QCOMPARE(QFileInfo(FileOf(119, false)).size(), qint64(Served(119, false).size()));
        const QVector<Stored> left = StoredRows();
        QVERIFY(left.size() < all.size());
        QCOMPARE(left.constFirst().mid, Id(120));
        QVERIFY(!QFile::exists(FileOf(121, false)));
        win->close();
        win.reset();

        win = std::make_unique<Win>();
        QCOMPARE(StoredRows(), left);
        QCOMPARE(Queue().Rows().size(), left.size());
        CheckList();
        fixture->Server().ClearLog();
        win->Side()->Downloads()->SetWindow(0, 24);
        QTRY_VERIFY_WITH_TIMEOUT(Queue().Rows().isEmpty(), Patience);
        QVERIFY(StoredRows().isEmpty());
        for (const Stored& row : all) {
            QFile file(QDir(fixture->Storage()).filePath(MediaFile::FileName(row.mid, false)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const int n = row.name.mid(5).toInt();
            QVERIFY2(file.readAll() == Served(n, false), qPrintable(row.name));
        }
        // The half file went on from where it stopped.
        bool resumed = false;
        for (const QJsonValue& request : fixture->Server().Requests()) {
            const QJsonObject entry = request.toObject();
            if (entry.value("path").toString().endsWith(MediaFile::FileName(Id(120), false)))
                resumed = entry.value("query").toString().contains(QRegularExpression("bytes=[1-9]"));
        }
        QVERIFY(resumed);
    }
};

QTEST_MAIN(TestDownloadAll)
#include "test_download_all.moc"
