#!/usr/bin/env bash
# Makes the demo course: a course root for tools/course_server.py with real
# lectures (slides drawn by ffmpeg, narration spoken by espeak-ng), an audio
# lecture, texts with pictures and two exams.
#
# Usage: tools/make-demo-course.sh [--json-only | --small] <out-dir>
#
# The course root is <out-dir>/root; <out-dir>/demo.json lists the identifiers,
# the course link, every media file with its full size and the course server
# rules of the demo (tools/demo-server.sh applies them). A second run with
# nothing changed does nothing; a changed slide remakes only what depends on
# it (intermediate files are kept in <out-dir>/work). --json-only writes the
# course documents without any media (sizes 0), for checking their structure.
# --small makes the same course with videos a quarter of the size, encoded as
# fast as possible (the end-to-end tests play it; target democourse-small).
# tools/demo/course.py holds the content, tools/demo/make_course.py the making.
#
# Fixed identifiers (24 hex digits), also pinned by tests/test_demo_course.cpp:
#   lid  de30000000000000000000e1
#   cid  de30000000000000000000f1
#   link https://app.marendo.example/de30000000000000000000e1/de30000000000000000000f1
#   segments  ...a1 "Getting started", ...a2 "Pictures and sound",
#             ...a3 "Going further" (gated by the checkpoint quiz)
#   items (de30 + 18 zeros + the two digits below), in course order:
#     b1 vid  Welcome to Digital Media Basics   1280x720, 65 s, small (plays at once)
#     b2 txt  How to use this course            HTML, two pictures
#     b3 txt  Farsi guide to the course         HTML in Farsi, one picture
#     b4 exm  Warm-up quiz                      online; 3 questions, mark 50, 5 min, wait 2
#     b5 vid  How video is stored               1920x1080, 77 s, with an "L" file (640x360)
#     b6 aud  Listening: how sound is sampled   61 s, picture demo-audio.png
#     b7 exm  Checkpoint quiz                   timed prerequisite: 4 questions, mark 75,
#                                               2 min, wait 1; gates b8 and b9
#     b8 vid  Streaming over real networks      1280x720, 82 s, about 20 MB; the demo
#                                               server trickles it at 160 kB/s
#     b9 dls  Summary and next steps            HTML, one picture
#   questions c1-c3 (warm-up), c4-c7 (checkpoint; c5 has a picture)
# Media files: media/<item id>.mave (version 3 header of 184 bytes, then the
# MP4 stream with one chapter per slide) and media/b5L.mave; "size" in the
# course document is the stream's length, "cdn" is 5 (hosts dl0, dl1, dl4, dl5).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
json_only=0
for argument in "$@"; do
    [ "$argument" = --json-only ] && json_only=1
done

command -v python3 >/dev/null || { echo "missing python3" >&2; exit 1; }
if [ "$json_only" = 0 ]; then
    for tool in ffmpeg ffprobe espeak-ng; do
        command -v "$tool" >/dev/null ||
            { echo "missing $tool (bash scripts/install-deps.sh installs it)" >&2; exit 1; }
    done
fi
exec python3 "$here/demo/make_course.py" "$@"
