#!/usr/bin/env bash
# The browser build's goals, measured: builds build/web/ (scripts/web.sh), then loads it in
# headless Chromium as a phone would, several times, and prints the table of goals
# (bench/web_goals.mjs says what each figure is).
#   bench/web_goals.sh              # five loads
#   bench/web_goals.sh --loads 9    # arguments go to bench/web_goals.mjs
#   bench/web_goals.sh --build-time # also times a second build: a fresh clone of this
#                                   # commit, built with the library cache in place
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_time=0
args=()
for arg in "$@"; do
  if [ "$arg" = --build-time ]; then build_time=1; else args+=("$arg"); fi
done
"$root/scripts/web.sh" --no-serve > /dev/null
if [ "$build_time" -eq 1 ]; then
  clone="$(mktemp -d)"
  trap 'rm -rf "$clone"' EXIT
  git clone -q "$root" "$clone/tree"
  start=$SECONDS
  "$clone/tree/scripts/web.sh" --no-serve > "$clone/build.log" 2>&1 ||
    { tail -n 30 "$clone/build.log"; exit 1; }
  seconds=$((SECONDS - start))
  echo "second build (a fresh clone, the library cache in place, $(nproc) cores): $seconds s"
fi
command -v chromium > /dev/null || [ -n "${CHROMIUM:-}" ] ||
  { echo "bench/web_goals.sh needs Debian's chromium (scripts/web_test.sh installs it)" >&2; exit 1; }
(cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
node "$root/bench/web_goals.mjs" "${args[@]}"
