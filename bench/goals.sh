#!/usr/bin/env bash
# Runs every speed and memory benchmark, on this tree and on an earlier revision built beside
# it with the same benchmark program, and prints the goals next to both sets of figures.
#
#   bench/goals.sh [--before REV] [--quick] [--table]
#
# --before REV  the revision to compare with (default: main); "none" measures this tree only.
# --quick       fewer repeats and a ten-minute memory run instead of an hour (about 8 minutes
#               instead of about 25).
# --table       only prints the table again from the last run's logs.
# Builds in build/bench (this tree) and build/bench-before (REV, exported by git archive), in
# Release, with -j (number of cores). Full logs land in build/bench/goals/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
before=main
quick=0
table=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --before) before="$2"; shift 2 ;;
    --quick) quick=1; shift ;;
    --table) table=1; shift ;;
    *) echo "usage: bench/goals.sh [--before REV] [--quick] [--table]" >&2; exit 2 ;;
  esac
done
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
repeats=3
minutes=60
headless_seconds=5
if [[ $quick == 1 ]]; then repeats=1; minutes=10; headless_seconds=3; fi

configure() {  # source dir, build dir
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DSPINBRAWL_TESTS=OFF \
    -DSPINBRAWL_BENCHMARKS=ON > /dev/null
  cmake --build "$2" -j "$(nproc)" --target frame_costs > /dev/null
}

builds=("$root/build/bench")
names=(after)
logs="$root/build/bench/goals"
if [[ $table == 1 ]]; then
  [[ -f "$logs/before-headless.txt" ]] && names+=(before)
else
configure "$root" "$root/build/bench"
if [[ $before != none ]]; then
  src="$root/build/bench-before/src"
  rev="$(git -C "$root" rev-parse "$before")"
  if [[ ! -f "$src/.rev" || "$(cat "$src/.rev")" != "$rev" ]]; then
    rm -rf "$src" && mkdir -p "$src"
    git -C "$root" archive "$rev" | tar -x -C "$src"
    echo "$rev" > "$src/.rev"
  fi
  # The same measuring program on both sides, so the figures differ only by the game's code.
  cp "$root/bench/frame_costs.cpp" "$root/bench/resident_memory.h" "$root/bench/CMakeLists.txt" \
    "$src/bench/"
  configure "$src" "$root/build/bench-before/build"
  builds+=("$root/build/bench-before/build")
  names+=(before)
fi

mkdir -p "$logs"
# One side after the other for each benchmark, so both see the same machine load.
for i in "${!builds[@]}"; do
  b="${builds[$i]}"; n="${names[$i]}"
  echo "== ${n}: drawn frames 1280x720" >&2
  "$b/bench/frame_costs" draw 1280 720 "$repeats" > "$logs/$n-draw-720.txt"
done
for i in "${!builds[@]}"; do
  b="${builds[$i]}"; n="${names[$i]}"
  echo "== ${n}: drawn frames 1920x1080" >&2
  "$b/bench/frame_costs" draw 1920 1080 "$repeats" > "$logs/$n-draw-1080.txt"
done
for i in "${!builds[@]}"; do
  b="${builds[$i]}"; n="${names[$i]}"
  echo "== ${n}: headless simulation, start-up and quitting" >&2
  "$b/bench/frame_costs" headless "$headless_seconds" > "$logs/$n-headless.txt"
  "$b/bench/frame_costs" startup 9 > "$logs/$n-startup.txt"
done
for i in "${!builds[@]}"; do
  b="${builds[$i]}"; n="${names[$i]}"
  echo "== ${n}: memory over ${minutes} minutes of play" >&2
  "$b/bench/frame_costs" memory "$minutes" > "$logs/$n-memory.txt"
done
fi

value() {  # file, GOAL line selector, key
  local line
  line="$(grep "^GOAL $2" "$1" 2>/dev/null | head -1)" || true
  sed -n "s/.*[ ]$3=\([^ ]*\).*/\1/p" <<< "$line"
}

side() {  # name, key of figure -> figure or -
  local n="$1" file="$2" sel="$3" key="$4" v
  v="$(value "$logs/$n-$file.txt" "$sel" "$key")"
  echo "${v:--}"
}

row() {  # goal text, limit text, file, selector, key, met test (awk expression on x)
  local goal="$1" limit="$2" file="$3" sel="$4" key="$5" test="$6" a b met
  a="$(side after "$file" "$sel" "$key")"
  b="-"
  [[ ${#names[@]} -gt 1 ]] && b="$(side before "$file" "$sel" "$key")"
  met=""
  if [[ -n $test ]]; then
    met="$(awk -v x="$a" "BEGIN { if (x == \"-\") print \"?\"; else print (($test) ? \"met\" : \"NOT met\") }")"
  fi
  printf "%-58s %-10s %12s %12s  %s\n" "$goal" "$limit" "$b" "$a" "$met"
}

echo
echo "Spin Brawl speed and memory goals ($(date -u +%Y-%m-%d), $(uname -m), $(nproc) cores:" \
  "$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -1))"
if [[ ${#names[@]} -gt 1 ]]; then echo "before: $before ($(git -C "$root" rev-parse --short "$before")), after: this tree"; fi
printf "%-58s %-10s %12s %12s  %s\n" "goal" "limit" "before" "after" ""
for size in 720 1080; do
  res=1280x720; [[ $size == 1080 ]] && res=1920x1080
  row "drawn p99 / empty p99, worst whole frame $res" "< 8" "draw-$size" "draw" worst_whole_x "x < 8"
  row "drawn p99 / empty p99, worst changed area $res" "< 8" "draw-$size" "draw" worst_changed_x "x < 8"
  row "  empty window p99 ms, $res" "" "draw-$size" "draw" empty_p99_ms ""
  row "  slowest scene switch (its first frame) ms, $res" "" "draw-$size" "draw" worst_scene_load_ms ""
  row "slowest frame in play (switches, loading) ms, $res" "< 16.7" "draw-$size" "draw" worst_play_frame_ms "x < 16.7"
  row "steady four-player battle p99 / empty p99, $res" "<= 8" "draw-$size" "draw" battle_changed_x "x <= 8"
  row "allocations in a steady drawn frame, most $res" "0" "draw-$size" "draw" steady_allocs_drawn "x == 0"
  row "  per steady drawn frame, mean $res" "" "draw-$size" "draw" steady_allocs_drawn_mean ""
  row "allocations in a steady headless frame, most $res" "0" "draw-$size" "draw" steady_allocs_headless "x == 0"
  row "  per steady headless frame, mean $res" "" "draw-$size" "draw" steady_allocs_headless_mean ""
done
row "headless busiest battle, frames/s on one core" ">= 150000" headless headless fps "x >= 150000"
row "start-up to first drawn menu frame ms (in-process)" "< 25" startup startup inprocess_first_frame_ms "x < 25"
row "  the same, first-ever start (no rasters kept yet)" "" startup startup first_ever_first_frame_ms ""
row "quitting ms (in-process)" "< 20" startup startup inprocess_quit_ms "x < 20"
row "peak resident memory KiB, every mode" "< 40960" memory memory peak_kib "x < 40960"
row "  resident KiB at minute 2" "" memory memory minute2_kib ""
row "  resident KiB at the last minute (flat when equal)" "" memory memory last_kib ""
echo "per-state tables: $logs/{before,after}-draw-{720,1080}.txt"
