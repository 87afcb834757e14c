#!/usr/bin/env bash
# Time to build the content screen of a generated 5,000-item course from its
# JSON documents (without and with a learner's progress), and of a search
# filter pass over it, against parsing the same documents with QJsonDocument
# in the same run; and the build with progress against the build without.
# Usage: bench/side.sh [build-dir] [runs]   (defaults: <repo>/build-bench, 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-5}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target side_bench -j2 >/dev/null
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' "$build/bench/side_bench" "$runs"
