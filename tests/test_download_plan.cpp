// The plain decisions behind "Download All" and the download list's course
// groups: how much of a media file is on the drive, what a segment or a
// course adds and what it passes by, whether the drive has room, how a size
// reads in the learner's language, and a course's figures in the list.
#include "downloads/DownloadTally.h"
#include "downloads/WDownloadAll.h"
#include "library/CourseContent.h"
#include "library/DownloadPlan.h"
#include "library/DriveSpace.h"
#include "library/MediaMenu.h"
#include "library/SizeText.h"
#include "playback/MediaFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {
constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
constexpr qint64 GiB = 1024 * MiB;
constexpr qint64 TiB = 1024 * GiB;

// Pads to 24 hex digits, the text of a 12-byte identifier: 10 becomes twenty-three zeros and an
// "a".
QString Hex(int n)
{
    return QStringLiteral("%1").arg(n, 24, 16, QLatin1Char('0'));
}

// The raw bytes of the identifier that Hex writes as text. The JSON items carry the text while
// file names and list lookups take the bytes, so both must come from the same n.
QByteArray Id(int n)
{
    return QByteArray::fromHex(Hex(n).toLatin1());
}

// Builds one media item as course JSON. The sizes stand as normal, then low, and a low of 0 means
// the item has no low variant. Odd numbers become "vid" and even ones "aud", so both kinds run
// through the same plan.
QJsonObject Media(int n, qint64 normal, qint64 low, int stat = 1, const QJsonArray& cdn = {1, 1})
{
    return {{"_id", Hex(n)},           {"type", n % 2 ? "vid" : "aud"}, {"name", QStringLiteral("Item %1").arg(n)},
            {"stat", stat},            {"size", QJsonArray{normal, low}}, {"cdn", cdn}};
}

QJsonObject Other(int n, const QString& type)
{
    return {{"_id", Hex(n)}, {"type", type}, {"name", QStringLiteral("%1 %2").arg(type).arg(n)}, {"stat", 1}};
}

// Top level: 1, a text; segment 0: 2 .. 8 and an exam; segment 1: 9, a
// hidden 10, 11 without hosts, 12 whose identifier is no identifier, 13
// with no sizes, 2 again; segment 2: texts only.
QJsonArray Items()
{
    // Only the identifier is spoilt; the sizes and hosts stay valid, so nothing but the identifier
    // can be why this item makes no row.
    QJsonObject noId = Media(12, 500, 0);
    noId.insert("_id", "not an id");
    return {Media(1, 1000, 0),
            Other(100, "txt"),
            Other(200, "seg"),
            Media(2, 2000, 200),
            Media(3, 3000, 300),
            Media(4, 4000, 0),
            Media(5, 5000, 500),
            Other(101, "exm"),
            Media(6, 6 * GiB, 0),
            Media(7, 7000, 700),
            Media(8, 8000, 0),
            Other(201, "seg"),
            Media(9, 9000, 900),
            Media(10, 10000, 0, 0),
            Media(11, 11000, 0, 1, QJsonArray()),
            noId,
            Media(13, 0, 0),
            Media(2, 2000, 200),
            Other(202, "seg"),
            Other(102, "txt")};
}

// A version-3 file of an item with present media bytes after its header.
void WriteFile(const QDir& folder, int n, bool low, qint64 present, char version = 3)
{
    // The normal and the low variant of an item are separate files, so the flag decides which of
    // the two a test finds on the drive.
    QFile file(folder.filePath(MediaFile::FileName(Id(n), low)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A version without a known header length gets a file of one byte, the version itself, and
    // present is ignored. For a known version the header is added on top, so present counts media
    // bytes only.
    QByteArray bytes(MediaFile::HeaderLength(version) < 0 ? 1 : MediaFile::HeaderLength(version) + present, '\0');
    bytes[0] = version;
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Marks a low entry with " L", so that one comparison of lists checks the choice of items, their
// order and the quality taken for each.
QStringList Names(const QVector<DownloadPlan::Entry>& entries)
{
    QStringList names;
    for (const DownloadPlan::Entry& entry : entries)
        names << entry.name + (entry.low ? QStringLiteral(" L") : QString());
    return names;
}
}  // namespace

class TestDownloadPlan : public QObject {
    Q_OBJECT

    QTemporaryDir storage;
    // A default QDir is the working directory; initTestCase points it at the temporary one before
    // any test writes or removes files.
    QDir folder;

    CourseContent Content() const { return CourseContent::Parse(folder, Items(), QJsonObject()); }

private slots:
    void initTestCase()
    {
        QVERIFY(storage.isValid());
        folder = QDir(storage.path());
    }

    // Qt Test runs this before each data row too, so no row sees the files of the row before it.
    void init()
    {
        for (const QString& name : folder.entryList(QDir::Files))
            QVERIFY(folder.remove(name));
    }

    // Each row gives the media bytes written and the bytes that should be counted for an item of
    // 1000.
    void presentMedia_data()
    {
        QTest::addColumn<int>("version");  // -1: no file, -2: an empty file
        QTest::addColumn<qint64>("written");
        QTest::addColumn<qint64>("present");
        QTest::newRow("no file") << -1 << qint64(0) << qint64(0);
        QTest::newRow("empty") << -2 << qint64(0) << qint64(0);
        QTest::newRow("header only") << 3 << qint64(0) << qint64(0);
        QTest::newRow("part") << 3 << qint64(400) << qint64(400);
        QTest::newRow("whole") << 3 << qint64(1000) << qint64(1000);
        // The count stops at the item's size: 1200 bytes written for an item of 1000 read as 1000.
        QTest::newRow("more than whole") << 3 << qint64(1200) << qint64(1000);
        // The header must be taken off by the file's own version, or the 400 media bytes would
        // come out wrong.
        QTest::newRow("version 0, longer header") << 0 << qint64(400) << qint64(400);
        // The file is a single byte, yet the item counts as present in full, so a file in a format
        // the program does not know is not fetched again.
        QTest::newRow("unknown version counts whole") << 9 << qint64(0) << qint64(1000);
    }

    void presentMedia()
    {
        QFETCH(int, version);
        QFETCH(qint64, written);
        QFETCH(qint64, present);
        const QString path = folder.filePath(MediaFile::FileName(Id(1), false));
        // Version -1 matches neither branch and leaves no file at all. The empty file is closed at
        // the end of its block, before it is measured.
        if (version == -2) {
            QFile empty(path);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        } else if (version >= 0) {
            WriteFile(folder, 1, false, written, char(version));
        }
        QCOMPARE(MediaFile::PresentMedia(path, 1000), present);
        // An item is missing as soon as one byte lacks, so a part file of 400 still counts as
        // missing and an unknown version does not.
        QCOMPARE(MediaMenu::Missing(path, 1000), present < 1000);
    }

    void sizeWording_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0 bytes";
        QTest::newRow("below nothing") << qint64(-5) << "0 bytes";
        QTest::newRow("bytes") << qint64(1023) << "1023 bytes";
        QTest::newRow("one KB") << KiB << "1 KB";
        QTest::newRow("a decimal below ten") << qint64(1536) << "1.5 KB";
        // 10640 bytes are 10.39 KB; from ten on the decimal is dropped.
        QTest::newRow("whole from ten") << 10 * KiB + 400 << "10 KB";
        // 1048575 bytes are 1023.999 KB, which would round to "1024 KB"; the rounded figure has to
        // move up to the next unit.
        QTest::newRow("rounds up to the next unit") << MiB - 1 << "1 MB";
        // With one decimal 9.97 rounds to 10.0, which must then be written like other figures from
        // ten on, without the decimal.
        QTest::newRow("rounds up to ten") << qint64(9.97 * MiB) << "10 MB";
        // 123456789 / 1048576 is 117.74, so figures from ten on are rounded, not cut off.
        QTest::newRow("a lecture") << qint64(123456789) << "118 MB";
        QTest::newRow("a course") << GiB + GiB / 2 << "1.5 GB";
        QTest::newRow("gigabytes") << 350 * GiB << "350 GB";
        QTest::newRow("terabytes") << 5 * TiB << "5 TB";
        QTest::newRow("the largest unit goes on") << 2048 * TiB << "2048 TB";
    }

    void sizeWording()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(SizeText::Of(bytes), text);
    }

    // The unit is the learner's word; the figure stays as the program
    // writes figures everywhere.
    void sizeWordingInFarsi()
    {
        QTranslator farsi;
        QVERIFY(farsi.load(QStringLiteral(":/qm/Farsi")));
        QCoreApplication::installTranslator(&farsi);
        // Both texts are made before the translator is taken out, and compared only afterwards: a
        // failing QCOMPARE returns at once and would leave Farsi installed for the tests that
        // follow.
        const QString megabytes = SizeText::Of(350 * MiB);
        const QString gigabytes = SizeText::Of(GiB + GiB / 2);
        QCoreApplication::removeTranslator(&farsi);
        QCOMPARE(megabytes, QStringLiteral("350 مگابایت"));
        QCOMPARE(gigabytes, QStringLiteral("1.5 گیگابایت"));
    }

    void driveRoom_data()
    {
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<bool>("enough");
        // Zero needed is enough even on a full drive, where the margin itself is not there.
        QTest::newRow("nothing needs no room") << qint64(0) << qint64(0) << true;
        // The limit is inclusive: exactly the margin may be left over, and the next row shows that
        // one byte less is refused.
        QTest::newRow("the margin stays") << GiB << GiB + DriveSpace::Margin << true;
        QTest::newRow("a byte into the margin") << GiB << GiB + DriveSpace::Margin - 1 << false;
        // 90 MiB would be left over, which is less than the margin.
        QTest::newRow("it fits, the margin does not") << 10 * MiB << 100 * MiB << false;
        QTest::newRow("far more than 32 bits") << 50 * GiB << 2 * TiB << true;
        QTest::newRow("more than the drive") << 3 * TiB << 2 * TiB << false;
    }

    void driveRoom()
    {
        QFETCH(qint64, needed);
        QFETCH(qint64, free);
        QFETCH(bool, enough);
        QCOMPARE(DriveSpace::Enough(needed, free), enough);
    }

    void driveFreeSpace()
    {
        // The result is an optional, so "cannot be told" stays apart from a full drive with 0
        // bytes free. An empty path and a folder that does not exist both give no value.
        QVERIFY(!DriveSpace::Free(QString()));
        QVERIFY(!DriveSpace::Free(folder.filePath(QStringLiteral("missing"))));
        const std::optional<qint64> free = DriveSpace::Free(folder.path());
        QVERIFY(free);
        QVERIFY(*free > 0);
    }

    // Files on the drive: 1 whole, 3 (normal) half, 4 whole in the low
    // quality it has not, 5 low whole, 7 of an unknown format. In the list:
    // 8. Items 10, 11 and 12 make no row, 13 has no size, and 2 comes twice.
    void plan_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<bool>("low");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<qint64>("lacking");
        QTest::addColumn<int>("complete");
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("unsized");
        QTest::addColumn<bool>("hasLow");
        // Complete are 1 and 7, listed is 8, unsized is 13. Item 3 lacks 3000 - 1500; items 4 and
        // 5 lack their full size, because a file in the low quality does not count for the normal
        // one.
        QTest::newRow("whole course, normal")
            << int(DownloadPlan::WholeCourse) << false
            << QStringList{"Item 2", "Item 3", "Item 4", "Item 5", "Item 6", "Item 9"}
            << qint64(2000 + 1500 + 4000 + 5000 + 6 * GiB + 9000) << 2 << 1 << 1 << true;
        // Complete are 1, which has only the normal variant, and 5, whose low file is whole. Items
        // 4 and 6 fall back to normal, and 7 is wanted again because its unreadable file is the
        // normal variant.
        QTest::newRow("whole course, low where there is one")
            << int(DownloadPlan::WholeCourse) << true
            << QStringList{"Item 2 L", "Item 3 L", "Item 4", "Item 6", "Item 7 L", "Item 9 L"}
            << qint64(200 + 300 + 4000 + 6 * GiB + 700 + 900) << 2 << 1 << 1 << true;
        // Item 1 stands above the first segment and so belongs to none: only 7 is complete here,
        // not two items as in the whole course.
        QTest::newRow("a segment") << 0 << false
                                   << QStringList{"Item 2", "Item 3", "Item 4", "Item 5", "Item 6"}
                                   << qint64(2000 + 1500 + 4000 + 5000 + 6 * GiB) << 1 << 1 << 0 << true;
        // Item 2 is dropped as a repeat only within one plan; asked for alone, this segment adds
        // it after 9.
        QTest::newRow("a segment whose only item comes twice")
            << 1 << false << QStringList{"Item 9", "Item 2"} << qint64(9000 + 2000) << 0 << 0 << 1 << true;
        QTest::newRow("a segment of texts") << 2 << true << QStringList() << qint64(0) << 0 << 0 << 0 << false;
        // A segment number past the end gives an empty plan rather than an error.
        QTest::newRow("no such segment") << 7 << false << QStringList() << qint64(0) << 0 << 0 << 0 << false;
    }

    void plan()
    {
        QFETCH(int, segment);
        QFETCH(bool, low);
        QFETCH(QStringList, added);
        QFETCH(qint64, lacking);
        QFETCH(int, complete);
        QFETCH(int, listed);
        QFETCH(int, unsized);
        QFETCH(bool, hasLow);
        WriteFile(folder, 1, false, 1000);
        WriteFile(folder, 3, false, 1500);
        WriteFile(folder, 4, true, 400);
        WriteFile(folder, 5, true, 500);
        // The present count of 0 has no effect with version 9: the file is one byte and counts as
        // whole.
        WriteFile(folder, 7, false, 0, 9);
        const DownloadPlan plan(Content(), segment, folder.path(), QStringLiteral("Course"));
        const QSet<QByteArray> inList{Id(8)};
        // The list is asked by identifier alone, so an item already listed is passed by whichever
        // quality is wanted now.
        const DownloadPlan::Result result = plan.For(low, [&inList](const QByteArray& mid) { return inList.contains(mid); });
        QCOMPARE(Names(result.entries), added);
        QCOMPARE(result.lacking, lacking);
        QCOMPARE(result.complete, complete);
        QCOMPARE(result.listed, listed);
        QCOMPARE(result.unsized, unsized);
        QCOMPARE(plan.HasLow(), hasLow);
        // The folder exists, so the free space must be known; the next check reads the optional's
        // value.
        QVERIFY(result.free);
        // Six gibibytes do not fit on the test's drive and its margin, or they do.
        QCOMPARE(result.Fits(), DriveSpace::Enough(lacking, *result.free));
        // Fitting is not enough: an empty plan needs no room and fits, yet there is nothing to
        // add.
        QCOMPARE(result.Addable(), !added.isEmpty() && result.Fits());
        // A segment takes its own name as title; the whole course and the unknown segment 7 fall
        // back to the name passed to the constructor.
        QCOMPARE(plan.Title(), segment == 0 ? QStringLiteral("seg 200") : segment == 1 ? QStringLiteral("seg 201")
                               : segment == 2 ? QStringLiteral("seg 202") : QStringLiteral("Course"));

        const QVector<DownloadStore::Row> rows = DownloadPlan::Rows(result, "L", "C");
        QCOMPARE(rows.size(), result.entries.size());
        for (int index = 0; index < rows.size(); ++index) {
            const DownloadPlan::Entry& entry = result.entries.at(index);
            QCOMPARE(rows.at(index).lid, QByteArray("L"));
            QCOMPARE(rows.at(index).cid, QByteArray("C"));
            QCOMPARE(rows.at(index).mid, entry.mid);
            QCOMPARE(rows.at(index).low, entry.low);
            QCOMPARE(rows.at(index).size, entry.size);
            QCOMPARE(rows.at(index).name, entry.name);
            // A whole item makes no entry, so each entry lacks at least one byte and at most its
            // full size.
            QVERIFY(entry.lacking > 0 && entry.lacking <= entry.size);
        }
    }

    // Without a folder nothing is on the drive and there is no free space.
    void aCourseWithoutAFolder()
    {
        WriteFile(folder, 1, false, 1000);
        const DownloadPlan plan(Content(), 0, QString());
        const DownloadPlan::Result result = plan.For(false, [](const QByteArray&) { return false; });
        // The seven are items 2 to 8: with no folder none is complete, and the callback calls none
        // listed.
        QCOMPARE(result.entries.size(), 7);
        QCOMPARE(result.complete, 0);
        QVERIFY(!result.free);
        QVERIFY(!result.Fits());
        QVERIFY(!result.Addable());
    }

    // What the question says when the plan cannot be added: no media items
    // (a course never opened), nothing left, no folder, no room.
    void refusals()
    {
        // Fills in a result by hand, so each refusal can be reached without arranging files or a
        // full drive. The entries are blank, since only their number matters here.
        const auto refusal = [](int entries, int passed, std::optional<qint64> free, qint64 lacking) {
            DownloadPlan::Result result;
            result.entries.resize(entries);
            result.listed = passed;
            result.free = free;
            result.lacking = lacking;
            return WDownloadAll::Refusal(result);
        };
        QCOMPARE(refusal(0, 0, 10 * GiB, 0), QStringLiteral("No Media."));
        // Three items passed by show that the course does have media, which tells this case from
        // "No Media."
        QCOMPARE(refusal(0, 3, 10 * GiB, 0), QStringLiteral("Nothing To Download."));
        QCOMPARE(refusal(2, 0, std::nullopt, 2000), QStringLiteral("Drive Missing."));
        // The figures are what is lacking and what is free, margin included. After 2 MiB only 1
        // MiB less than the margin would remain, so the plan is refused.
        QCOMPARE(refusal(2, 0, DriveSpace::Margin + MiB, 2 * MiB), QStringLiteral("Drive Short 2 MB 257 MB."));
        // One more free MiB leaves exactly the margin, and an empty text means the plan may be
        // added.
        QVERIFY(refusal(2, 0, DriveSpace::Margin + 2 * MiB, 2 * MiB).isEmpty());
    }

    // The course's figures: its rows (3 half, 8 nothing) and its items
    // whole on the drive (1 normal, 5 low), nothing else.
    void courseFigures()
    {
        WriteFile(folder, 1, false, 1000);
        WriteFile(folder, 3, false, 1500);
        WriteFile(folder, 5, true, 500);
        // Item 9 is neither a row nor whole, so its 4000 bytes stay out of the first sum.
        WriteFile(folder, 9, false, 4000);
        const CourseContent content = Content();
        DownloadStore::Row three;
        three.id = 30;
        three.mid = Id(3);
        three.size = 3000;
        DownloadStore::Row eight;
        eight.id = 80;
        eight.mid = Id(8);
        eight.size = 8000;
        DownloadTally tally(&content, folder.path(), {three, eight});
        // The figures are bytes present, bytes in total, whole items and all items: 3000 of 12500,
        // with 1 and 5 whole among 1, 3, 5 and 8.
        QCOMPARE(tally.Sum(), (DownloadTally::Figures{1000 + 1500 + 500, 1000 + 3000 + 500 + 8000, 2, 4}));
        QVERIFY(tally.Has(30) && tally.Has(80) && !tally.Has(90));

        // Half of the whole file of 8 (header too) has come.
        tally.Progress(80, 50);
        // The percentage covers the file with its header of 184 bytes: half of 8184 is 4092, less
        // the header 3908 media bytes.
        QCOMPARE(tally.Sum().present, qint64(1000 + 1500 + 500 + (8000 + 184) / 2 - 184));
        // No row has the number 90 yet, so this report must change nothing.
        tally.Progress(90, 50);
        QCOMPARE(tally.Sum().items, 4);

        // 9 comes into the list: its part on the drive counts.
        DownloadStore::Row nine;
        nine.id = 90;
        nine.mid = Id(9);
        nine.size = 9000;
        tally.Listed({nine});
        QCOMPARE(tally.Sum().items, 5);
        QCOMPARE(tally.Sum().total, qint64(1000 + 3000 + 500 + 8000 + 9000));

        // 3 is done: it counts on as whole; 8 is taken off unfinished: it goes.
        WriteFile(folder, 3, false, 3000);
        tally.Left({30, 80, 99});
        // Items 1, 3 and 5 are whole and 9 is the one row left, at 4000 of 9000. The unknown
        // number 99 is ignored.
        QCOMPARE(tally.Sum(), (DownloadTally::Figures{1000 + 3000 + 500 + 4000, 1000 + 3000 + 500 + 9000, 3, 4}));
        QVERIFY(!tally.Has(30));

        // Asked for again in the other quality, the whole item counts as its row.
        DownloadStore::Row fiveNormal;
        fiveNormal.id = 50;
        fiveNormal.mid = Id(5);
        fiveNormal.size = 5000;
        tally.Listed({fiveNormal});
        // Item 5 is counted once: its 500 of 500 in low gives way to 0 of 5000 in normal, so one
        // whole item fewer but still four items.
        QCOMPARE(tally.Sum(), (DownloadTally::Figures{1000 + 3000 + 4000, 1000 + 3000 + 5000 + 9000, 2, 4}));
    }

    // A course gone from the library counts its rows alone.
    void figuresOfACourseGone()
    {
        WriteFile(folder, 1, false, 1000);
        DownloadStore::Row row;
        row.id = 1;
        row.mid = Id(2);
        row.size = 2000;
        // With no course content there are no items to look up, so the whole file of item 1 adds
        // nothing and the row stands at 0 of 2000.
        const DownloadTally tally(nullptr, QString(), {row});
        QCOMPARE(tally.Sum(), (DownloadTally::Figures{0, 2000, 0, 1}));
    }
};

// Runs with a QCoreApplication only, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDownloadPlan)
#include "test_download_plan.moc"
