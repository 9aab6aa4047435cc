#!/usr/bin/env bash
# Every #include "folder/..." in src/ must point down the layers:
#   platform <- sdl (src/platform/sdl/, the window back end) <- app
#   platform <- settings <- sounds <- arena, galaxian <- frontend <- scenes <- app
# The platform core never uses game code, the back end or SDL's own headers; only the back end
# and app include SDL.
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)"

declare -A allowed=(
  [platform]="platform"
  [sdl]="platform sdl"
  [settings]="platform settings"
  [sounds]="platform settings sounds"
  [arena]="platform settings sounds arena"
  [galaxian]="platform settings sounds galaxian"
  [frontend]="platform settings sounds arena galaxian frontend"
  [scenes]="platform settings sounds arena galaxian frontend scenes"
  [app]="platform sdl settings sounds arena galaxian frontend scenes app"
)
uses_sdl="sdl app"

# The layer a file of src/ belongs to, or one an include names ("platform/sdl/x.h" is sdl's).
layer_of() {
  case "$1" in
    platform/sdl/*) echo sdl ;;
    *) echo "${1%%/*}" ;;
  esac
}

status=0
for folder in "$src"/*/; do
  name="$(basename "$folder")"
  if [ -z "${allowed[$name]+set}" ]; then
    echo "src/$name: a folder with no place in the layers; add it to tests/layers_test.sh"
    status=1
  fi
done
while IFS= read -r file; do
  relative="${file#"$src"/}"
  layer="$(layer_of "$relative")"
  [ -n "${allowed[$layer]+set}" ] || continue
  while IFS= read -r line; do
    target="$(layer_of "$(sed -E 's/#include "([^"]+)".*/\1/' <<< "$line")")"
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      echo "$relative: includes $target/, against the direction of the layers"
      status=1
    fi
  done < <(grep -E '^#include "[^/"]+/' "$file" || true)
  if [[ " $uses_sdl " != *" $layer "* ]] && grep -qE '^#include <SDL' "$file"; then
    echo "$relative: includes SDL, which only the window back end and app may"
    status=1
  fi
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \))
exit $status
