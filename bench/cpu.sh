#!/usr/bin/env bash
# CPU seconds per second of media while a 1080p30 H.264 item with sound plays
# in the main window at 1280x720 with default settings under the X server,
# with the side area beside the player and with the player area alone,
# against mpv playing the same stream into the same X server with its default
# video output in a 1280x720 window. All are measured over the same stretch
# of media, from second $from to second $to, after the start-up; rounds take
# turns and the medians are printed with their ratios.
# Usage: bench/cpu.sh [build-dir] [rounds]   (defaults: <repo>/build-bench, 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
rounds=${2:-3}
from=5
to=35
seconds=40

command -v mpv >/dev/null || { echo "mpv is missing: run scripts/install-deps.sh" >&2; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target player_bench -j"$(nproc)" >/dev/null

started=""
if [ -z "${PULSE_SERVER:-}" ] || [ -z "${DISPLAY:-}" ]; then
    # shellcheck source=scripts/services.sh
    source "$root/scripts/services.sh"
    start_services
    started=1
fi
work=$(mktemp -d /tmp/marendo-cpu.XXXXXX)
# After the services' own clean-up was set: this one stops them too.
trap 'rm -rf "$work"; [ -z "$started" ] || stop_services' EXIT

id=c0c0000000000000000000a1
ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=$seconds" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 60 \
    -c:a aac -ac 2 -b:a 128k -movflags +faststart "$work/hd.mp4"
python3 "$root/tools/mkmave.py" --version 3 --id "$id" --in "$work/hd.mp4" --out "$work/hd.mave"


# CPU seconds of a process (all its threads) so far.
cpu_of() { awk -v hz="$(getconf CLK_TCK)" '{printf "%.3f", ($14 + $15) / hz}' "/proc/$1/stat"; }

# mpv at 1.0x: wall time after its start stands for media time.
mpv_round() {
    mpv --no-config --really-quiet --geometry=1280x720 "$work/hd.mp4" 2>/dev/null &
    local pid=$! a b
    sleep "$from"; a=$(cpu_of $pid)
    sleep $((to - from)); b=$(cpu_of $pid)
    kill $pid; wait $pid 2>/dev/null || true
    awk -v a="$a" -v b="$b" -v s=$((to - from)) 'BEGIN {printf "%.3f", (b - a) / s}'
}

# ours_round <side|player>
ours_round() {
    QT_QPA_PLATFORM=xcb QT_LOGGING_RULES='qt.qpa.*=false' \
        "$build/bench/player_bench" cpu "$work/hd.mave" "$id" "$seconds" "$from" "$to" "$1" >"$work/round"
    awk '$1 == "cpu_per_media_second" {print $2}' "$work/round"
}

# Fewer pictures painted than the media has would flatter our figure.
ours_pictures() {
    awk '$1 == "surface" {s = $2} $1 == "paints_per_media_second" {p = $2} END {printf "surface %s, %s paints/s", s, p}' \
        "$work/round"
}

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

echo "== CPU per second of media: 1080p30 H.264 + AAC, window 1280x720, seconds $from..$to, $rounds rounds"
: >"$work/side"; : >"$work/player"; : >"$work/mpv"
for round in $(seq 1 "$rounds"); do
    s=$(ours_round side); sp=$(ours_pictures)
    p=$(ours_round player); pp=$(ours_pictures)
    m=$(mpv_round)
    echo "round $round  marendo with side area $s ($sp)  player area only $p ($pp)  mpv $m"
    echo "$s" >>"$work/side"; echo "$p" >>"$work/player"; echo "$m" >>"$work/mpv"
done
s=$(median <"$work/side"); p=$(median <"$work/player"); m=$(median <"$work/mpv")
echo "marendo, side area shown  $s CPU s per media s (median)"
echo "marendo, player area only $p CPU s per media s (median)"
echo "mpv                       $m CPU s per media s (median)"
awk -v s="$s" -v p="$p" -v m="$m" \
    'BEGIN {printf "ratio   %.2f with the side area, %.2f player area only (marendo / mpv)\n", s / m, p / m}'
