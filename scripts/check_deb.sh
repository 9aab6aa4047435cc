#!/usr/bin/env bash
# Builds the .deb with CPack and proves it on a clean Debian: a minimal system made with
# debootstrap under build/, the package installed there with apt (which must find every
# dependency), then `spinbrawl --version`, a headless script and a windowed run under the dummy
# video driver, all from the installed path. Needs root, debootstrap and Debian's mirror:
#   apt-get install debootstrap
# The base system is made once (build/debian-base) and copied afresh for every check.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/package"
base="$root/build/debian-base"
chroot_dir="$root/build/debian-check"

if [ "$(id -u)" -ne 0 ]; then
  echo "check_deb.sh needs root (for debootstrap and chroot)" >&2
  exit 1
fi
if ! command -v debootstrap > /dev/null; then
  echo "check_deb.sh needs debootstrap: apt-get install debootstrap" >&2
  exit 1
fi
. /etc/os-release
suite="${VERSION_CODENAME:-bookworm}"
mirror="http://deb.debian.org/debian"

echo "== Building the package"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DSPINBRAWL_TESTS=OFF -DSPINBRAWL_BENCHMARKS=OFF > /dev/null
cmake --build "$build" -j "$(nproc)" > /dev/null
(cd "$build" && cpack -G DEB > /dev/null)
deb="$(ls -t "$build"/spinbrawl_*.deb | head -1)"
echo "$deb"
dpkg-deb --field "$deb" Depends

if [ ! -e "$base/.complete" ]; then
  echo "== Making a minimal $suite system (once)"
  rm -rf "$base"
  debootstrap --variant=minbase "$suite" "$base" "$mirror" > "$root/build/debootstrap.log"
  touch "$base/.complete"
fi

cleanup() {
  umount "$chroot_dir/proc" 2> /dev/null || true
  umount "$chroot_dir/dev" 2> /dev/null || true
}
trap cleanup EXIT
rm -rf "$chroot_dir"
cp -a "$base" "$chroot_dir"
mount -t proc proc "$chroot_dir/proc"
mount --bind /dev "$chroot_dir/dev"
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
cp "$deb" "$chroot_dir/tmp/spinbrawl.deb"

echo "== Installing it there"
in_chroot() { chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root \
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@"; }
in_chroot apt-get update > /dev/null
in_chroot apt-get install -y --no-install-recommends /tmp/spinbrawl.deb > "$root/build/debian-check.log"

echo "== Running the installed game"
in_chroot which spinbrawl
in_chroot spinbrawl --version
out="$(printf 'load 1\npref HowManyPlayer 2\nload 1\nwait 1\ndump\nquit\n' |
  in_chroot spinbrawl --headless --script - --prefs-dir /tmp/prefs)"
grep -q '"scene":"SampleScene"' <<< "$out" || { echo "the headless run did not play: $out"; exit 1; }
if grep -q "missing picture" <<< "$out"; then echo "pictures missing: $out"; exit 1; fi
printf 'wait 0.5\n' > "$chroot_dir/tmp/menu.txt"
in_chroot spinbrawl --script /tmp/menu.txt --screenshot /tmp/menu.png --prefs-dir /tmp/prefs \
  > /dev/null
[ -s "$chroot_dir/tmp/menu.png" ] || { echo "the windowed run drew nothing"; exit 1; }
cp "$chroot_dir/tmp/menu.png" "$root/build/debian-check-menu.png"
echo "== The package installs on a clean $suite and the game runs from /usr/bin" \
  "(its menu: build/debian-check-menu.png)"
