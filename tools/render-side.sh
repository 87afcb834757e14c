#!/usr/bin/env bash
# Renders the side area's screens in English and Farsi into <build>/screens,
# to be looked at after every change of a screen.
# Usage: tools/render-side.sh [build-dir]   (default: <repo>/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target render_side -j2 >/dev/null
for language in English Farsi; do
    QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' "$build/tools/render_side" "$language" \
        "$build/screens"
done
