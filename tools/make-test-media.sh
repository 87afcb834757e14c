#!/usr/bin/env bash
# Makes the media that the engine tests play, with the system's ffmpeg, and
# wraps it into ".mave" files with mkmave.py.
# Usage: tools/make-test-media.sh <out-dir>
#
# Files already present and newer than this script (and than their inputs)
# are kept, so a build only pays for what changed. The identifiers and the
# picture and sound of every file are described in tests/support/TestMedia.h;
# keep the two in step.
set -euo pipefail

out=${1:?usage: make-test-media.sh <out-dir>}
here=$(cd "$(dirname "$0")" && pwd)
self="$here/make-test-media.sh"
mkmave="$here/mkmave.py"
mp4rotate="$here/mp4rotate.py"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
mkdir -p "$out"
cd "$out"

[ -r "$font" ] || { echo "missing font $font (fonts-dejavu-core)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "missing ffmpeg" >&2; exit 1; }
# The AV1 encoder reports its settings unless asked for errors only.
export SVT_LOG=1

# fresh <file> <input>...: the file exists and is newer than every input.
fresh() {
    local file=$1 input
    shift
    [ -s "$file" ] || return 1
    for input in "$self" "$@"; do
        [ "$file" -nt "$input" ] || return 1
    done
}

# Encoders write to a side file that is renamed at the end, so an interrupted
# run never leaves a half-written file that looks fresh. The side file keeps
# the target's ending, which picks the container.
encode() {
    local target=$1 ending=${1##*.}
    shift
    local container=()
    [ "$ending" = mp4 ] && container=(-movflags +faststart)
    ffmpeg -nostdin -hide_banner -loglevel error -y "$@" \
        -fflags +bitexact -map_metadata -1 "${container[@]}" "$target.part.$ending"
    mv "$target.part.$ending" "$target"
}

# The picture: a dark background, the frame number in large digits, and the
# frame number again as ten 64x64 blocks along the top-left edge, block i white
# when bit i is set and black otherwise. The blocks sit on the 16-pixel coding
# grid, so H.264 keeps them flat and clearly black or white.
picture() {
    local size=$1 seconds=$2 height=${1#*x}
    local chain="drawtext=fontfile=$font:text=%{frame_num}:fontsize=$((height / 4))"
    chain+=":fontcolor=white:x=(w-tw)/2:y=(h-th)/2"
    chain+=",drawbox=x=0:y=0:w=640:h=64:color=black:t=fill"
    local bit
    for bit in 0 1 2 3 4 5 6 7 8 9; do
        chain+=",drawbox=x=$((64 * bit)):y=0:w=64:h=64:color=white:t=fill"
        chain+=":enable='mod(floor(n/$((1 << bit))),2)'"
    done
    echo "color=c=0x303030:s=$size:r=25:d=$seconds,format=yuv420p,$chain"
}

# A steady 440 Hz sine tone.
tone() {
    echo "sine=frequency=440:sample_rate=$1:duration=$2"
}

video_codec=(-c:v libx264 -preset veryfast -pix_fmt yuv420p -g 25 -flags:v +bitexact)
audio_codec=(-c:a aac -flags:a +bitexact)

make_av() {
    fresh av.mp4 && return
    encode av.mp4 -f lavfi -i "$(picture 1280x720 10)" -f lavfi -i "$(tone 48000 10)" \
        "${video_codec[@]}" -crf 26 "${audio_codec[@]}" -b:a 96k -ac 2 -ar 48000 -shortest
}

make_audio() {
    fresh audio.m4a && return
    ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$(tone 48000 10)" \
        "${audio_codec[@]}" -b:a 96k -ac 2 -ar 48000 \
        -fflags +bitexact -map_metadata -1 -movflags +faststart -f mp4 audio.m4a.part
    mv audio.m4a.part audio.m4a
}

# sound <name> <codec arguments...>: the 10 s tone alone in a raw audio
# stream (the container follows the name), which carries its timing
# differently from MP4.
make_sound() {
    local name=$1
    shift
    fresh "$name" && return
    ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$(tone 44100 10)" "$@" \
        -fflags +bitexact -map_metadata -1 "$name.part.${name##*.}"
    mv "$name.part.${name##*.}" "$name"
}

# steps: sound whose tone tells the second it belongs to, 400 Hz in second 0,
# 500 Hz in second 1, and so on, so that a recording of what was heard says
# which second of the item was playing.
steps() {
    echo "aevalsrc=exprs='0.125*sin(2*PI*(400+100*floor(t))*t)':s=48000:d=$1"
}

# steps.m4a: 10 s of the stepped tone alone; steps.mp4: 6 s of the small
# picture with it.
make_steps() {
    if ! fresh steps.m4a; then
        encode steps.m4a -f lavfi -i "$(steps 10)" "${audio_codec[@]}" -b:a 96k -ac 2 -ar 48000
    fi
    fresh steps.mp4 && return
    encode steps.mp4 -f lavfi -i "$(picture 640x360 6)" -f lavfi -i "$(steps 6)" \
        "${video_codec[@]}" -crf 28 "${audio_codec[@]}" -b:a 96k -ac 2 -ar 48000 -shortest
}

make_video() {
    fresh video.mp4 && return
    encode video.mp4 -f lavfi -i "$(picture 1280x720 10)" "${video_codec[@]}" -crf 26 -an
}

# small <name> <channels> <rate>: 4 s of 640x360 picture with the tone.
make_small() {
    fresh "$1" && return
    encode "$1" -f lavfi -i "$(picture 640x360 4)" -f lavfi -i "$(tone "$3" 4)" \
        "${video_codec[@]}" -crf 28 "${audio_codec[@]}" -b:a 64k -ac "$2" -ar "$3" -shortest
}

# codec <name> <video codec arguments...>: the small stereo item in another
# picture codec, for decoders that hand out frames later than the packets
# that made them. WebM gets Opus sound, the others AAC.
make_codec() {
    local name=$1
    shift
    fresh "$name" && return
    local sound=("${audio_codec[@]}" -b:a 64k)
    [ "${name##*.}" = webm ] && sound=(-c:a libopus -b:a 64k)
    encode "$name" -f lavfi -i "$(picture 640x360 4)" -f lavfi -i "$(tone 48000 4)" \
        "$@" -pix_fmt yuv420p -g 25 "${sound[@]}" -ac 2 -ar 48000 -shortest
}

# sparse.mp4: 12 s of the small picture with the tone, key frames only at 0,
# 5 and 10 s, so that most seconds can only be reached by decoding from an
# earlier key frame.
make_sparse() {
    fresh sparse.mp4 && return
    encode sparse.mp4 -f lavfi -i "$(picture 640x360 12)" -f lavfi -i "$(tone 48000 12)" \
        -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 125 -keyint_min 125 -sc_threshold 0 \
        -flags:v +bitexact -crf 28 "${audio_codec[@]}" -b:a 64k -ac 2 -ar 48000 -shortest
}

# rotated.mp4: the small stereo item stored as it is but marked, like a
# phone recording held upright, to be shown turned 90 degrees clockwise
# (FFmpeg reports a rotation of -90). ffmpeg 5.1 no longer turns the old
# "rotate" tag into a display matrix, so the track header is written
# directly, and checked.
make_rotated() {
    fresh rotated.mp4 "$mp4rotate" && return
    encode rotated.part.mp4 -f lavfi -i "$(picture 640x360 4)" -f lavfi -i "$(tone 48000 4)" \
        "${video_codec[@]}" -crf 28 "${audio_codec[@]}" -b:a 64k -ac 2 -ar 48000 -shortest
    python3 "$mp4rotate" --degrees 90 rotated.part.mp4
    local rotation
    rotation=$(ffprobe -v error -select_streams v -show_entries stream_side_data=rotation -of csv=p=0 rotated.part.mp4)
    [ "$rotation" = -90 ] || { echo "rotated.mp4: display rotation is '$rotation', not -90" >&2; exit 1; }
    mv rotated.part.mp4 rotated.mp4
}

make_long() {
    fresh long.mp4 && return
    encode long.mp4 -f lavfi -i "$(picture 640x360 60)" -f lavfi -i "$(tone 48000 60)" \
        "${video_codec[@]}" -crf 34 -maxrate 120k -bufsize 240k \
        "${audio_codec[@]}" -b:a 32k -ac 2 -ar 48000 -shortest
}

# big.mp4: about 10 MB in 8 s (noise keeps the encoder from shrinking it), for
# fetching a file of real size while it plays.
make_big() {
    fresh big.mp4 && return
    encode big.mp4 -f lavfi -i "testsrc2=s=1280x720:r=25:d=8,noise=alls=20:allf=t+u" \
        -f lavfi -i "$(tone 48000 8)" -c:v libx264 -preset ultrafast -b:v 10M -maxrate 10M \
        -bufsize 2M -pix_fmt yuv420p -g 25 "${audio_codec[@]}" -b:a 128k -ac 2 -ar 48000 -shortest
}

make_truncated_stream() {
    fresh truncated.bin av.mp4 && return
    head -c $(($(stat -c %s av.mp4) * 40 / 100)) av.mp4 > truncated.bin.part
    mv truncated.bin.part truncated.bin
}

make_garbage_stream() {
    fresh garbage.bin && return
    python3 -c 'import random, sys; sys.stdout.buffer.write(random.Random(5150).randbytes(204800))' \
        > garbage.bin.part
    mv garbage.bin.part garbage.bin
}

# hugerate.bin: a second of 16-bit mono sound in a WAV file whose header
# claims 1610612770 samples per second.
make_huge_rate_stream() {
    fresh hugerate.bin && return
    ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$(tone 22050 1)" \
        -c:a pcm_s16le -ac 1 -fflags +bitexact -map_metadata -1 -f wav hugerate.bin.part
    python3 -c 'import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
fmt = data.index(b"fmt ") + 8
struct.pack_into("<II", data, fmt + 4, 1610612770, 1610612770 * 2)
open(path, "wb").write(data)' hugerate.bin.part
    mv hugerate.bin.part hugerate.bin
}

# mave <out> <version> <id> <stream>
mave() {
    fresh "$1" "$mkmave" "$4" && return
    python3 "$mkmave" --version "$2" --id "$3" --in "$4" --out "$1.part"
    mv "$1.part" "$1"
}

make_av
make_audio
make_sound tone.mp3 -c:a libmp3lame -b:a 64k -ac 2
make_sound tone.flac -c:a flac -ac 2
make_video
make_small stereo48.mp4 2 48000
make_small mono44.mp4 1 44100
make_codec av1.mp4 -c:v libsvtav1 -preset 10 -crf 35
make_codec vp9.webm -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -crf 35 -b:v 0
make_codec hevc.mp4 -c:v libx265 -preset ultrafast -crf 30 -x265-params log-level=error
make_sparse
make_steps
make_rotated
make_long
make_big
make_truncated_stream
make_garbage_stream
make_huge_rate_stream

mave av.mave        3 7e5700000000000000000001 av.mp4
mave audio.mave     3 7e5700000000000000000002 audio.m4a
mave video.mave     3 7e5700000000000000000003 video.mp4
mave stereo48.mave  3 7e5700000000000000000004 stereo48.mp4
mave mono44.mave    3 7e5700000000000000000005 mono44.mp4
mave long.mave      3 7e5700000000000000000006 long.mp4
mave big.mave       3 7e5700000000000000000007 big.mp4
mave av1.mave       3 7e5700000000000000000008 av1.mp4
mave vp9.mave       3 7e5700000000000000000009 vp9.webm
mave hevc.mave      3 7e570000000000000000000a hevc.mp4
mave mp3.mave       3 7e570000000000000000000b tone.mp3
mave flac.mave      3 7e570000000000000000000c tone.flac
mave sparse.mave    3 7e570000000000000000000d sparse.mp4
mave rotated.mave   3 7e570000000000000000000e rotated.mp4
mave steps.mave     3 7e570000000000000000000f steps.mp4
mave stepsaudio.mave 3 7e5700000000000000000013 steps.m4a
mave av_v0.mave     0 7e5700000000000000000010 av.mp4
mave av_v1.mave     1 7e5700000000000000000011 av.mp4
mave av_v2.mave     2 7e5700000000000000000012 av.mp4
mave truncated.mave 3 7e5700000000000000000021 truncated.bin
mave garbage.mave   3 7e5700000000000000000022 garbage.bin
# Played as item ...23, but its header names item ...ff.
mave wrongid.mave   3 7e57000000000000000000ff av.mp4
mave v4.mave        4 7e5700000000000000000024 audio.m4a
mave hugerate.mave  3 7e5700000000000000000025 hugerate.bin
