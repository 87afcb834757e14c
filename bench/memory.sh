#!/usr/bin/env bash
# Resident memory of the main window playing 1080p items: the peak while one
# 60 s item (a complete local file) plays to its end, then the resident memory
# and the heap in use after each of 20 items played one after another for a
# few seconds while they are fetched from the course server. Neither may grow
# from item to item: no frames, graphs, codec contexts or replies kept.
# Usage: bench/memory.sh [build-dir]   (default: <repo>/build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target player_bench -j"$(nproc)" >/dev/null

started=""
if [ -z "${PULSE_SERVER:-}" ]; then
    # shellcheck source=scripts/services.sh
    source "$root/scripts/services.sh"
    start_services
    started=1
fi
work=$(mktemp -d /tmp/marendo-memory.XXXXXX)
# After the services' own clean-up was set: this one stops them too.
trap 'rm -rf "$work"; [ -z "$started" ] || stop_services' EXIT

# hd <name> <seconds> <24 hex id>: 1080p30 H.264 with a stereo tone, wrapped as a media file.
hd() {
    ffmpeg -nostdin -hide_banner -loglevel error -y \
        -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=$2" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$2" \
        -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 60 \
        -c:a aac -ac 2 -b:a 128k -movflags +faststart "$work/$1.mp4"
    python3 "$root/tools/mkmave.py" --version 3 --id "$3" --in "$work/$1.mp4" --out "$work/$1.mave"
}
long_id=3e3e0000000000000000000b
short_id=3e3e0000000000000000a000
hd long 60 "$long_id"
hd short 8 "$short_id"

echo "== resident memory: one 1080p item of 60 s to its end, then 20 items one after another"
QT_QPA_PLATFORM=offscreen "$build/bench/player_bench" memory \
    "$work/long.mave" "$long_id" 60 "$work/short.mave" "$short_id" 8 20
