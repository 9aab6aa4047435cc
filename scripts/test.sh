#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: with AddressSanitizer and
# UndefinedBehaviorSanitizer in Debug, and in Release (a test must hold in every build type).
# Warnings are errors. Extra arguments go to ctest, e.g. scripts/test.sh -R PreferenceStore.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {
  local build="$1"
  shift
  cmake -S "$root" -B "$build" -DSPINBRAWL_WERROR=ON -DSPINBRAWL_BENCHMARKS=ON "${configure[@]}" \
    > /dev/null
  cmake --build "$build" -j "$(nproc)"
  (cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@")
}

configure=(-DCMAKE_BUILD_TYPE=Debug -DSPINBRAWL_SANITIZE=ON)
echo "== Debug, AddressSanitizer + UndefinedBehaviorSanitizer"
run "$root/build/test" "$@"
configure=(-DCMAKE_BUILD_TYPE=Release -DSPINBRAWL_SANITIZE=OFF)
echo "== Release"
run "$root/build/test-release" "$@"
