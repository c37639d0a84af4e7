#!/usr/bin/env bash
# Installs the Debian packages that are missing: what building and playing the game needs, and
# with --test also the test tools (play.sh asks for the first, test.sh for both).
# As root it runs apt-get; otherwise it prints the line to run and stops.
#
#   deps.sh [--test]
set -euo pipefail

# Building and playing the game (the release preset): no SDL_image, no Google Benchmark.
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev zlib1g-dev
  libsqlitecpp-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev
  fonts-symbola fonts-droid-fallback
)
# The tests and the benchmarks besides: they compare pictures against SDL_image.
test_packages=(
  libsdl2-image-dev libgtest-dev libgmock-dev libbenchmark-dev sqlite3 strace universal-ctags jq
  xvfb xdotool x11-apps imagemagick matchbox-window-manager
  desktop-file-utils appstream debootstrap
  chromium
)

case "${1:-}" in
  "") ;;
  --test)
    packages+=("${test_packages[@]}")
    # The browser tests run on node with npm; Debian's, where the machine has none of its own.
    command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
    ;;
  *) echo "usage: deps.sh [--test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
