#!/usr/bin/env bash
# Builds the program and makes its Debian package, build/deb/marendo_<version>_<arch>.deb.
# Usage: scripts/package.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$build" "$@"
cpack --config "$build/CPackConfig.cmake" -B "$build/deb" >/dev/null
ls "$build"/deb/marendo_*.deb
