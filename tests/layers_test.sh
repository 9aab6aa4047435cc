#!/usr/bin/env bash
# Every #include "folder/..." in src/ must point down the layers:
#   platform <- settings <- sounds <- arena, galaxian <- frontend <- scenes <- app
# (the platform's back ends may use the platform; the platform never uses game code).
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)"

declare -A allowed=(
  [platform]="platform"
  [settings]="platform settings"
  [sounds]="platform settings sounds"
  [arena]="platform settings sounds arena"
  [galaxian]="platform settings sounds galaxian"
  [frontend]="platform settings sounds arena galaxian frontend"
  [scenes]="platform settings sounds arena galaxian frontend scenes"
  [app]="platform settings sounds arena galaxian frontend scenes app"
)

status=0
for folder in "$src"/*/; do
  layer="$(basename "$folder")"
  if [ -z "${allowed[$layer]+set}" ]; then
    echo "src/$layer: a folder with no place in the layers; add it to tests/layers_test.sh"
    status=1
    continue
  fi
  while IFS= read -r hit; do
    file="${hit%%:*}"
    target="$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<< "${hit#*:}")"
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      echo "${file#"$src"/}: includes $target/, against the direction of the layers"
      status=1
    fi
  done < <(grep -rHE '^#include "[^/"]+/' "$folder" || true)
done
exit $status
