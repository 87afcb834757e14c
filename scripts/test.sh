#!/usr/bin/env bash
# Installs what is missing, builds, starts the services the tests use (an X
# server, a session bus and a sound server with a null sink) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
# shellcheck source=scripts/services.sh
source "$root/scripts/services.sh"
start_services
ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)" "$@"
