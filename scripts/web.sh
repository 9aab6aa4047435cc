#!/usr/bin/env bash
# The browser build: installs what it needs from Debian, builds the game with Emscripten into
# build/web/ (a folder any static host can serve as it is) and serves it on this machine.
#   scripts/web.sh               # builds, then serves http://127.0.0.1:8000/ until Ctrl+C
#   scripts/web.sh --port 9000   # another port
#   scripts/web.sh --no-serve    # builds only (the browser test and CI)
# The libraries (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, FreeType, HarfBuzz, Box2D, JSON for
# Modern C++) are built from Debian's source packages once, into a cache of this script's own
# outside the work tree: $SPINBRAWL_WEB_CACHE, default ~/.cache/spinbrawl-web, one folder per
# set of versions (of the sources, of Emscripten and of scripts/web_libraries.sh), so a second
# build, another clone and CI on the same machine reuse it. The game itself writes nothing there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
serve=1
port=8000
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--no-serve] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

packages=(
  emscripten  # the compiler; Debian's 3.1.6, whose ports download at build time and are not used
  dpkg-dev ninja-build cmake  # unpacking the source packages, building them and the game
  fonts-dejavu-core fonts-league-spartan  # the game's faces, packed into the page
  fontconfig  # fc-match: which of them the desktop game picks, so the page looks the same
  fonttools  # pyftsubset: the fonts trimmed to the characters the game shows
  librsvg2-bin  # rsvg-convert: the home-screen icons, from assets/sprites/app_icon.svg
)
# The source packages of the libraries.
sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype harfbuzz box2d nlohmann-json3)

as_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "The browser build needs, as root: $*" >&2
    exit 1
  fi
  "$@"
}

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "== Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update
  as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi

# apt-get source needs the source lists: the same suites as the system's binary packages.
if ! apt-get source --print-uris libsdl2 > /dev/null 2>&1; then
  . /etc/os-release
  suite="${VERSION_CODENAME:-bookworm}"
  echo "== Adding Debian's source packages for $suite to apt"
  list="/etc/apt/sources.list.d/spinbrawl-deb-src.sources"
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
    "Suites: $suite $suite-updates" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" > /tmp/spinbrawl-deb-src.$$
  as_root mv /tmp/spinbrawl-deb-src.$$ "$list"
  as_root apt-get update
fi

# Debian's Emscripten keeps its prebuilt system libraries in a frozen cache of its own, and its
# optimiser needs Debian's JavaScript modules whichever node comes first in PATH.
unset EM_CACHE
export NODE_PATH=/usr/share/nodejs

cache="${SPINBRAWL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/spinbrawl-web}"
versions="$(for package in "${sources[@]}"; do
  apt-get source --print-uris "$package" | grep -o "[^/']*\.dsc'" | tr -d "'"
done)"
key="$({ emcc --version | head -n 1; echo "$versions"; cat "$root/scripts/web_libraries.sh"; } |
  sha256sum | cut -c1-16)"
prefix="$cache/libraries-$key"
if [ ! -e "$prefix/.complete" ]; then
  echo "== Building the libraries once, into $prefix"
  echo "$versions" | sed 's/^/   /'
  unpacked="$cache/sources-$key"
  rm -rf "$unpacked" "$prefix"
  mkdir -p "$unpacked"
  (
    cd "$unpacked"
    apt-get source --download-only -qq "${sources[@]}" > /dev/null
    for dsc in *.dsc; do dpkg-source --no-check -q -x "$dsc" > /dev/null; done
  )
  "$root/scripts/web_libraries.sh" "$unpacked" "$prefix"
  rm -rf "$unpacked"
  touch "$prefix/.complete"
  # Only the libraries of the current versions are kept.
  for old in "$cache"/libraries-*; do
    [ "$old" = "$prefix" ] || rm -rf "$old"
  done
fi

echo "== Building the game into build/web"
build="$root/build/wasm"
mkdir -p "$root/build"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DSPINBRAWL_WEB_SITE="$root/build/web" -DSPINBRAWL_WERROR=ON > "$build.configure.log" 2>&1 ||
  { tail -n 40 "$build.configure.log" >&2; exit 1; }
cmake --build "$build" -j "${JOBS:-$(nproc)}"
du -ah "$root/build/web" | sort -k2

if [ "$serve" -eq 1 ]; then
  exec node "$root/web/serve.mjs" "$root/build/web" --port "$port"
fi
