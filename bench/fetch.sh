#!/usr/bin/env bash
# Fetch throughput and CPU time per megabyte of the on-demand fetcher and of
# the scheduled worker from the course server on loopback, against curl
# fetching the same file from the same server in the same run; prints all
# three and the ratios.
# Usage: bench/fetch.sh [build-dir] [runs] [megabytes]
#        (defaults: <repo>/build-bench, 3, 128)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-3}
megabytes=${3:-128}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fetch_bench testmedia -j"$(nproc)" >/dev/null
if [ -z "${PULSE_SERVER:-}" ]; then
    # shellcheck source=scripts/services.sh
    source "$root/scripts/services.sh"
    start_services
fi
QT_QPA_PLATFORM=offscreen "$build/bench/fetch_bench" "$build/testmedia/big.mave" "$runs" "$megabytes"
