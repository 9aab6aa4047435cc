#!/usr/bin/env bash
# What Spin Brawl costs on a machine without a GPU, measured under Xvfb at 1280 x 720 next to
# Pingus and Frozen Bubble in the same run: time to the first frame, CPU while idle in the main
# menu, in play (a four-player match with every button pressed all the time, played by a script;
# the other games with real clicks and key presses) and on the static result panel, and memory.
#
#   bench/pacing_xvfb.sh [--seconds N] [--before BINARY]
#
# --seconds N      length of each CPU measurement (default 30)
# --before BINARY  another spinbrawl build to measure alongside, once with the renderer it
#                  picks and once forced to SDL's software renderer (e.g. a build of main)
#
# CPU is in percent of one core, for the game and (after the +) for the X server drawing what
# the game sends it. Memory is the peak resident set; the first frame is given for three starts,
# each with an empty cache folder of its own. A match lasts 100 s, so a full run takes about
# three minutes per Spin Brawl build. Installs Xvfb, xdotool and the other two games when they
# are missing (scripts/setup.sh --pacing, as root), and builds this tree's Release binary in
# build/bench.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=30
before=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --before) before="$(realpath "$2")"; shift 2 ;;
    *) echo "usage: bench/pacing_xvfb.sh [--seconds N] [--before BINARY]" >&2; exit 2 ;;
  esac
done
# Xvfb, xdotool and the two other games, when missing (as root; otherwise it says what to run).
"$root/scripts/setup.sh" --pacing
[ -z "$before" ] || [ -x "$before" ] || { echo "no program at $before" >&2; exit 2; }

build="$root/build/bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSPINBRAWL_TESTS=OFF \
  -DSPINBRAWL_BENCHMARKS=ON > /dev/null
cmake --build "$build" --target spinbrawl first_frame_probe -j "$(nproc)" > /dev/null
probe="$build/bench/first_frame_probe"
pingus=/usr/lib/games/pingus/pingus
frozen=/usr/games/frozen-bubble

work="$(mktemp -d)"
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A bare server: black root, no window manager, so the first change on screen is the game's.
Xvfb -displayfd 5 -screen 0 1280x720x24 -nolisten tcp -br 5> "$work/display" \
  2> "$work/xvfb.log" &
xserver=$!
started+=("$xserver")
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
# No sound card is needed to draw; every game here runs silent.
export SDL_AUDIODRIVER=dummy
unset SDL_RENDER_DRIVER SDL_VIDEODRIVER

hz=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks (the name in field 2 may hold spaces).
ticks() { sed 's/.*) //' "/proc/$1/stat" 2> /dev/null | awk '{print $12 + $13}'; }
peak_kb() { awk '/^VmHWM/{print $2}' "/proc/$1/status" 2> /dev/null || echo 0; }
# CPU of process $1 and of the X server over $seconds, as "game% +server%".
cpu() {
  local g0 x0 g1 x1
  g0=$(ticks "$1"); x0=$(ticks "$xserver")
  sleep "$seconds"
  g1=$(ticks "$1"); x1=$(ticks "$xserver")
  [ -n "$g1" ] || { echo "exited"; return; }
  awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v s="$seconds" -v hz="$hz" \
    'BEGIN { printf "%.1f%% +%.1f%%", 100 * g / hz / s, 100 * x / hz / s }'
}
stop() {
  kill "$1" 2> /dev/null || true
  for _ in $(seq 100); do [ -d "/proc/$1" ] || return 0; sleep 0.05; done
  kill -9 "$1" 2> /dev/null || true
}
note_peak() {
  local kb
  kb=$(peak_kb "$2")
  [ "${kb:-0}" -gt "$(cat "$work/$1.peak" 2> /dev/null || echo 0)" ] && echo "$kb" > "$work/$1.peak"
  return 0
}
median3() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
# Runs the rest of the line with its own output thrown away: the other games print banners
# without a closing newline, which would run into the probe's lines in the same file.
quiet=(sh -c 'exec "$0" "$@" > /dev/null 2>&1')
# Starts a program through the probe; sets $pid and $first (milliseconds).
launch() {
  local name="$1"
  shift
  "$probe" "$@" > "$work/$name.out" 2>&1
  pid=$(awk '$1 == "pid" {print $2}' "$work/$name.out")
  first=$(awk '$1 == "first_frame_ms" {print $2}' "$work/$name.out")
  started+=("$pid")
}

# Each Spin Brawl row: a name, the environment, the binary.
rows=("spinbrawl")
declare -A env_of bin_of label_of
label_of[spinbrawl]="Spin Brawl (this tree)"
bin_of[spinbrawl]="$build/spinbrawl"
env_of[spinbrawl]=""
if [ -n "$before" ]; then
  rows+=("before" "before_sw")
  label_of[before]="Spin Brawl (--before)"
  bin_of[before]="$before"
  env_of[before]=""
  label_of[before_sw]="Spin Brawl (--before, SDL_RENDER_DRIVER=software)"
  bin_of[before_sw]="$before"
  env_of[before_sw]="SDL_RENDER_DRIVER=software"
fi
declare -A first_of menu_of play_of panel_of renderer_of

echo "Under Xvfb $DISPLAY at 1280x720, ${seconds} s per CPU figure." >&2
for row in "${rows[@]}"; do
  echo "  ${label_of[$row]}: main menu" >&2
  mkdir -p "$work/$row-prefs"
  # Three starts, each with a cache folder of its own that starts empty; the last start stays
  # for the menu.
  firsts=()
  for start in 1 2 3; do
    mkdir -p "$work/cache-$row-$start"
    launch "$row-menu" env ${env_of[$row]} XDG_CACHE_HOME="$work/cache-$row-$start" \
      "${bin_of[$row]}" --log --prefs-dir "$work/$row-prefs"
    firsts+=("$first")
    if [ "$start" -lt 3 ]; then stop "$pid"; fi
  done
  first_of[$row]=$(printf '%s\n' "${firsts[@]}" | sort -n | paste -sd/)
  sleep 2
  menu_of[$row]=$(cpu "$pid")
  note_peak "$row" "$pid"
  stop "$pid"
  renderer_of[$row]=$(sed -n 's/^log: renderer: //p' "$work/$row-menu.out" | head -n 1)
done
# Other games' menus, three starts each as above.
other_menu() {
  local row="$1" label="$2"
  shift 2
  echo "  $label: main menu" >&2
  firsts=()
  for start in 1 2 3; do
    launch "$row-menu" "${quiet[@]}" env HOME="$work/$row-home" "$@"
    firsts+=("$first")
    if [ "$start" -lt 3 ]; then stop "$pid"; fi
  done
  first_of[$row]=$(printf '%s\n' "${firsts[@]}" | sort -n | paste -sd/)
  sleep 2
  menu_of[$row]=$(cpu "$pid")
  note_peak "$row" "$pid"
  stop "$pid"
}
pingus_args=(--datadir /usr/share/games/pingus/data -w -g 1280x720 -s -m -u "$work/pingus-user")
other_menu pingus "Pingus" "$pingus" "${pingus_args[@]}"
other_menu frozen "Frozen Bubble" "$frozen" --no-sound --no-fullscreen

# A four-player match in which every player walks, turns and fires all the time, then the
# result panel; the match ends 99 s after it starts.
script="$work/match.txt"
{
  echo "pref HowManyPlayer 4"
  echo "load 1"
  for _ in $(seq 100); do
    for button in Jump Jump2 Jump3 Jump4; do
      echo "hold $button"
      echo "wait 0.15"
      echo "release $button"
      echo "wait 0.1"
    done
  done
  echo "wait $((seconds + 10))"
  echo "quit"
} > "$script"
for row in "${rows[@]}"; do
  echo "  ${label_of[$row]}: four-player match and result panel" >&2
  start=$(date +%s)
  env ${env_of[$row]} "${bin_of[$row]}" --script "$script" --prefs-dir "$work/$row-prefs" \
    > "$work/$row-match.out" 2>&1 &
  pid=$!
  started+=("$pid")
  sleep 3
  play_of[$row]=$(cpu "$pid")
  note_peak "$row" "$pid"
  wait_for=$((start + 103 - $(date +%s)))
  [ "$wait_for" -le 0 ] || sleep "$wait_for"
  panel_of[$row]=$(cpu "$pid")
  note_peak "$row" "$pid"
  stop "$pid"
done
# The end of another game's play: its CPU over $seconds, its memory, its row.
other_play() {
  local row="$1" package="$2" label="$3"
  play_of[$row]=$(cpu "$pid")
  note_peak "$row" "$pid"
  stop "$pid"
  panel_of[$row]="n/a"
  label_of[$row]="$label $(dpkg-query -W -f='${Version}' "$package" 2> /dev/null || true)"
  renderer_of[$row]="its own"
}
echo "  Pingus: a level" >&2
launch pingus-play "${quiet[@]}" "$pingus" "${pingus_args[@]}" \
  /usr/share/games/pingus/data/levels/tutorial/snow10-grumbel.pingus
sleep 2
# The level's start page: its Play button.
xdotool mousemove 917 543 click 1
sleep 3
other_play pingus pingus "Pingus"

echo "  Frozen Bubble: a solo game, its keys pressed all the time" >&2
launch frozen-play "${quiet[@]}" env HOME="$work/frozen-home" "$frozen" --no-sound \
  --no-fullscreen --solo
sleep 2
# Real key presses to the window under the pointer (no window manager): aim left and right,
# fire now and then.
xdotool mousemove 320 240
(
  while [ -d "/proc/$pid" ]; do
    for key in Left Right; do
      xdotool keydown "$key" sleep 0.3 keyup "$key" key Up sleep 0.2 2> /dev/null || exit 0
    done
  done
) &
started+=("$!")
sleep 1
other_play frozen frozen-bubble "Frozen Bubble"
rows+=("pingus" "frozen")

printf '\n| | first frame (3 starts) | CPU, idle in the menu | CPU, four-player match | CPU, result panel '
printf '| memory | renderer |\n|---|---|---|---|---|---|---|\n'
for row in "${rows[@]}"; do
  peak=$(cat "$work/$row.peak" 2> /dev/null || echo 0)
  printf '| %s | %s ms | %s | %s | %s | %d MB | %s |\n' "${label_of[$row]}" \
    "${first_of[$row]:-?}" "${menu_of[$row]:-?}" "${play_of[$row]:-?}" "${panel_of[$row]:-?}" \
    $((peak / 1024)) "${renderer_of[$row]:--}"
done
files=$(find "$work"/cache-spinbrawl-* -mindepth 1 2> /dev/null | wc -l)
echo
echo "Files this tree's game left in its cache folders: $files"
