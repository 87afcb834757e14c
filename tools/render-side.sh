#!/usr/bin/env bash
# Renders the side area's screens in English and Farsi into <build>/screens,
# to be looked at after every change of a screen.
# Usage: tools/render-side.sh [--scale RATIO] [build-dir]   (default: <repo>/build)
#   --scale RATIO  drawn at that screen ratio (1.25, 1.5, 2, ...), into
#                  <build>/screens-<RATIO> instead
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scale=
if [ "${1:-}" = "--scale" ]; then
    scale=$2
    shift 2
    export QT_SCALE_FACTOR=$scale
fi
build=${1:-$root/build}
cmake --build "$build" --target render_side -j2 >/dev/null
for language in English Farsi; do
    QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' "$build/tools/render_side" "$language" \
        "$build/screens${scale:+-$scale}"
done
