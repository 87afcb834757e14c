#!/usr/bin/env bash
# Installs what is missing, builds and starts the program with its own data
# folder under the build tree, so that a user's own library is never touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
export XDG_DATA_HOME="$root/build/run-data"
mkdir -p "$XDG_DATA_HOME"
exec "$root/build/marendo" "$@"
