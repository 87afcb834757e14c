#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UBSan (CMake option
# MARENDO_FUZZ) and runs each with libFuzzer for the given time. A target
# starts from its seed corpus in tests/fuzz/<name>/ (read only) and keeps what
# it finds in <build>/fuzz-corpus/<name>/; an input that crashes or breaks a
# check is written to <build>/fuzz-artifacts/<name>/: once the fault is fixed,
# add it to the seeds, so that the test fuzz_<name> replays it in every run.
# Usage: scripts/fuzz.sh [seconds per target] [target...]
#        (defaults: 600, every tests/fuzz/fuzz_<name>.cpp; build folder
#        <repo>/build-fuzz or $MARENDO_FUZZ_BUILD)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MARENDO_FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-600}
shift || true

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$root"/tests/fuzz/fuzz_*.cpp; do
        name=$(basename "$source" .cpp)
        targets+=("${name#fuzz_}")
    done
fi

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DMARENDO_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

# Qt is built without frame pointers: only the slow unwinder gives leak
# reports the whole stack that the suppressions match on.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:fast_unwind_on_malloc=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
export QT_QPA_PLATFORM=offscreen
failed=0
for name in "${targets[@]}"; do
    corpus=$build/fuzz-corpus/$name
    artifacts=$build/fuzz-artifacts/$name
    log=$build/fuzz-logs/$name.log
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    echo "fuzz_$name: $seconds s"
    if ! "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
            -artifact_prefix="$artifacts/" "$corpus" "$root/tests/fuzz/$name" >"$log" 2>&1; then
        failed=1
        echo "fuzz_$name: FAILED, see $log and $artifacts"
    fi
    grep -E "^stat::number_of_executed_units|^Done|ERROR|SUMMARY" "$log" | sed "s/^/  /" || true
done
exit $failed
