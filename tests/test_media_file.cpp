/*
 * Tests MediaFile, which keeps a media item on disk as a versioned header followed by the media
 * bytes. A typical test fills a file with OpenWith(), calls Inspect() to take the version and
 * present size from disk, then ReadHeader() to check the identifier, and then Read() at positions
 * counted from the start of the media. Failures are compared by kind and code through Thrown().
 * init() gives each test a fresh folder and cleanup() removes it; tests about free space mount a
 * small volume over that folder first. One test lets a thread append while the main thread reads.
 */
#include "errors/EX.h"
#include "library/MediaItem.h"
#include "playback/MediaFile.h"
#include "support/SmallVolume.h"
#include "support/TestMedia.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {
constexpr qint64 MiB = 1048576;
// The kinds expected in this file are positive, so -1 cannot be mistaken for one of them.
constexpr int NothingThrown = -1;
constexpr int Version3Header = 184;

// Twelve bytes, which become the 24 hexadecimal digits of the file name. OtherId differs from it
// in each position.
const QByteArray OwnId = QByteArray::fromHex("0123456789abcdef01234567");
const QByteArray OtherId = QByteArray::fromHex("76543210fedcba9876543210");

// The error an action throws; kind NothingThrown when it returns normally.
EX Thrown(const std::function<void()>& action)
{
    // Only EX is caught; another exception type passes through to the test framework. The caught
    // error is returned by value, so it outlives the catch block.
    try {
        action();
    } catch (const EX& error) {
        return error;
    }
    return EX{NothingThrown, 0, QString()};
}

// A header of the version's length with the identifier at the given offset
// (none when negative); the other bytes are a filler unlike either identifier.
QByteArray Header(int version, int headerLength, const QByteArray& id, int idOffset)
{
    // The identifier replaces as many bytes as it has, which keeps the length, so the offset must
    // leave room for all twelve. The version is narrowed to one byte: 255 is stored as 0xff.
    QByteArray header(headerLength, '\x5a');
    header[0] = static_cast<char>(version);
    if (idOffset >= 0)
        header.replace(idOffset, id.size(), id);
    return header;
}

QByteArray OwnHeader(int version)
{
    // Use this for versions 0 to 3 only, since HeaderLength() gives -1 for others. Version 0
    // carries no identifier, and version 2 has it two bytes further on than versions 1 and 3.
    const int idOffset = version == 2 ? 15 : version == 0 ? -1 : 13;
    return Header(version, MediaFile::HeaderLength(version), OwnId, idOffset);
}

// Media bytes whose value depends on the position, so that a read from the
// wrong offset shows.
QByteArray MediaBytes(qint64 size)
{
    QByteArray bytes(static_cast<int>(size), Qt::Uninitialized);
    // i * 7 alone would repeat after 256 bytes; i / 251 shifts the pattern. Byte 0 is 0, while
    // byte 256 is (1792 + 1) & 0xff = 1, so a read that is off by 256 shows as well. The size must
    // fit in an int.
    for (qint64 i = 0; i < size; ++i)
        bytes[static_cast<int>(i)] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too. The file closes on return, before a MediaFile opens
    // the same path.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Index of the first byte where the two differ; -1 when they are equal.
int FirstDifference(const QByteArray& a, const QByteArray& b)
{
    const int common = qMin(a.size(), b.size());
    for (int i = 0; i < common; ++i)
        if (a.at(i) != b.at(i))
            return i;
    // When one array is the start of the other, the answer is the shorter length: 3 bytes against
    // the same 3 plus one more gives 3.
    return a.size() == b.size() ? -1 : common;
}

qint64 FileSize(const QString& path)
{
    // A new QFileInfo each time reads the size from disk, independent of what MediaFile reports in
    // PresentSize().
    return QFileInfo(path).size();
}
}  // namespace

class TestMediaFile : public QObject {
    Q_OBJECT

private:
    // Replaced for each test, so no file is left over from an earlier one.
    std::unique_ptr<QTemporaryDir> folder;
    SmallVolume volume;

    QString FolderPath(const QString& name) const { return QDir(folder->path()).filePath(name); }

    // Opens a file in the test's folder, first filled with the given bytes;
    // false when they could not be written.
    bool OpenWith(MediaFile& file, const QByteArray& bytes)
    {
        const QString name = MediaFile::FileName(OwnId, false);
        if (!WriteFile(FolderPath(name), bytes))
            return false;
        // Open() comes after the bytes are written and is not followed by Inspect(); the tests
        // call that themselves, because some expect it to throw.
        file.Open(QDir(folder->path()), name);
        return true;
    }

    // Opens a copy of a kit file, stored under its item's name as a course
    // folder would hold it (the kit itself is shared and stays untouched);
    // false when there is no such kit file.
    bool OpenKitFile(MediaFile& file, const QString& kitName)
    {
        const QString name = MediaFile::FileName(TestMedia::Id(kitName), false);
        // QFile::copy() does not overwrite, so this also relies on the name being free in the
        // fresh folder. The name comes from the item's identifier, which may differ from the one
        // inside the header.
        if (!QFile::copy(TestMedia::Path(kitName), FolderPath(name)))
            return false;
        file.Open(QDir(folder->path()), name);
        return true;
    }

    // Mounts a fresh 4 MiB tmpfs volume over the test's folder, so that the
    // free-space figures are known. Empty when mounted, else why not.
    QString MountSmallVolume()
    {
        // The size is in KiB: 4096 KiB are 4 MiB. Call this before writing files, because a mount
        // hides what the folder held until then. Callers skip their test when the reason is not
        // empty.
        return volume.Mount(folder->path(), 4096) ? QString() : volume.Why();
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }

    void cleanup()
    {
        // The volume lies over the folder, so it must be unmounted before the folder can be
        // removed. Tests that mounted nothing pass through here as well.
        volume.Unmount();
        folder.reset();
    }

    void fileNameFollowsTheVariant_data()
    {
        QTest::addColumn<qint64>("lowSize");
        QTest::addColumn<bool>("lowComplexity");
        QTest::addColumn<QString>("name");
        QTest::newRow("normal asked") << qint64(500) << false << "0123456789abcdef01234567.mave";
        QTest::newRow("low asked, item has one") << qint64(500) << true << "0123456789abcdef01234567L.mave";
        // The low variant is used only when it is asked for and its size is above 0; otherwise the
        // name falls back to the one without the L.
        QTest::newRow("low asked, item has none") << qint64(0) << true << "0123456789abcdef01234567.mave";
        QTest::newRow("normal asked, item has none") << qint64(0) << false << "0123456789abcdef01234567.mave";
    }

    void fileNameFollowsTheVariant()
    {
        QFETCH(qint64, lowSize);
        QFETCH(bool, lowComplexity);
        QFETCH(QString, name);
        MediaItem item;
        item.id = OwnId;
        item.size[0] = 1000;
        // Index 0 holds the size of the normal variant and index 1 that of the low one.
        item.size[1] = lowSize;
        QCOMPARE(MediaFile::FileName(item.id, MediaFile::UseLow(item, lowComplexity)), name);
    }

    void headerLengthByVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("length");
        QTest::newRow("0") << 0 << 186;
        QTest::newRow("1") << 1 << 184;
        QTest::newRow("2") << 2 << 186;
        QTest::newRow("3") << 3 << 184;
        // -1 marks a version without a known header length, above the range as well as below it.
        QTest::newRow("4") << 4 << -1;
        QTest::newRow("255") << 255 << -1;
        QTest::newRow("-1") << -1 << -1;
    }

    void headerLengthByVersion()
    {
        QFETCH(int, version);
        QFETCH(int, length);
        QCOMPARE(MediaFile::HeaderLength(version), length);
    }

    void missingFileIsCreatedEmptyAtTheCurrentVersion()
    {
        const QString name = MediaFile::FileName(OwnId, false);
        MediaFile file;
        file.Open(QDir(folder->path()), name);
        QVERIFY(QFileInfo::exists(FolderPath(name)));
        file.Inspect();
        // With no first byte to read, the version is the current one, 3. That makes the full size
        // 184 + 1000 = 1184.
        QCOMPARE(file.Version(), 3);
        QCOMPARE(file.PresentSize(), qint64(0));
        QCOMPARE(file.FullSize(1000), qint64(1184));
        QVERIFY(!file.Complete(1000));
        QVERIFY(!file.HeaderReady(1000));
        QCOMPARE(FileSize(FolderPath(name)), qint64(0));
    }

    void openFailureIsKind11()
    {
        MediaFile file;
        // The parent folder does not exist, so the file cannot be created. The code carries Qt's
        // own file error.
        const EX error = Thrown([&] { file.Open(QDir(FolderPath(QStringLiteral("missing"))), QStringLiteral("x.mave")); });
        QCOMPARE(error.kind, 11);
        QCOMPARE(error.code, static_cast<int>(QFileDevice::OpenError));
        QVERIFY(!file.IsOpen());
    }

    void inspectTakesTheVersionFromTheFirstByte_data()
    {
        QTest::addColumn<int>("version");
        for (int version = 0; version <= 3; ++version)
            QTest::addRow("version %d", version) << version;
    }

    void inspectTakesTheVersionFromTheFirstByte()
    {
        QFETCH(int, version);
        // The media bytes make the present size differ from the bare header length, so the two
        // cannot be confused.
        const QByteArray bytes = OwnHeader(version) + MediaBytes(300);
        MediaFile file;
        QVERIFY(OpenWith(file, bytes));
        file.Inspect();
        QCOMPARE(file.Version(), version);
        QCOMPARE(file.HeaderLength(), MediaFile::HeaderLength(version));
        QCOMPARE(file.PresentSize(), qint64(bytes.size()));
    }

    void newerVersionIsRefusedAtInspect_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("4") << 4;
        QTest::newRow("5") << 5;
        // 255 also shows that the first byte is taken as unsigned; read as a signed char it would
        // be -1.
        QTest::newRow("255") << 255;
    }

    void newerVersionIsRefusedAtInspect()
    {
        QFETCH(int, version);
        // The header length is given directly, since HeaderLength() has only -1 for these
        // versions.
        const QByteArray bytes = Header(version, Version3Header, OwnId, 13) + MediaBytes(300);
        MediaFile file;
        QVERIFY(OpenWith(file, bytes));
        const EX error = Thrown([&] { file.Inspect(); });
        QCOMPARE(error.kind, 581);
        QCOMPARE(error.code, 0);
        QVERIFY(error.text.isEmpty());
        // A refused file must stay as it was: neither truncated nor restarted.
        QCOMPARE(FileSize(file.Path()), qint64(bytes.size()));
    }

    void completeAtHeaderPlusMediaSize_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<qint64>("present");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("headerReady");
        const qint64 media = 1000;
        // Columns are filled in the order they are added, so the media size comes last in each
        // row.
        QTest::addColumn<qint64>("mediaSize");
        QTest::newRow("v3 exactly complete") << 3 << 184 + media << true << true << media;
        QTest::newRow("v3 one byte short") << 3 << 183 + media << false << true << media;
        // A file longer than needed still counts as complete.
        QTest::newRow("v3 one byte more") << 3 << 185 + media << true << true << media;
        QTest::newRow("v1 exactly complete") << 1 << 184 + media << true << true << media;
        // Files of versions 0 to 2 have a ready header only once they are complete: here 1183 of
        // 1184 bytes are present and the header is still not ready.
        QTest::newRow("v1 one byte short") << 1 << 183 + media << false << false << media;
        QTest::newRow("v0 exactly complete") << 0 << 186 + media << true << true << media;
        QTest::newRow("v0 one byte short") << 0 << 185 + media << false << false << media;
        QTest::newRow("v2 exactly complete") << 2 << 186 + media << true << true << media;
        QTest::newRow("v2 one byte short") << 2 << 185 + media << false << false << media;
        QTest::newRow("v3 185 bytes present") << 3 << qint64(185) << false << false << media;
        // A version 3 file is ready before it is complete, but from 186 bytes on and not from its
        // own 184. The row above, with 185 bytes, is the last size that is too short.
        QTest::newRow("v3 186 bytes present") << 3 << qint64(186) << false << true << media;
        // With no media the 184 bytes are the complete file, and being complete makes the header
        // ready below 186.
        QTest::newRow("v3 header only, no media") << 3 << qint64(184) << true << true << qint64(0);
    }

    void completeAtHeaderPlusMediaSize()
    {
        QFETCH(int, version);
        QFETCH(qint64, present);
        QFETCH(bool, complete);
        QFETCH(bool, headerReady);
        QFETCH(qint64, mediaSize);
        const QByteArray header = OwnHeader(version);
        MediaFile file;
        // The present size includes the header, so the media part is the difference: 1183 bytes in
        // version 3 leave 999 of media. No row may ask for less than the header length.
        QVERIFY(OpenWith(file, header + MediaBytes(present - header.size())));
        file.Inspect();
        QCOMPARE(file.PresentSize(), present);
        QCOMPARE(file.Complete(mediaSize), complete);
        QCOMPARE(file.HeaderReady(mediaSize), headerReady);
    }

    void headerMustNameTheItem_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("idOffset");
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<int>("kind");
        QTest::newRow("v0 names nobody") << 0 << -1 << QByteArray() << NothingThrown;
        // Version 0 has no identifier to check, so foreign bytes at that place must not cause a
        // refusal.
        QTest::newRow("v0 ignores bytes 13-24") << 0 << 13 << OtherId << NothingThrown;
        QTest::newRow("v1 own id at 13") << 1 << 13 << OwnId << NothingThrown;
        QTest::newRow("v1 other id at 13") << 1 << 13 << OtherId << 15;
        // The right identifier in the wrong place is refused too: bytes 13 and 14 are then filler,
        // and the comparison starts there.
        QTest::newRow("v1 own id at 15") << 1 << 15 << OwnId << 15;
        QTest::newRow("v2 own id at 15") << 2 << 15 << OwnId << NothingThrown;
        QTest::newRow("v2 other id at 15") << 2 << 15 << OtherId << 15;
        QTest::newRow("v2 own id at 13") << 2 << 13 << OwnId << 15;
        QTest::newRow("v3 own id at 13") << 3 << 13 << OwnId << NothingThrown;
        QTest::newRow("v3 other id at 13") << 3 << 13 << OtherId << 15;
        QTest::newRow("v3 own id at 15") << 3 << 15 << OwnId << 15;
    }

    void headerMustNameTheItem()
    {
        QFETCH(int, version);
        QFETCH(int, idOffset);
        QFETCH(QByteArray, id);
        QFETCH(int, kind);
        const int length = MediaFile::HeaderLength(version);
        MediaFile file;
        QVERIFY(OpenWith(file, Header(version, length, id, idOffset) + MediaBytes(100)));
        file.Inspect();
        // Stays 0 when ReadHeader() throws, so the length is compared only in the rows that expect
        // success.
        int headerLength = 0;
        const EX error = Thrown([&] { headerLength = file.ReadHeader(OwnId); });
        QCOMPARE(error.kind, kind);
        QCOMPARE(error.code, 0);
        if (kind == NothingThrown) {
            QCOMPARE(headerLength, length);
            QCOMPARE(file.HeaderLength(), length);
            QCOMPARE(file.Version(), version);
        }
    }

    void shortHeaderIsAReadError_data()
    {
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("empty") << 0 << 12 << 99;
        QTest::newRow("1 byte") << 1 << 12 << 99;
        // One byte below the 184 of version 3; the next row is the shortest file whose header can
        // be read.
        QTest::newRow("183 bytes") << 183 << 12 << 99;
        QTest::newRow("184 bytes") << 184 << NothingThrown << 0;
    }

    void shortHeaderIsAReadError()
    {
        QFETCH(int, present);
        QFETCH(int, kind);
        QFETCH(int, code);
        MediaFile file;
        QVERIFY(OpenWith(file, OwnHeader(3).left(present)));
        // Inspect() is not called here: ReadHeader() must work straight after Open() for the
        // current version.
        const EX error = Thrown([&] { file.ReadHeader(OwnId); });
        QCOMPARE(error.kind, kind);
        QCOMPARE(error.code, code);
    }

    void readFindsTheMediaAfterTheHeader_data()
    {
        QTest::addColumn<int>("version");
        for (int version = 0; version <= 3; ++version)
            QTest::addRow("version %d", version) << version;
    }

    void readFindsTheMediaAfterTheHeader()
    {
        QFETCH(int, version);
        // The headers differ in length, 184 or 186 bytes, yet the same positions must give the
        // same media bytes for all four versions.
        const QByteArray media = MediaBytes(5000);
        MediaFile file;
        QVERIFY(OpenWith(file, OwnHeader(version) + media));
        file.Inspect();
        file.ReadHeader(OwnId);

        QByteArray buffer(1000, '\0');
        QCOMPARE(file.Read(0, buffer.data(), 16), qint64(16));
        QCOMPARE(buffer.left(16), media.left(16));
        QCOMPARE(file.Read(1234, buffer.data(), 1000), qint64(1000));
        QCOMPARE(buffer, media.mid(1234, 1000));
        // Only 100 of the 5000 bytes lie past 4900, so the count is short and no error is raised.
        // The rest of the buffer is left out of the comparison.
        QCOMPARE(file.Read(4900, buffer.data(), 1000), qint64(100));
        QCOMPARE(buffer.left(100), media.mid(4900, 100));
        // Reading exactly at the end gives 0.
        QCOMPARE(file.Read(5000, buffer.data(), 1000), qint64(0));
    }

    void appendGrowsThePresentSize()
    {
        MediaFile file;
        QVERIFY(OpenWith(file, QByteArray()));
        file.Inspect();
        const QByteArray header = OwnHeader(3);
        const QByteArray media = MediaBytes(3000);
        QVERIFY(file.Append(header));
        QCOMPARE(file.PresentSize(), qint64(184));
        QVERIFY(file.Append(media.left(1000)));
        QVERIFY(file.Append(media.mid(1000)));
        // 184 + 1000 + 2000 = 3184, header included, while Complete() takes the size of the media
        // alone.
        QCOMPARE(file.PresentSize(), qint64(3184));
        QVERIFY(file.Complete(3000));
        // Closed first, so that the second QFile below sees all the bytes on disk.
        file.Close();

        QFile written(FolderPath(MediaFile::FileName(OwnId, false)));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), header + media);
    }

    void appendAfterPartialFileContinuesAtItsEnd()
    {
        const QByteArray bytes = OwnHeader(3) + MediaBytes(3000);
        MediaFile file;
        QVERIFY(OpenWith(file, bytes.left(1000)));
        // Inspect() finds the 1000 bytes already present, and Append() must go on from there:
        // neither at the start nor after the header.
        file.Inspect();
        QVERIFY(file.Append(bytes.mid(1000)));
        QCOMPARE(file.PresentSize(), qint64(bytes.size()));
        file.Close();

        QFile written(FolderPath(MediaFile::FileName(OwnId, false)));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), bytes);
    }

    void appendThatDoesNotFitKeepsThePresentSize()
    {
        const QString why = MountSmallVolume();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        MediaFile file;
        QVERIFY(OpenWith(file, QByteArray()));
        file.Inspect();
        QVERIFY(file.Append(OwnHeader(3)));
        // 5 MiB cannot fit on the 4 MiB volume, whatever part of them gets written.
        QVERIFY(!file.Append(MediaBytes(5 * MiB)));
        QCOMPARE(file.PresentSize(), qint64(184));
        // The next append must start again at byte 184 and find room, so the failed one may not
        // keep the volume full or leave its bytes counted.
        QVERIFY(file.Append(MediaBytes(MiB)));
        QCOMPARE(file.PresentSize(), qint64(184) + MiB);
    }

    void restartTruncatesAtTheCurrentVersion()
    {
        MediaFile file;
        // An older version is used so that the change to version 3 can be seen.
        QVERIFY(OpenWith(file, OwnHeader(1) + MediaBytes(2000)));
        file.Inspect();
        QCOMPARE(file.Version(), 1);
        file.Restart();
        QCOMPARE(file.Version(), 3);
        QCOMPARE(file.PresentSize(), qint64(0));
        QCOMPARE(FileSize(file.Path()), qint64(0));

        const QByteArray fresh = OwnHeader(3) + MediaBytes(500);
        QVERIFY(file.Append(fresh));
        // The restarted file is used without a new Open() or Inspect(), so Restart() must leave
        // the version and sizes ready for use.
        file.ReadHeader(OwnId);
        QByteArray buffer(500, '\0');
        QCOMPARE(file.Read(0, buffer.data(), 500), qint64(500));
        QCOMPARE(buffer, fresh.mid(184));
    }

    void failedRestartIsKind13()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("needs /dev/full, a device that cannot be truncated");
        MediaFile file;
        // Opening succeeds and lies outside Thrown(), so the error compared below can come from
        // Restart() alone.
        file.Open(QDir(QStringLiteral("/dev")), QStringLiteral("full"));
        const EX error = Thrown([&] { file.Restart(); });
        QCOMPARE(error.kind, 13);
        QCOMPARE(error.code, 0);
    }

    void spaceShortfallInWholeMebibytes_data()
    {
        QTest::addColumn<qint64>("beyondFree");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("room to spare") << -MiB << NothingThrown << 0;
        QTest::newRow("fits exactly") << qint64(0) << NothingThrown << 0;
        // The code is the shortfall in whole MiB, rounded down, so a single missing byte still
        // fails with kind 14 but has code 0.
        QTest::newRow("one byte short") << qint64(1) << 14 << 0;
        QTest::newRow("a byte under 1 MiB short") << MiB - 1 << 14 << 0;
        QTest::newRow("1 MiB short") << MiB << 14 << 1;
        QTest::newRow("5 MiB and 7 bytes short") << 5 * MiB + 7 << 14 << 5;
    }

    // The file is empty: everything, header included, still has to come.
    void spaceShortfallInWholeMebibytes()
    {
        QFETCH(qint64, beyondFree);
        QFETCH(int, kind);
        QFETCH(int, code);
        const QString why = MountSmallVolume();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        MediaFile file;
        QVERIFY(OpenWith(file, QByteArray()));
        file.Inspect();
        const qint64 available = QStorageInfo(folder->path()).bytesAvailable();
        // The empty file takes no space, so the whole volume is free; the rows rest on this
        // figure.
        QCOMPARE(available, 4 * MiB);
        // CheckSpace() adds the header itself, so it is taken off here. With 1 byte beyond free,
        // header and media need 4194305 bytes and 4194304 are available.
        const qint64 mediaSize = available + beyondFree - Version3Header;

        const EX error = Thrown([&] { file.CheckSpace(mediaSize); });
        QCOMPARE(error.kind, kind);
        QCOMPARE(error.code, code);
        // The text is the resolved path of the folder, where the volume is mounted, followed by
        // the invisible left-to-right mark U+200E.
        if (kind == 14)
            QCOMPARE(error.text, QFileInfo(folder->path()).canonicalFilePath() + QChar(0x200E));
    }

    void spaceCountsOnlyTheMissingPart_data()
    {
        QTest::addColumn<qint64>("presentMedia");
        QTest::addColumn<qint64>("mediaSize");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        // Of 3.5 MiB of media 2 are present, so 1.5 MiB must fit into slightly less than 2 MiB.
        // Counting the whole file would fail.
        QTest::newRow("rest fits beside the present part") << 2 * MiB << 7 * MiB / 2 << NothingThrown << 0;
        // 4 MiB are still to come and slightly less than 3 are free, because the header takes
        // space as well. The shortfall is a little over 1 MiB and rounds down to 1.
        QTest::newRow("rest is 1 MiB too big") << MiB << 5 * MiB << 14 << 1;
        QTest::newRow("complete file on a nearly full volume") << 7 * MiB / 2 << 7 * MiB / 2 << NothingThrown << 0;
    }

    void spaceCountsOnlyTheMissingPart()
    {
        QFETCH(qint64, presentMedia);
        QFETCH(qint64, mediaSize);
        QFETCH(int, kind);
        QFETCH(int, code);
        const QString why = MountSmallVolume();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        MediaFile file;
        QVERIFY(OpenWith(file, OwnHeader(3) + MediaBytes(presentMedia)));
        file.Inspect();

        const EX error = Thrown([&] { file.CheckSpace(mediaSize); });
        QCOMPARE(error.kind, kind);
        QCOMPARE(error.code, code);
    }

    // The fetcher appends on its thread while the decoder reads behind the
    // present size on its own; every byte must come back as written.
    void readerFollowsAppendingWriter()
    {
        const QByteArray media = MediaBytes(6 * MiB + 123);
        MediaFile file;
        QVERIFY(OpenWith(file, QByteArray()));
        file.Inspect();

        // Atomic because both threads use it: either loop stops once an append has failed, so the
        // reader does not wait for bytes that never come.
        std::atomic<bool> writeFailed{false};
        std::thread writer([&] {
            writeFailed = !file.Append(OwnHeader(3));
            // The position moves on by the old step before the next one is worked out: 1, 998,
            // 1995, and so on, up to 9187 at most. These uneven sizes keep the writes out of line
            // with the reader's 4096-byte buffer; mid() cuts the last one at the end of the media.
            for (int at = 0, step = 1; at < media.size() && !writeFailed; at += step, step = step % 8191 + 997)
                writeFailed = !file.Append(media.mid(at, step));
        });

        // Bounds both waiting loops to a minute in all, so a reader that gets stuck fails the test
        // and does not hang it.
        const QDeadlineTimer deadline(60000);
        int headerLength = 0;
        QByteArray got;
        const EX error = Thrown([&] {
            // The header alone is not enough: after it and the first one-byte step 185 bytes are
            // present, and version 3 is ready from 186.
            while (!file.HeaderReady(media.size()) && !writeFailed && !deadline.hasExpired())
                QThread::yieldCurrentThread();
            headerLength = file.ReadHeader(OwnId);
            QByteArray buffer(4096, '\0');
            while (got.size() < media.size() && !writeFailed && !deadline.hasExpired()) {
                // Bytes appended but not yet read. The present size counts the header, while got
                // holds media only.
                const qint64 ahead = file.PresentSize() - headerLength - got.size();
                if (ahead <= 0) {
                    QThread::yieldCurrentThread();
                    continue;
                }
                const qint64 wanted = qMin<qint64>(ahead, buffer.size());
                const qint64 count = file.Read(got.size(), buffer.data(), wanted);
                // Bytes within the present size must be readable in full. A short read ends the
                // lambda early, and the size comparison after the join then fails.
                if (count != wanted)
                    return;
                got.append(buffer.constData(), static_cast<int>(count));
            }
        });
        // No check that can leave the test may stand between starting the thread and this line:
        // destroying a std::thread that is still joinable ends the program. Thrown() keeps errors
        // of the reader from skipping it.
        writer.join();

        QCOMPARE(error.kind, NothingThrown);
        QVERIFY(!writeFailed);
        QCOMPARE(headerLength, 184);
        QCOMPARE(got.size(), media.size());
        // Gives the position of the first wrong byte, which says more than a failed comparison of
        // 6 MiB.
        QCOMPARE(FirstDifference(got, media), -1);
        QCOMPARE(file.PresentSize(), qint64(184) + media.size());
    }

    void kitFilesAreWhatTheyClaim_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"av.mave", "audio.mave", "video.mave", "stereo48.mave", "mono44.mave", "long.mave",
                                 "av_v0.mave", "av_v1.mave", "av_v2.mave", "truncated.mave", "garbage.mave"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void kitFilesAreWhatTheyClaim()
    {
        QFETCH(QString, name);
        const MediaItem item = TestMedia::Item(name);
        QVERIFY(item.size[0] > 0);
        MediaFile file;
        QVERIFY2(OpenKitFile(file, name), "build the testmedia target first");
        file.Inspect();
        QCOMPARE(file.Version(), TestMedia::Version(name));
        QVERIFY(file.Complete(item.size[0]));
        // Together with the line above this pins the media size exactly, since Complete() also
        // accepts a file that is too long.
        QVERIFY(!file.Complete(item.size[0] + 1));
        file.ReadHeader(item.id);

        QFile stream(TestMedia::Path(TestMedia::Stream(name)));
        QVERIFY(stream.open(QIODevice::ReadOnly));
        // The media part must begin with the same bytes as the separate stream file. At most 4096
        // are compared, fewer when the stream is shorter.
        const QByteArray expected = stream.read(4096);
        QByteArray buffer(expected.size(), '\0');
        QCOMPARE(file.Read(0, buffer.data(), buffer.size()), qint64(expected.size()));
        QCOMPARE(buffer, expected);
    }

    void kitFileWithAnotherIdIsRefused()
    {
        const QString name = QStringLiteral("wrongid.mave");
        // The test means nothing unless the two identifiers differ, so that is checked first.
        QVERIFY(TestMedia::HeaderId(name) != TestMedia::Id(name));
        MediaFile file;
        QVERIFY2(OpenKitFile(file, name), "build the testmedia target first");
        file.Inspect();
        QCOMPARE(Thrown([&] { file.ReadHeader(TestMedia::Id(name)); }).kind, 15);
        // The same open file is accepted under the identifier in its header, so the refusal above
        // came from the identifier alone and a failed ReadHeader() can be repeated.
        QCOMPARE(Thrown([&] { file.ReadHeader(TestMedia::HeaderId(name)); }).kind, NothingThrown);
    }

    void kitFileOfANewerVersionIsRefused()
    {
        const QString name = QStringLiteral("v4.mave");
        MediaFile file;
        QVERIFY2(OpenKitFile(file, name), "build the testmedia target first");
        // Opening a newer file succeeds; it is Inspect() that refuses it.
        QCOMPARE(Thrown([&] { file.Inspect(); }).kind, 581);
    }
};

// These tests use no widgets, so a main without a GUI application is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestMediaFile)
#include "test_media_file.moc"
