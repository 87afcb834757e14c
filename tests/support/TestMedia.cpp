/*
 * Answers questions about the test media from one fixed table, keyed by the ".mave" name. The
 * lookups go through Find, while Path only joins a name to the build folder. Sizes come from the
 * disk, so the media must be built before MediaSize or Item is used. A name that is not in the
 * table ends the process.
 */
#include "support/TestMedia.h"

#include <QFileInfo>
#include <QtGlobal>

namespace {
// One row describes one ".mave" file. Identifiers are kept as hex text, 24 digits for 12 bytes,
// and become raw bytes through fromHex.
struct MaveFile {
    const char* name;
    int version;
    const char* id;
    const char* headerId;
    // Rows may share a stream, as av.mave and wrongid.mave do, so it does not identify a row.
    const char* stream;
    bool audio;
    // A stated length, not a measured one: truncated.mave keeps the 10 of av.mp4, and garbage.mave
    // has 0.
    int seconds;
};

// Keep in step with tools/make-test-media.sh.
const MaveFile maveFiles[] = {
    {"av.mave", 3, "7e5700000000000000000001", "7e5700000000000000000001", "av.mp4", false, 10},
    {"audio.mave", 3, "7e5700000000000000000002", "7e5700000000000000000002", "audio.m4a", true, 10},
    {"video.mave", 3, "7e5700000000000000000003", "7e5700000000000000000003", "video.mp4", false, 10},
    {"stereo48.mave", 3, "7e5700000000000000000004", "7e5700000000000000000004", "stereo48.mp4", false, 4},
    {"mono44.mave", 3, "7e5700000000000000000005", "7e5700000000000000000005", "mono44.mp4", false, 4},
    {"long.mave", 3, "7e5700000000000000000006", "7e5700000000000000000006", "long.mp4", false, 60},
    {"big.mave", 3, "7e5700000000000000000007", "7e5700000000000000000007", "big.mp4", false, 8},
    {"av1.mave", 3, "7e5700000000000000000008", "7e5700000000000000000008", "av1.mp4", false, 4},
    {"vp9.mave", 3, "7e5700000000000000000009", "7e5700000000000000000009", "vp9.webm", false, 4},
    {"hevc.mave", 3, "7e570000000000000000000a", "7e570000000000000000000a", "hevc.mp4", false, 4},
    {"mp3.mave", 3, "7e570000000000000000000b", "7e570000000000000000000b", "tone.mp3", true, 10},
    {"flac.mave", 3, "7e570000000000000000000c", "7e570000000000000000000c", "tone.flac", true, 10},
    {"sparse.mave", 3, "7e570000000000000000000d", "7e570000000000000000000d", "sparse.mp4", false, 12},
    {"rotated.mave", 3, "7e570000000000000000000e", "7e570000000000000000000e", "rotated.mp4", false, 4},
    {"steps.mave", 3, "7e570000000000000000000f", "7e570000000000000000000f", "steps.mp4", false, 6},
    {"stepsaudio.mave", 3, "7e5700000000000000000013", "7e5700000000000000000013", "steps.m4a", true, 10},
    {"av_v0.mave", 0, "7e5700000000000000000010", "", "av.mp4", false, 10},
    {"av_v1.mave", 1, "7e5700000000000000000011", "7e5700000000000000000011", "av.mp4", false, 10},
    {"av_v2.mave", 2, "7e5700000000000000000012", "7e5700000000000000000012", "av.mp4", false, 10},
    {"truncated.mave", 3, "7e5700000000000000000021", "7e5700000000000000000021", "truncated.bin", false, 10},
    {"garbage.mave", 3, "7e5700000000000000000022", "7e5700000000000000000022", "garbage.bin", false, 0},
    {"wrongid.mave", 3, "7e5700000000000000000023", "7e57000000000000000000ff", "av.mp4", false, 10},
    {"v4.mave", 4, "7e5700000000000000000024", "7e5700000000000000000024", "audio.m4a", true, 10},
    {"hugerate.mave", 3, "7e5700000000000000000025", "7e5700000000000000000025", "hugerate.bin", true, 1},
};

const MaveFile& Find(const QString& name)
{
    for (const MaveFile& file : maveFiles)
        if (name == QLatin1String(file.name))
            return file;
    // qFatal does not return, so no value is needed after the loop.
    qFatal("TestMedia: no media file named %s", qPrintable(name));
}
}  // namespace

QString TestMedia::Path(const QString& name)
{
    // The name is not looked up, so stream names such as av.mp4 work here too.
    return QStringLiteral(MARENDO_BINARY_DIR "/testmedia/") + name;
}

QByteArray TestMedia::Id(const QString& name)
{
    return QByteArray::fromHex(Find(name).id);
}

QByteArray TestMedia::HeaderId(const QString& name)
{
    return QByteArray::fromHex(Find(name).headerId);
}

int TestMedia::Version(const QString& name)
{
    return Find(name).version;
}

QString TestMedia::Stream(const QString& name)
{
    return QLatin1String(Find(name).stream);
}

qint64 TestMedia::MediaSize(const QString& name)
{
    // Goes from the ".mave" name to its stream and then to that file, so av.mave gives the size of
    // av.mp4. QFileInfo reports 0 for a file that does not exist.
    return QFileInfo(Path(Stream(name))).size();
}

MediaItem TestMedia::Item(const QString& name)
{
    const MaveFile& file = Find(name);
    MediaItem item;
    item.id = Id(name);
    item.audio = file.audio;
    item.title = name;
    // Only the first entry of size and of cdn is set here.
    item.size[0] = MediaSize(name);
    item.cdn[0] = 1;
    item.seconds = file.seconds;
    return item;
}
