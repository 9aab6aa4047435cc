#!/usr/bin/env bash
# Installs what is missing, builds a Release binary and starts the game; arguments go to spinbrawl.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" --play
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DSPINBRAWL_TESTS=OFF \
  -DSPINBRAWL_BENCHMARKS=OFF > /dev/null
cmake --build "$root/build/release" --target spinbrawl -j "$(nproc)"
exec "$root/build/release/spinbrawl" "$@"
