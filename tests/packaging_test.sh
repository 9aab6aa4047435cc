#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and checks that everything lands in its place and
# that the installed game finds its pictures there. Arguments: the build dir, the source dir.
set -euo pipefail
build="$1"
source="$2"
prefix="$build/packaging-test/usr"
rm -rf "$build/packaging-test"
cmake --install "$build" --prefix "$prefix" > /dev/null

status=0
fail() { echo "$*"; status=1; }
id=io.github.spinbrawl.SpinBrawl
for file in bin/spinbrawl share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg share/spinbrawl/assets/sprites/hero_thor.svg; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -s "$icon" ] || { fail "no ${size}px icon"; continue; }
  # The PNG header holds width and height as big-endian numbers at bytes 16 and 20.
  width=$((16#$(od -An -tx1 -j16 -N4 "$icon" | tr -d ' \n')))
  [ "$width" -eq "$size" ] || fail "the ${size}px icon is $width pixels wide"
done

# The newest release in the metainfo is the version the build says.
version="$("$prefix/bin/spinbrawl" --version)"
grep -q "<release version=\"${version#spinbrawl }\"" "$source/packaging/$id.metainfo.xml" ||
  fail "the metainfo's newest release is not ${version#spinbrawl }"
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" > /dev/null ||
    fail "appstreamcli rejects the metainfo: $(appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml")"
else
  echo "appstreamcli not found (Debian package appstream); metainfo not validated"
fi

# The installed game reads its pictures from the share folder, wherever the prefix is; moved
# away, every one of them is reported.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
out="$(printf 'quit\n' | "$prefix/bin/spinbrawl" --headless --script - --prefs-dir "$build/packaging-test/prefs")"
if grep -q "missing picture" <<< "$out"; then fail "the installed game misses pictures: $out"; fi
mv "$prefix/share/spinbrawl" "$prefix/share/spinbrawl.away"
out="$(printf 'quit\n' | "$prefix/bin/spinbrawl" --headless --script - --prefs-dir "$build/packaging-test/prefs")"
# Unless the build's own install folder holds a copy, every picture is now missing.
configured="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
if [ ! -d "$configured/share/spinbrawl/assets" ]; then
  grep -q "missing picture HeroThor" <<< "$out" || fail "a missing assets folder went unreported"
fi
rm -rf "$build/packaging-test"
exit $status
