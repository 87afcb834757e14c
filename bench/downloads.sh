#!/usr/bin/env bash
# Time of "Download All" of a generated 5,000-item course in the main window,
# from the press of its button until the window has handled it (limit
# 200 ms), with the download list hidden and shown, and how the list answers
# with its 5,000 rows; each against parsing the course's JSON in the same run.
# Usage: bench/downloads.sh [build-dir] [runs]   (defaults: <repo>/build-bench, 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-5}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target downloads_bench -j2 >/dev/null
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' "$build/bench/downloads_bench" "$runs"
