// The media file's header reader over any bytes a disk or a host may hold:
// every outcome is one of its error kinds or a header of a known length,
// whatever size the item claims.
#include "FuzzSupport.h"
#include "errors/EX.h"
#include "playback/MediaFile.h"

#include <QDir>
#include <QFile>

namespace {
const QByteArray ItemId = QByteArray::fromHex("7e5700000000000000000001");

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

void CheckSizes(const MediaFile& file, qint64 present)
{
    for (const qint64 mediaSize : {qint64(0), present - 184, present - 186, present + 1}) {
        const bool complete = file.Complete(mediaSize);
        FUZZ_CHECK(complete == (present >= file.FullSize(mediaSize)));
        // A header that may be read is present; a complete file always is.
        if (file.HeaderReady(mediaSize))
            FUZZ_CHECK(file.HeaderPresent(mediaSize));
        if (complete)
            FUZZ_CHECK(file.HeaderReady(mediaSize));
    }
}

void CheckReads(MediaFile& file, qint64 present)
{
    const int length = file.ReadHeader(ItemId);
    FUZZ_CHECK(length == 184 || length == 186);
    FUZZ_CHECK(length == file.HeaderLength() && length == MediaFile::HeaderLength(file.Version()));
    char buffer[4096];
    const qint64 media = present - length;
    FUZZ_CHECK(file.Read(0, buffer, sizeof buffer) == qBound<qint64>(0, media, sizeof buffer));
    FUZZ_CHECK(file.Read(qMax<qint64>(media, 0), buffer, sizeof buffer) == 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QDir folder(Fuzz::Scratch().path());
    const QString name = MediaFile::FileName(ItemId, false);
    WriteFile(folder.filePath(name), Fuzz::Bytes(data, size));
    MediaFile file;
    try {
        file.Open(folder, name);
        file.Inspect();
        const qint64 present = file.PresentSize();
        FUZZ_CHECK(present == qint64(size));
        FUZZ_CHECK(file.Version() <= MediaFile::CurrentVersion);
        CheckSizes(file, present);
        CheckReads(file, present);
    } catch (const EX& failure) {
        FUZZ_CHECK(failure.kind == 12 || failure.kind == 15 || failure.kind == 581);
    }
    return 0;
}
