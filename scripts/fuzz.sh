#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang (AddressSanitizer and UndefinedBehaviorSanitizer
# on) and runs each for SECONDS (default 15), starting from the seed corpora in fuzz/corpus/.
# New inputs go to a scratch corpus, never into the repository; a crash leaves its input in
# build/fuzz/findings/ and fails the script.
#   scripts/fuzz.sh          # a short run of each target, as CI does
#   scripts/fuzz.sh 1800     # half an hour each
# Extra arguments after SECONDS go to every fuzzer, e.g. scripts/fuzz.sh 60 -dict=my.dict.
# JOBS=N limits the parallel build. FORK=N fuzzes scripts in N processes (default: 2, or 1 on a
# one-core machine): every script input plays the real game, so one process leaves CI's second
# core idle and makes too few executions in a short run to find much. The preference file target
# is fast enough alone, and restarting processes would only slow it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-15}"
shift || true
"$root/scripts/setup.sh"
build="$root/build/fuzz"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSPINBRAWL_SANITIZE=ON -DSPINBRAWL_FUZZ=ON -DSPINBRAWL_TESTS=OFF -DSPINBRAWL_BENCHMARKS=OFF \
  > /dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target fuzz_script fuzz_preference_file

cores="$(nproc)"
fork="${FORK:-$(( cores >= 2 ? 2 : 1 ))}"
mkdir -p "$build/findings"
status=0
for target in script preference_file; do
  forkFlag=()
  [[ "$target" == script && "$fork" -gt 1 ]] && forkFlag=(-fork="$fork")
  scratch="$(mktemp -d)"
  echo "== fuzz_$target for ${seconds} s"
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="$build/findings/$target-" -print_final_stats=1 "${forkFlag[@]}" "$@" \
      "$scratch" "$root/fuzz/corpus/$target" 2> "$build/fuzz_$target.log"; then
    status=1
    tail -n 60 "$build/fuzz_$target.log"
    echo "fuzz_$target found a problem; its input is in $build/findings/" >&2
  fi
  # The last progress line ("#N ...") counts the executions, of all processes with -fork.
  grep -E '^#[0-9]+' "$build/fuzz_$target.log" | tail -n 1 || true
  rm -rf "$scratch"
done
exit "$status"
