#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the demo need.
# Idempotent: installs only what is missing, and refreshes the package lists at most once.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
  qtmultimedia5-dev libqt5svg5-dev libqt5opengl5-dev libqt5sql5-sqlite
  libavformat-dev libavcodec-dev libavfilter-dev libavutil-dev
  # run time and tests: real audio, offscreen and X11 rendering, media tools
  libqt5multimedia5-plugins pulseaudio pulseaudio-utils
  xvfb xauth libgl1-mesa-dri dbus
  ffmpeg sqlite3 python3 openssl curl
  # the demo course: spoken narration
  espeak-ng
  # the checks of the installed desktop entry and AppStream metadata
  desktop-file-utils appstream
  # the Debian package's check (dpkg-deb and dpkg-shlibdeps come with build-essential)
  lintian
  # the check that the Windows desktop layer compiles
  g++-mingw-w64-x86-64-win32
  # the reference player the CPU benchmark (bench/cpu.sh) measures against,
  # and the bare sound stream the first-sound benchmark (bench/run.sh) does
  mpv libpulse-dev
  # fuzzing (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
