#!/usr/bin/env bash
# A player's build on a fresh Debian 12: a minimal chroot gets only what `scripts/deps.sh`
# installs for playing (so no SDL_image and no Google Benchmark), builds the release preset,
# installs it, loses the checkout and plays a round headless from the install, keeping its
# data where the XDG rules put it. About three to four minutes, most of it the packages and
# the build.
#
#   fresh_debian_build.sh SOURCE_DIR
#
# Needs root, debootstrap and Debian's mirror (the one the machine's own apt uses). Exits 77
# (skipped) when one of them is missing. KEEP_CHROOT=1 keeps the chroot for a look afterwards.
set -euo pipefail

source_dir=$(cd "${1:?usage: fresh_debian_build.sh SOURCE_DIR}" && pwd)
skip() { echo "fresh_debian_build: skipped: $*"; exit 77; }
fail() { echo "fresh_debian_build: FAILED: $*" >&2; exit 1; }

[[ $(id -u) -eq 0 ]] || skip "needs root (debootstrap and chroot)"
command -v debootstrap >/dev/null || skip "debootstrap is not installed (scripts/deps.sh --test)"
command -v unshare >/dev/null || skip "unshare is not installed"

# The machine's own mirror, so the chroot sees the packages the machine would install.
host_sources=/etc/apt/sources.list.d/debian.sources
mirror=http://deb.debian.org/debian
if [[ -f $host_sources ]]; then
    mirror=$(awk '/^URIs:/ { print $2; exit }' "$host_sources")
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/fresh-debian-XXXXXX")
if [[ ${KEEP_CHROOT:-0} != 1 ]]; then
    trap 'rm -rf --one-file-system "$work"' EXIT
fi
root=$work/root
echo "fresh_debian_build: chroot in $root from $mirror"

if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -5 "$work/debootstrap.log"
    if grep -qiE "Failed getting release file|Temporary failure resolving|Could not resolve|Connection (refused|timed out)" "$work/debootstrap.log"; then
        skip "Debian's mirror $mirror cannot be reached"
    fi
    fail "debootstrap did not make the chroot (log above)"
fi
if [[ -f $host_sources ]]; then
    cp "$host_sources" "$root/etc/apt/sources.list.d/debian.sources"
    rm -f "$root/etc/apt/sources.list"
fi

# The checkout as it is on disk, without builds or history.
mkdir -p "$root/src"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$root/src" -xf -

cat >"$root/round.txt" <<'ROUND'
frames 5
tap ButtonRelevantAds
tap InputName
type Ann
tap ButtonConfirm
frames 5
tap ButtonMillion
wait 2.5
tap ButtonPlay
wait 0.6
scratch Amount*
wait 1.5
screenshot /round/ticket.png
quit
ROUND

# Inside the chroot, in a mount namespace of its own: /proc goes away with it whatever ends it.
cat >"$root/inside.sh" <<'INSIDE'
set -euo pipefail
mount -t proc proc /proc
bash /src/scripts/deps.sh
for unwanted in libsdl2-image-dev libsdl2-image-2.0-0 libbenchmark-dev libbenchmark1debian; do
    if dpkg-query -W -f='${Status}' "$unwanted" 2>/dev/null | grep -q "install ok installed"; then
        echo "the play packages brought in $unwanted" >&2
        exit 1
    fi
done
cd /src
cmake --preset release
cmake --build --preset release -j"${JOBS:-4}"
cmake --install build/release --prefix /usr/local
cd /
rm -rf /src
exec_line=$(grep '^Exec=' /usr/local/share/applications/games.fizzgrove.ScratchWin.desktop)
[[ $exec_line == "Exec=/usr/local/bin/scratchgame" ]] || { echo "desktop entry: $exec_line" >&2; exit 1; }
mkdir -p /home/player /round
cd /round
env -i PATH=/usr/bin:/bin HOME=/home/player XDG_DATA_HOME= \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    /usr/local/bin/scratchgame --headless --seed 3 --input /round.txt --log /round/game.log
umount /proc
INSIDE

# JOBS, from the caller, says how many compilers the build runs at once.
if ! unshare --mount --propagation private \
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin JOBS="${JOBS:-4}" \
    /bin/bash /inside.sh >"$work/inside.log" 2>&1; then
    tail -30 "$work/inside.log"
    fail "the build, install or round in the chroot failed (log above)"
fi

db=$root/home/player/.local/share/Fizzgrove/ScratchGame/scratch.db
[[ -s $db ]] || fail "no store at ~/.local/share/Fizzgrove/ScratchGame"
[[ -s $root/round/ticket.png ]] || fail "the round took no screenshot"
grep -q "^Assets from /usr/local/share/scratchgame/assets" "$root/round/game.log" ||
    fail "the game did not play on the installed assets: $(head -3 "$root/round/game.log")"
# Seed 3 wins 25 and a bonus of 50 on the Million ticket: 500 - 25 + 75.
if command -v sqlite3 >/dev/null; then
    balance=$(sqlite3 "$db" "select user || ' ' || totalamount from settings")
    [[ $balance == "Ann 550" ]] || fail "the store holds '$balance', not 'Ann 550'"
fi
echo "fresh_debian_build: built, installed and played in a fresh Debian 12 chroot"
