#!/usr/bin/env bash
# Installs the Debian packages Spin Brawl needs, when any is missing: with --play only those
# that building and playing need, otherwise also those of the tests, benchmarks and fuzzing.
set -euo pipefail

# What building and playing need: play.sh and screenshots.sh ask for these alone.
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libbox2d-dev nlohmann-json3-dev libfontconfig-dev fonts-dejavu-core
  libx11-dev  # asks the X server about direct rendering before choosing a renderer
  fonts-league-spartan  # the display face of titles and numbers
)
# What the tests, benchmarks and fuzz targets add: a player never waits for these.
if [ "${1:-}" != --play ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    appstream  # validates the desktop metadata in tests/packaging_test.sh
    # The fuzz targets (scripts/fuzz.sh): clang and its libFuzzer runtime.
    clang libclang-rt-14-dev
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Spin Brawl needs these packages: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  sudo sh -c '$command'" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
