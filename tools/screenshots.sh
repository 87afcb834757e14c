#!/usr/bin/env bash
# Saves a picture of every screen of the demo in English and in Farsi into
# <build>/screenshots, to be looked at after changing anything on screen.
#
# The learner's walk of tests/test_gl_walk.cpp runs under a private X server
# and sound server (scripts/services.sh) against the course server serving
# the demo course, and saves the window at each screen it passes: welcome
# screen with an empty library, content screen, playing video with footer
# and header, audio lecture, text, the gate's error overlay, exam before,
# during and after (failed and passed), loading indicator, course list,
# download list and settings, as <language>-<nn>-<screen>.png.
#
# Usage: tools/screenshots.sh [--small] [--scale RATIO] [build-dir]
#   --small        the quickly made small demo course instead of the full one
#   --scale RATIO  the window drawn at that screen ratio (1.25, 1.5, 2, ...),
#                  into <build>/screenshots-<RATIO> instead
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
course=democourse
folder=demo-course
scale=
while [ $# -gt 0 ]; do
    case "$1" in
    --small)
        course=democourse-small
        folder=demo-course-small
        shift
        ;;
    --scale)
        scale=$2
        shift 2
        ;;
    *)
        break
        ;;
    esac
done
build=${1:-$root/build}
cmake --build "$build" --target "$course" test_gl_walk -j2
# shellcheck source=scripts/services.sh
source "$root/scripts/services.sh"
start_services
out="$build/screenshots${scale:+-$scale}"
rm -rf "$out"
mkdir -p "$out"
if [ -n "$scale" ]; then
    export QT_SCALE_FACTOR=$scale
fi
# The full course's large lecture arrives slowly: more patience than the tests need.
MARENDO_SCREENSHOTS="$out" MARENDO_DEMO_COURSE="$build/$folder" MARENDO_TEST_PATIENCE=3 \
    QT_QPA_PLATFORM=xcb QT_LOGGING_RULES='qt.qpa.*=false' "$build/tests/test_gl_walk"
ls "$out"
