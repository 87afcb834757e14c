#pragma once

#include "library/MediaItem.h"

#include <QByteArray>
#include <QString>

// The media the engine tests play, made at build time by
// tools/make-test-media.sh into <build>/testmedia (target "testmedia").
//
// Picture: 25 frames per second, H.264 (unless named otherwise below) in
// yuv420p with a key frame every second, a dark grey background (0x303030)
// with the frame number in large white digits in the middle. The frame
// number is also written for machines: the top row holds ten 64x64 blocks
// from x = 0 to 639, block i (x from 64 i) white when bit i of the frame
// number is set, black otherwise. Frame 0 is the first frame; the code counts
// modulo 1024, so in long.mp4 frame 1024 reads as 0 again. Sampling a block's
// centre against mid-grey is safe: the blocks sit on the coding grid and stay
// fully black or white after encoding.
// Sound: a steady 440 Hz sine at 1/8 of full scale, AAC (unless named otherwise).
//
// Streams:
//   av.mp4        1280x720 picture + stereo 48 kHz sound, 10 s, moov in front
//   audio.m4a     stereo 48 kHz sound only, 10 s, moov in front
//   video.mp4     1280x720 picture only, 10 s
//   stereo48.mp4  640x360 picture + stereo 48000 Hz sound, 4 s
//   mono44.mp4    640x360 picture + mono 44100 Hz sound, 4 s
//   long.mp4      640x360 picture + stereo 48 kHz sound at a low bit rate, 60 s
//   av1.mp4       as stereo48.mp4, picture in AV1
//   vp9.webm      as stereo48.mp4, picture in VP9 and sound in Opus (WebM)
//   hevc.mp4      as stereo48.mp4, picture in HEVC
//   tone.mp3      stereo 44.1 kHz sound only, 10 s, MP3 (no container)
//   tone.flac     stereo 44.1 kHz sound only, 10 s, FLAC (no container)
//   sparse.mp4    640x360 picture + stereo 48 kHz sound, 12 s, key frames only at 0, 5 and 10 s
//   steps.m4a     stereo 48 kHz sound only, 10 s, whose tone tells the
//                 second: 400 Hz in second 0, 500 Hz in second 1, ... 1300 Hz
//   steps.mp4     640x360 picture + the same stepped sound, 6 s
//   rotated.mp4   as stereo48.mp4, marked to be shown turned 90° clockwise (a
//                 display matrix of rotation -90): 360x640 on the screen, the
//                 code blocks then running down the right edge
//
// Media files (".mave", wrapped by tools/mkmave.py; header bytes other than
// the version and the identifier are a fixed filler pattern):
//   name            version  item id (24 hex)          wraps
//   av.mave         3        7e5700000000000000000001  av.mp4
//   audio.mave      3        7e5700000000000000000002  audio.m4a
//   video.mave      3        7e5700000000000000000003  video.mp4
//   stereo48.mave   3        7e5700000000000000000004  stereo48.mp4
//   mono44.mave     3        7e5700000000000000000005  mono44.mp4
//   long.mave       3        7e5700000000000000000006  long.mp4
//   big.mave        3        7e5700000000000000000007  big.mp4 (about 10 MB in 8 s, noisy picture)
//   av1.mave        3        7e5700000000000000000008  av1.mp4
//   vp9.mave        3        7e5700000000000000000009  vp9.webm
//   hevc.mave       3        7e570000000000000000000a  hevc.mp4
//   mp3.mave        3        7e570000000000000000000b  tone.mp3
//   flac.mave       3        7e570000000000000000000c  tone.flac
//   sparse.mave     3        7e570000000000000000000d  sparse.mp4
//   rotated.mave    3        7e570000000000000000000e  rotated.mp4
//   steps.mave      3        7e570000000000000000000f  steps.mp4
//   stepsaudio.mave 3        7e5700000000000000000013  steps.m4a
//   av_v0.mave      0        7e5700000000000000000010  av.mp4 (the header names no item)
//   av_v1.mave      1        7e5700000000000000000011  av.mp4
//   av_v2.mave      2        7e5700000000000000000012  av.mp4
//   truncated.mave  3        7e5700000000000000000021  the first 40 % of av.mp4 (truncated.bin)
//   garbage.mave    3        7e5700000000000000000022  204800 pseudo-random bytes (garbage.bin)
//   wrongid.mave    3        7e5700000000000000000023  av.mp4, but its header names 7e57000000000000000000ff
//   v4.mave         4        7e5700000000000000000024  audio.m4a, behind a header of the version-3 layout
//   hugerate.mave   3        7e5700000000000000000025  1 s of mono WAV sound whose header claims 1610612770 Hz (hugerate.bin)
//
// A test copies a ".mave" into a course folder under
// MediaFile::FileName(Id(name), false) and plays Item(name).
class TestMedia {
public:
    // <build>/testmedia/<name>
    static QString Path(const QString& name);

    // The 12-byte identifier of the item the ".mave" file is played as.
    static QByteArray Id(const QString& name);
    // The identifier its header names: Id(name) except for wrongid.mave;
    // empty for version 0, whose header has none.
    static QByteArray HeaderId(const QString& name);
    // Byte 0 of the file.
    static int Version(const QString& name);
    // Name of the stream file the ".mave" wraps, in the same folder.
    static QString Stream(const QString& name);
    // Bytes of the wrapped stream: a media size that makes the file complete.
    // (MediaSize("av.mave") over truncated.mave makes a partly fetched file.)
    static qint64 MediaSize(const QString& name);
    // A media item for the file: identifier, kind, title (the file name),
    // the normal variant's size and host mask 1, and the duration.
    static MediaItem Item(const QString& name);
};
