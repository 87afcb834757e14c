#!/usr/bin/env bash
# Builds the program and its tests with a sanitizer and runs the tests with
# the same private services as scripts/test.sh.
#   asan  AddressSanitizer + UndefinedBehaviorSanitizer, every test
#         (build folder <repo>/build-asan); any report fails its test
#   tsan  ThreadSanitizer, the engine and download tests
#         (build folder <repo>/build-tsan)
# Extra arguments go to ctest (for example -R engine).
# Usage: scripts/test-sanitizers.sh asan|tsan [ctest arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?usage: test-sanitizers.sh asan|tsan [ctest arguments...]}
shift
case $kind in
    asan) option=-DMARENDO_ASAN=ON selection=() ;;
    tsan) option=-DMARENDO_TSAN=ON selection=(-R "^test_(engine|download)_") ;;
    *) echo "unknown sanitizer $kind (asan or tsan)" >&2; exit 2 ;;
esac
build=$root/build-$kind
bash "$root/scripts/install-deps.sh"
if [ "$kind" = tsan ]; then
    # Only the tests it runs (and what they depend on) are built.
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$option" >/dev/null
    mapfile -t targets < <(cd "$root/tests" && ls test_engine_*.cpp test_download_*.cpp | sed 's/\.cpp$//')
    cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
else
    bash "$root/scripts/build.sh" "$build" "$option"
fi
# shellcheck source=scripts/services.sh
source "$root/scripts/services.sh"
start_services
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "${selection[@]}" "$@"
