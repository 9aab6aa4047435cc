#!/usr/bin/env bash
# Soaks the game under AddressSanitizer and UndefinedBehaviorSanitizer: random scripts in every
# mode (menu clicks, player buttons, odd screen sizes, the back key, keys written and deleted),
# each replayed through the binary with its seed and compared byte for byte.
#   scripts/soak.sh                    # short soak, as CI runs it: 2 minutes of game time per mode
#   scripts/soak.sh --long             # an hour of game time per mode
#   scripts/soak.sh --game-minutes M   # M minutes per mode
# Shares the modes among as many processes as there are cores (at most 8; JOBS=N). A failing
# run keeps its script, which replays the failure: spinbrawl --headless --script FILE --seed N.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes=2
longest=1.5
case "${1:-}" in
  "") ;;
  --long) minutes=60 longest=6 ;;
  --game-minutes) minutes="${2:?--game-minutes needs a number}" longest=6 ;;
  *) echo "usage: scripts/soak.sh [--long | --game-minutes M]" >&2; exit 2 ;;
esac
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8

"$root/scripts/setup.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The sanitizer build of scripts/test.sh.
build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSPINBRAWL_SANITIZE=ON -DSPINBRAWL_WERROR=ON \
  > /dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target spinbrawl spinbrawl_soak > /dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/spinbrawl-soak.XXXXXX")"
echo "== soak: $minutes minutes of game time per mode in $jobs shards, work in $work"
pids=()
for shard in $(seq 1 "$jobs"); do
  # A seed names its mode, so shards that play different modes never play the same run.
  "$build/spinbrawl_soak" --binary "$build/spinbrawl" --work "$work/shard-$shard" \
    --shard "$((shard - 1))/$jobs" --game-minutes "$minutes" --max-run-minutes "$longest" \
    > "$work/shard-$shard.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$work/shard-$((i + 1)).log"
done
if [ "$status" -eq 0 ]; then
  rm -rf "$work"
else
  echo "soak failed; the scripts of the failing runs are in $work" >&2
fi
exit "$status"
