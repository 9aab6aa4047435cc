#!/usr/bin/env bash
# Makes the README's screenshots: every scene as players meet it, in the light look (NAME-SIZE.png)
# and the dark one (NAME-dark-SIZE.png), each on a 16:9 (1280x720), a 4:3 (1024x768) and a
# portrait (600x800) window, into the folder given (default docs/screenshots). Builds a Release binary first, as play.sh does; runs under the dummy video
# and audio drivers, so no display is needed. Every picture comes from a script played with the
# same seed, so the same build gives the same pictures.
# Usage: [SCREENSHOT_SIZES="WxH ..."] [SCREENSHOT_LOOKS="light dark"] scripts/screenshots.sh [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
"$root/scripts/setup.sh" --play
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DSPINBRAWL_TESTS=OFF \
  -DSPINBRAWL_BENCHMARKS=OFF > /dev/null
cmake --build "$root/build/release" --target spinbrawl -j "$(nproc)"
binary="$root/build/release/spinbrawl"

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# name: script. Every script starts from no stored preferences (but the look) and the same
# seed. The menu is open when a script starts; the menu's own scripts open it again, so that it
# takes the look.
declare -A scripts
# The menu after a few seconds, once the trail behind the ladybird has left the pointer.
scripts[menu]=$'load 0\nwait 5\n'
# Four players' modes, open over the choice of the number of players.
scripts[menu-modes]=$'load 0\nclick PlayerChoice\nclick ButtonFour\nframes 2\n'
scripts[menu-controls]=$'load 0\nclick OpenControlPanel\nframes 2\n'
# The loading screen, one frame after a mode was chosen.
scripts[menu-loading]=$'load 0\nclick PlayerChoice\nclick ButtonFour\nclick FourPlayer\nframes 1\n'
# The shop after three choices: the first two items red, the last green with its marker.
scripts[menu-shop]=$'load 0\nclick ShopButtonClicked\nclick UseBG1\nclick UseBG2\nclick UseBG3\nframes 2\n'
# The look switched there and back, then a choice in the shop: the item frames keep their
# marking in either look.
scripts[menu-toggled-twice]=$'load 0\nclick ToggleUIMode\nclick ToggleUIMode\nclick ShopButtonClicked\nclick UseBG2\nframes 2\n'
# A background chosen in the shop, in the arena opened next.
scripts[battle-chosen-background]=$'load 0\nclick ShopButtonClicked\nclick UseBG3\npref HowManyPlayer 4\nload 1\nframes 2\n'
# Everyone fires a few volleys (with seed 3 Thor's shot knocks Iron out): the sparks of the hit
# fly, shots streak across, and Iron fades in where he will return.
volley=$'tap Jump\ntap Jump2\ntap Jump3\ntap Jump4\nwait 0.25\n'
taps=""
for _ in $(seq 4); do taps+="$volley"; done
scripts[battle-four-match]=$'pref HowManyPlayer 4\npref HardCore 0\nload 1\n'"$taps"$'tap Jump\ntap Jump2\ntap Jump3\ntap Jump4\nframes 33\n'
# One player against the enemy among the obstacles, after his first volleys.
scripts[battle-obstacles-match]=$'pref ObsLao 1\nload 1\nhold Jump2\nwait 1.2\nrelease Jump2\nwait 2.5\n'
# Everyone fires for about 13 s (with seed 3 Thor scores 1 and Hulk 2), then the clock runs out.
taps=""
for _ in $(seq 40); do taps+="$volley"; done
scripts[battle-four-result]=$'pref HowManyPlayer 4\npref HardCore 0\nload 1\n'"$taps"$'wait 89\n'
# Heroes walk over some bases.
scripts[capture-four-match]=$'pref HowManyPlayer 4\nload 2\nhold Jump\nhold Jump2\nhold Jump3\nhold Jump4\nwait 2.5\nrelease Jump\nrelease Jump2\nrelease Jump3\nrelease Jump4\nframes 20\nhold Jump\nhold Jump4\nwait 2\nrelease Jump\nrelease Jump4\nframes 2\n'
scripts[capture-four-result]=$'pref HowManyPlayer 4\nload 2\nhold Jump\nhold Jump2\nhold Jump3\nhold Jump4\nwait 3\nrelease Jump\nrelease Jump2\nrelease Jump3\nrelease Jump4\nwait 48.5\n'
# Computer heroes in the empty seats: the switch on, then one person's battle against three of
# them (Thor taps twice), and two such matches later the wins since the game started.
choose_alone=$'load 0\nclick PlayerChoice\nclick ComputerSeatsButton\nclick ButtonOne\nclick OnePlayer\n'
scripts[menu-players-computer]=$'load 0\nclick PlayerChoice\nclick ComputerSeatsButton\nframes 2\n'
scripts[battle-computer-match]="$choose_alone"$'wait 2\ntap Jump\nwait 1.5\ntap Jump\nwait 4\n'
scripts[battle-computer-result]="$choose_alone"$'wait 102\nclick Replay\nwait 102\n'
# Two paddles turned round, the ball on its way.
scripts[galaxian-four-match]=$'pref GalaxyPlayer 4\nload 3\nwait 1\ntap Jump\ntap Jump4\nwait 2.2\n'
# Nobody touches a button: with seed 3 IronCaptain wins 10 to 5.
scripts[galaxian-three-result]=$'pref GalaxyPlayer 3\nload 3\nwait 150\n'

# Who is who in the first second of a three-player battle and of a four-player Galaxian match.
scripts[battle-three-whos-who]=$'pref HowManyPlayer 3\npref HardCore 0\nload 1\nwait 1\n'
scripts[galaxian-four-whos-who]=$'pref GalaxyPlayer 4\nload 3\nwait 0.5\n'
# The moment the clock runs out, before the result fades in.
scripts[capture-four-time-up]=$'pref HowManyPlayer 4\nload 2\nhold Jump\nhold Jump2\nhold Jump3\nhold Jump4\nwait 3\nrelease Jump\nrelease Jump2\nrelease Jump3\nrelease Jump4\nwait 45.6\n'
# One player against the enemy: the result shows his points beside the hero's row.
scripts[battle-one-result]=$'pref HowManyPlayer 1\nload 1\nwait 103\n'
# A hardcore battle: the mark under the clock, and a hero whose meter is empty.
scripts[battle-hardcore-match]=$'pref HowManyPlayer 4\npref HardCore 1\nload 1\nwait 5\n'"$volley$volley$volley$volley$volley"
# Galaxian's paddles parked at the ends of their band: they reach the goals' ends.
scripts[galaxian-four-ends]=$'pref GalaxyPlayer 4\nload 3\ntap Jump\ntap Jump3\nwait 3\n'
# Two players' modes, each with its line.
scripts[menu-modes-two]=$'load 0\nclick PlayerChoice\nclick ButtonTwo\nframes 2\n'

# Other shapes on request, e.g. SCREENSHOT_SIZES="1920x1080 2560x1080 1080x1920".
read -r -a sizes <<< "${SCREENSHOT_SIZES:-1280x720 1024x768 600x800}"
read -r -a looks <<< "${SCREENSHOT_LOOKS:-light dark}"
for name in $(printf '%s\n' "${!scripts[@]}" | sort); do
  for look in "${looks[@]}"; do
    # The look is stored before anything opens; the arena scripts open their arena after it.
    prefix=""
    shot="$name"
    if [ "$look" = dark ]; then
      prefix=$'pref DarkMode 1\n'
      shot="$name-dark"
    fi
    for size in "${sizes[@]}"; do
      prefs="$work/prefs-$shot-$size"
      printf '%s%s' "$prefix" "${scripts[$name]}" > "$work/$name.txt"
      "$binary" --window "$size" --fast --seed 3 --prefs-dir "$prefs" --script "$work/$name.txt" \
        --screenshot "$out/$shot-$size.png" > /dev/null
      echo "$out/$shot-$size.png"
    done
  done
done
