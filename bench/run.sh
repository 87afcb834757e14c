#!/usr/bin/env bash
# Builds and runs the playback engine's benchmarks and prints their figures:
#   - the engine's decode -> video graph -> frame queue pipeline on a 1080p
#     H.264 file, as fast as it goes, against ffmpeg running the same scale and
#     format graph into the null muxer (frames per second and their ratio);
#   - playback of complete local 1080p files with sound whose key frames are
#     2 s and 10 s apart: the median time from Decoder::Play to the first
#     Paint, the share of pictures delivered and painted at 1.0x, and seeks:
#     the time to the first picture at the new position and its distance
#     from the second asked for; the time to the first picture broken down
#     into the steps of the start, and set against FFmpeg decoding and
#     scaling the same file's first picture in the same process; the same
#     seeks on 720p items in HEVC, VP9 and AV1 with key frames 2 s apart;
#   - how soon sound is heard (bench/sound_bench.cpp): from Decoder::Play
#     to the first audible sample on the null sink for an item with
#     pictures and one with sound only, against a bare PulseAudio stream and
#     mpv on the same sink in the same run, and how the first pictures go
#     while the sound starts.
# Usage: bench/run.sh [build-dir]   (default: <repo>/build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
work=$(mktemp -d /tmp/marendo-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target engine_bench sound_bench -j"$(nproc)" >/dev/null
bench="$build/bench/engine_bench"

# hd <name> <seconds> <key frame distance in frames>: 1080p25 H.264 with a
# stereo tone, and the same wrapped as a media file.
hd() {
    ffmpeg -nostdin -hide_banner -loglevel error -y \
        -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=$2" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$2" \
        -c:v libx264 -preset veryfast -pix_fmt yuv420p -g "$3" -keyint_min "$3" -sc_threshold 0 \
        -c:a aac -ac 2 -b:a 96k -movflags +faststart "$work/$1.mp4"
    python3 "$root/tools/mkmave.py" --version 3 --id "$id" --in "$work/$1.mp4" --out "$work/$1.mave"
}
id=be0c00000000000000000001
hd hd 20 25
hd gop2 30 50
hd gop10 30 250

# codec <name> <ending> <video codec arguments...>: 720p25 with the tone,
# key frames 2 s apart, sound in Opus for WebM and AAC otherwise.
codec() {
    local name=$1 ending=$2 sound=(-c:a aac -b:a 96k)
    shift 2
    [ "$ending" = webm ] && sound=(-c:a libopus -b:a 64k)
    SVT_LOG=1 ffmpeg -nostdin -hide_banner -loglevel error -y \
        -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=20" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=20" \
        "$@" -pix_fmt yuv420p -g 50 -keyint_min 50 "${sound[@]}" -ac 2 "$work/$name.$ending"
    python3 "$root/tools/mkmave.py" --version 3 --id "$id" --in "$work/$name.$ending" --out "$work/$name.mave"
}
codec hevc mp4 -c:v libx265 -preset ultrafast -x265-params log-level=error:scenecut=0
codec vp9 webm -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -crf 35 -b:v 0
codec av1 mp4 -c:v libsvtav1 -preset 10 -crf 35

# Sound only: the tone in AAC.
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=10" \
    -c:a aac -ac 2 -b:a 96k -movflags +faststart "$work/tone.m4a"
audio_id=be0c00000000000000000002
python3 "$root/tools/mkmave.py" --version 3 --id "$audio_id" --in "$work/tone.m4a" --out "$work/tone.mave"

# The engine's CPU graph for a 1280x720 surface at the default quality (bicubic).
width=1280
height=720
graph="scale=w=$width:h=$height:force_original_aspect_ratio=decrease:flags=bicubic,format=rgb32"

# Other work on the machine slows every figure; its load goes with them.
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== pipeline: 1080p H.264 -> scale $width x $height -> rgb32 -> queue"
engine_fps=$("$bench" pipeline "$work/hd.mp4" "$width" "$height" | awk '$1 == "pipeline_fps" {print $2}')
start=$(date +%s.%N)
ffmpeg_frames=$(ffmpeg -nostdin -hide_banner -loglevel error -nostats -threads 4 -i "$work/hd.mp4" \
    -an -filter_threads 4 -vf "$graph" -progress pipe:1 -f null - | awk -F= '$1 == "frame" {n = $2} END {print n}')
end=$(date +%s.%N)
ffmpeg_fps=$(awk -v n="$ffmpeg_frames" -v a="$start" -v b="$end" 'BEGIN {printf "%.2f", n / (b - a)}')
echo "engine  $engine_fps fps"
echo "ffmpeg  $ffmpeg_fps fps ($ffmpeg_frames frames)"
awk -v e="$engine_fps" -v f="$ffmpeg_fps" 'BEGIN {printf "ratio   %.2f (engine / ffmpeg)\n", e / f}'

if [ -z "${PULSE_SERVER:-}" ]; then
    # shellcheck source=scripts/services.sh
    source "$root/scripts/services.sh"
    start_services
fi
for gop in 2 10; do
    echo "== playback: 1080p with sound, key frames ${gop} s apart, complete local file, median of 5 runs"
    "$bench" playback "$work/gop$gop.mp4" "$work/gop$gop.mave" "$id" 5
done
for name in hevc vp9 av1; do
    ending=mp4
    [ "$name" = vp9 ] && ending=webm
    echo "== seeks: 720p $name with sound, key frames 2 s apart, complete local file, median of 5 runs"
    "$bench" playback "$work/$name.$ending" "$work/$name.mave" "$id" 5 | grep '^seek_'
done
echo "== first sound: null sink, median of 7 runs each, taken in turns"
"$build/bench/sound_bench" "$work/gop2.mave" "$id" "$work/tone.mave" "$audio_id" "$work/gop2.mp4" 7
