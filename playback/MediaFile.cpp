#include "playback/MediaFile.h"

#include "errors/EX.h"
#include "library/MediaItem.h"

#include <QMutexLocker>
#include <QStorageInfo>

namespace {
// Every known header is at least this long; the longest is read in one go so
// that the version byte can decide the length afterwards.
constexpr int ShortestHeader = 184;
constexpr int LongestHeader = 186;
constexpr int IdLength = 12;
constexpr qint64 MiB = 1048576;
// Left-to-right mark: keeps a drive path readable inside right-to-left messages.
constexpr ushort LeftToRightMark = 0x200E;

EX FileFailure(int kind, const QFile& file)
{
    return EX{kind, static_cast<int>(file.error()), QString()};
}

// Where the item identifier sits in the header; -1 when the version has none.
int IdOffset(int version)
{
    switch (version) {
    case 1:
    case 3:
        return 13;
    case 2:
        return 15;
    default:
        return -1;
    }
}

void RefuseNewerVersion(int version)
{
    if (version > MediaFile::CurrentVersion)
        throw EX{581, 0, QString()};
}

void RefuseForeignHeader(const QByteArray& header, int version, const QByteArray& id)
{
    const int offset = IdOffset(version);
    if (offset >= 0 && header.mid(offset, IdLength) != id)
        throw EX{15, 0, QString()};
}

int ByteValue(char byte)
{
    return static_cast<unsigned char>(byte);
}

int ReadFirstByte(QFile& file)
{
    char byte = 0;
    if (!file.seek(0) || file.read(&byte, 1) != 1)
        throw FileFailure(12, file);
    return ByteValue(byte);
}

QByteArray ReadHeaderBytes(QFile& file)
{
    if (!file.seek(0))
        throw FileFailure(12, file);
    const QByteArray header = file.read(LongestHeader);
    if (header.size() < ShortestHeader)
        throw EX{12, 99, QString()};
    return header;
}
}  // namespace

QString MediaFile::FileName(const QByteArray& id, bool low)
{
    return QString::fromLatin1(id.toHex()) + (low ? QStringLiteral("L.mave") : QStringLiteral(".mave"));
}

bool MediaFile::UseLow(const MediaItem& item, bool lowComplexity)
{
    return lowComplexity && item.size[1] != 0;
}

int MediaFile::HeaderLength(int version)
{
    switch (version) {
    case 0:
    case 2:
        return 186;
    case 1:
    case 3:
        return 184;
    default:
        return -1;
    }
}

qint64 MediaFile::PresentMedia(const QString& path, qint64 mediaSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    char version = 0;
    if (file.read(&version, 1) != 1)
        return 0;
    const int header = HeaderLength(ByteValue(version));
    if (header < 0)
        return mediaSize;
    return qBound<qint64>(0, file.size() - header, mediaSize);
}

void MediaFile::Open(const QDir& folder, const QString& name)
{
    QMutexLocker locker(&lock);
    file.close();
    file.setFileName(folder.filePath(name));
    // Unbuffered: the decoder and the fetcher share this one object, and a
    // read-ahead buffer would keep stale bytes across a restart's truncation.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw FileFailure(11, file);
}

void MediaFile::Close()
{
    QMutexLocker locker(&lock);
    file.close();
}

bool MediaFile::IsOpen() const
{
    return file.isOpen();
}

QString MediaFile::Path() const
{
    return file.fileName();
}

void MediaFile::Inspect()
{
    QMutexLocker locker(&lock);
    const qint64 size = file.size();
    // A fresh file is fetched at the current version.
    const int found = size > 0 ? ReadFirstByte(file) : CurrentVersion;
    RefuseNewerVersion(found);
    TakeVersion(found);
    present.store(size);
}

qint64 MediaFile::FullSize(qint64 mediaSize) const
{
    return HeaderLength(Version()) + mediaSize;
}

bool MediaFile::Complete(qint64 mediaSize) const
{
    return PresentSize() >= FullSize(mediaSize);
}

void MediaFile::CheckSpace(qint64 mediaSize) const
{
    const QStorageInfo volume(Path());
    // Without a volume there is no figure to refuse on; a real shortage then
    // still ends the item through a failed write.
    if (!volume.isValid() || !volume.isReady())
        return;
    const qint64 needed = FullSize(mediaSize) - PresentSize();
    const qint64 available = volume.bytesAvailable();
    if (available - needed < 0)
        throw EX{14, static_cast<int>((needed - available) / MiB), volume.rootPath() + QChar(LeftToRightMark)};
}

bool MediaFile::HeaderPresent(qint64 mediaSize) const
{
    // The header is read in one go at its longest, so a first answer that
    // ends inside it is not enough; a whole file is, however short.
    return Complete(mediaSize) || PresentSize() >= LongestHeader;
}

bool MediaFile::HeaderReady(qint64 mediaSize) const
{
    // An incomplete file of an older version may still be replaced by the
    // host, so only a current one with every header byte present is trusted.
    return Complete(mediaSize) || (Version() == CurrentVersion && HeaderPresent(mediaSize));
}

int MediaFile::ReadHeader(const QByteArray& id)
{
    QMutexLocker locker(&lock);
    const QByteArray header = ReadHeaderBytes(file);
    const int found = ByteValue(header.at(0));
    RefuseNewerVersion(found);
    RefuseForeignHeader(header, found, id);
    TakeVersion(found);
    headerRestarts.store(restarts.load());
    return headerLength;
}

qint64 MediaFile::Read(qint64 mediaOffset, char* data, qint64 maxSize)
{
    QMutexLocker locker(&lock);
    if (!HeaderCurrent())
        return HeaderStale;
    if (!file.seek(headerLength + mediaOffset))
        throw FileFailure(12, file);
    const qint64 count = file.read(data, maxSize);
    if (count < 0)
        throw FileFailure(12, file);
    return count;
}

bool MediaFile::Append(const QByteArray& block)
{
    return Append(block.constData(), block.size());
}

bool MediaFile::Append(const char* data, qint64 size)
{
    QMutexLocker locker(&lock);
    const qint64 end = present.load();
    if (!file.seek(end) || file.write(data, size) != size)
        return false;
    if (end == 0 && size > 0)
        TakeVersion(ByteValue(data[0]));
    present.store(end + size);
    return true;
}

// The host sends the version it has, which sets the file's full size; a
// version this program does not know is left for the header read to refuse.
void MediaFile::TakeVersion(int found)
{
    if (HeaderLength(found) < 0)
        return;
    version.store(found);
    headerLength = HeaderLength(found);
}

void MediaFile::Restart()
{
    QMutexLocker locker(&lock);
    if (!file.resize(0))
        throw EX{13, 0, QString()};
    version.store(CurrentVersion);
    present.store(0);
    ++restarts;
}

int MediaFile::FileError() const
{
    QMutexLocker locker(&lock);
    return file.error();
}
