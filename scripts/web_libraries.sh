#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's source packages with Emscripten, into
# PREFIX (include/, lib/*.a, lib/cmake/). Called by scripts/web.sh, which keys PREFIX by the
# versions of the sources, of Emscripten and of this file, so a change to any of them builds
# afresh. Emscripten's ports are never used: they download at build time.
#   scripts/web_libraries.sh SOURCES PREFIX
# SOURCES holds the unpacked source packages (libsdl2-2.26.5+dfsg/, ...).
set -euo pipefail
sources="$1"
prefix="$2"
jobs="${JOBS:-$(nproc)}"
work="$prefix.build"
rm -rf "$work"
mkdir -p "$work" "$prefix"

# The unpacked folder of a source package, whatever its version.
source_of() {
  local dirs=("$sources/$1"-[0-9]*/)
  [ -d "${dirs[0]}" ] || { echo "web_libraries.sh: no source of $1 in $sources" >&2; exit 1; }
  echo "${dirs[0]%/}"
}

# Static, optimised for size and speed alike (-O3 grows the wasm for little gain here), found
# by each other through PREFIX only, never through the build machine's own libraries.
build() {
  local name="$1" src="$2"
  shift 2
  [ -d "$src" ] || exit 1
  echo "== $name"
  emcmake cmake -S "$src" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" > "$work/$name.configure.log" 2>&1 ||
    { tail -n 40 "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$work/$name" -j "$jobs" > "$work/$name.build.log" 2>&1 ||
    { tail -n 40 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$work/$name" > /dev/null
}

# SDL: video, audio, events, joystick (the Gamepad API) and the WebGL renderer. No threads (the
# game runs on one, and threads would need headers few static hosts send), no shared objects.
sdl() {
  build SDL2 "$(source_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_HIDAPI=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON \
    -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_OFFSCREEN=OFF -DSDL_LIBSAMPLERATE=OFF \
    -DSDL_CCACHE=OFF
}

# Only SVG (nanosvg, built in): the game's pictures are all vector drawings.
sdl_image() {
  local off=()
  for format in AVIF BMP GIF JPG JXL LBM PCX PNG PNM QOI TGA TIF WEBP XCF XPM XV; do
    off+=("-DSDL2IMAGE_$format=OFF")
  done
  build SDL2_image "$(source_of libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_SVG=ON "${off[@]}"
}

# Mixing only: the game's sounds are synthesised, so no decoder is needed.
sdl_mixer() {
  build SDL2_mixer "$(source_of libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON
}

# TrueType and OpenType (CFF) outlines, nothing compressed.
freetype() {
  build freetype "$(source_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# One thread: no locks (Emscripten's pthread stubs would otherwise be linked in, and named in
# HarfBuzz's CMake package as a dependency on Threads).
harfbuzz() {
  build harfbuzz "$(source_of harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
    -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON -DCMAKE_C_FLAGS=-DHB_NO_MT -DCMAKE_CXX_FLAGS=-DHB_NO_MT
}

sdl_ttf() {
  build SDL2_ttf "$(source_of libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=ON
}

box2d() {
  build box2d "$(source_of box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
}

json() {
  build nlohmann_json "$(source_of nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

# SDL's configure is the longest step and runs while FreeType, HarfBuzz, Box2D and the JSON
# headers build beside it; SDL_ttf waits for both sides.
( freetype && harfbuzz && box2d && json ) > "$work/side.log" 2>&1 &
side=$!
sdl
sdl_image
sdl_mixer
if ! wait "$side"; then
  cat "$work/side.log" >&2
  exit 1
fi
cat "$work/side.log"
sdl_ttf
rm -rf "$work"
