#!/usr/bin/env bash
# Builds the game's libraries for the browser (WebAssembly, static, Release) from Debian's source
# packages, once, into a cache: SDL2, SDL2_ttf, FreeType, libpng, zlib, SQLite, SQLiteCpp and
# SDL2_mixer (WAV only). A second run finds the stamp and does nothing.
# As root it installs what is missing with apt-get and adds a deb-src entry of its own; otherwise
# it prints what to run and stops.
#
#   web-deps.sh            build (or find) the cache, print the prefix
#   WEB_DEPS_DIR=DIR       cache root (default: build/web-deps of the repository)
#
# Layout: $WEB_DEPS_DIR/src (sources), build (build trees), logs, prefix (include/, lib/).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${WEB_DEPS_DIR:-$repo/build/web-deps}
mkdir -p "$root"
root=$(cd "$root" && pwd)
src=$root/src
work=$root/build
logs=$root/logs
prefix=$root/prefix
jobs=$(nproc)

# Bump when a build step changes, so an old cache is rebuilt instead of trusted.
recipe=4

packages=(emscripten node-acorn tcl dpkg-dev cmake make gcc libc6-dev xz-utils patch)
source_packages=(libsdl2 libsdl2-ttf freetype libpng1.6 zlib sqlite3 sqlitecpp libsdl2-mixer)
deb_src_file=/etc/apt/sources.list.d/web-deps-src.sources

die() {
  echo "web-deps: $*" >&2
  exit 1
}

is_root() { [ "$(id -u)" -eq 0 ]; }

step_start=0
total_start=$(date +%s)
timings=()
begin() {
  step=$1
  step_start=$(date +%s)
}
end() {
  timings+=("$step $(($(date +%s) - step_start))s")
}

# Runs a command with its output in logs/$step.log; on failure shows the end of the log.
run() {
  local log=$logs/$step.log
  if ! "$@" >>"$log" 2>&1; then
    echo "web-deps: step '$step' failed: $*" >&2
    echo "---- last lines of $log ----" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

# ---- 1. Debian packages --------------------------------------------------------------------

install_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! is_root; then
    echo "Missing Debian packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

# Debian's emscripten runs its JavaScript passes with the first node in PATH; when that is not
# Debian's own node, it cannot find Debian's acorn without NODE_PATH.
setup_emscripten() {
  local acorn
  acorn=$(dpkg -L node-acorn | grep -m1 -E '/acorn$' || true)
  [ -n "$acorn" ] || die "cannot find the node-acorn modules (dpkg -L node-acorn)"
  export NODE_PATH=${acorn%/*}${NODE_PATH:+:$NODE_PATH}
  command -v emcc >/dev/null || die "emcc not found although emscripten is installed"
}

# ---- 2. Sources ----------------------------------------------------------------------------

# The deb-src twin of the machine's binary entries: same URIs, suites, components and keys.
deb_src_entry() {
  local binary=/etc/apt/sources.list.d/debian.sources
  [ -f "$binary" ] || die "no $binary to derive the deb-src entry from"
  echo "# Written by the game's scripts/web-deps.sh: sources for the browser build."
  awk '
    /^[[:space:]]*#/ { next }
    /^Types:/ { print "Types: deb-src"; next }
    { print }
  ' "$binary"
}

setup_deb_src() {
  local wanted
  wanted=$(deb_src_entry)
  if [ ! -f "$deb_src_file" ] || [ "$(cat "$deb_src_file")" != "$wanted" ]; then
    if ! is_root; then
      echo "The browser build needs Debian's source packages. Run as root:" >&2
      echo "  bash $repo/scripts/web-deps.sh" >&2
      echo "(it writes $deb_src_file and runs apt-get update)" >&2
      exit 1
    fi
    printf '%s\n' "$wanted" >"$deb_src_file"
  fi
  if ! apt-cache showsrc "${source_packages[0]}" 2>/dev/null | grep -q '^Package:'; then
    if ! is_root; then
      echo "apt does not know the source packages yet. Run as root:  apt-get update" >&2
      exit 1
    fi
    apt-get update -q >/dev/null
  fi
}

fetch_sources() {
  mkdir -p "$src"
  (cd "$src" && run apt-get source --download-only "${source_packages[@]}")
  local pkg dsc dir dscs
  for pkg in "${source_packages[@]}"; do
    # Newest .dsc of that package (a security update may leave an older one behind).
    dscs=("$src/${pkg}"_*.dsc)
    [ -f "${dscs[0]}" ] || die "apt-get source did not fetch $pkg"
    dsc=$(printf '%s\n' "${dscs[@]##*/}" | sort -V | tail -n 1)
    dir=$src/${dsc%.dsc}
    if [ ! -d "$dir" ]; then
      rm -rf "$dir.tmp"
      run dpkg-source -x "$src/$dsc" "$dir.tmp"
      mv "$dir.tmp" "$dir"
    fi
    ln -sfn "${dsc%.dsc}" "$src/$pkg"
  done
}

# ---- 3. Builds -----------------------------------------------------------------------------

# Release everywhere; C at -O2, C++ also with WebAssembly's own exceptions (-fwasm-exceptions,
# as the game is built), since the game catches exceptions across these libraries (SQLiteCpp
# throws). No -pthread anywhere: the page must run without SharedArrayBuffer.
cflags="-O2"
cxxflags="-O2 -fwasm-exceptions"

cmake_build() { # name source-dir cmake-options...
  local name=$1 dir=$2
  shift 2
  rm -rf "${work:?}/${name:?}"
  mkdir -p "$work/$name"
  (
    cd "$work/$name"
    run emcmake cmake "$dir" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS_RELEASE="$cflags -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$cxxflags -DNDEBUG" \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
    run emmake make -j"$jobs"
    run emmake make install
  )
}

# Compiles sources straight into a static library, for the libraries whose own build system
# cannot find our SDL2 or builds more than we need. The flags are split on spaces (the cache
# root has none, checked at the start).
static_lib() { # lib-name compiler "flags" sources...
  local name=$1 cc=$2 flags=$3
  shift 3
  local obj=$work/$name
  rm -rf "$obj"
  mkdir -p "$obj"
  export SL_CC=$cc SL_FLAGS=$flags SL_OBJ=$obj
  # shellcheck disable=SC2016
  run xargs -0 -n 1 -P "$jobs" bash -c \
    'f=${1##*/}; exec $SL_CC $SL_FLAGS -c "$1" -o "$SL_OBJ/${f%.*}.o"' _ < <(printf '%s\0' "$@")
  rm -f "$prefix/lib/lib$name.a"
  run emar rcs "$prefix/lib/lib$name.a" "$obj"/*.o
}

write_pc() { # file name version requires libs cflags
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $2
Description: $2 for the browser build
Version: $3
Requires: $4
Libs: -L\${libdir} $5
Cflags: $6
PC
}

cmake_version() { # CMakeLists.txt -> MAJOR.MINOR.MICRO from its set(*_VERSION n) lines
  local v
  v=$(sed -n -E 's/^set\((MAJOR|MINOR|MICRO)_VERSION ([0-9]+)\)/\2/p' "$1" | head -n 3 | paste -sd.)
  [ -n "$v" ] || die "no version in $1"
  echo "$v"
}

build_zlib() {
  rm -rf "$work/zlib"
  mkdir -p "$work/zlib"
  (
    cd "$work/zlib"
    CFLAGS="$cflags" run emconfigure "$src/zlib/configure" --static --prefix="$prefix"
    run emmake make -j"$jobs" libz.a
    run emmake make install-libs install
  )
}

build_libpng() {
  cmake_build libpng "$src/libpng1.6" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF \
    -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_freetype() {
  # With our zlib: without it FreeType compiles its own copy of inflate into ftgzip.c, with
  # global names that clash with libz.a in the same link.
  cmake_build freetype "$src/freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_sdl2() {
  # Threads off: SDL then uses its generic single-threaded stubs, and nothing asks for
  # -pthread. SDL's own text conversions (UTF-8, UTF-16, UCS, ASCII, Latin-1) instead of the C
  # library's iconv, whose tables of other character sets made the program 138 KB larger.
  # The configure checks take most of the time (each links a test program).
  cmake_build sdl2 "$src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF -DSDL_THREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_SYSTEM_ICONV=OFF
  grep -q '^#define SDL_THREADS_DISABLED 1' "$prefix/include/SDL2/SDL_config.h" ||
    die "SDL2 was configured with threads"
}

build_sqlite3() {
  # Debian's source is the full tree; its amalgamation is generated with native tools (tcl).
  rm -rf "$work/sqlite3-gen"
  mkdir -p "$work/sqlite3-gen"
  (
    cd "$work/sqlite3-gen"
    run "$src/sqlite3/configure" --disable-tcl
    run make sqlite3.c
  )
  local gen=$work/sqlite3-gen
  static_lib sqlite3 emcc "$cflags -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION" \
    "$gen/sqlite3.c"
  install -m 644 "$gen/sqlite3.h" "$gen/sqlite3ext.h" "$prefix/include/"
  mkdir -p "$prefix/lib/pkgconfig"
  write_pc sqlite3 SQLite "$(cat "$src/sqlite3/VERSION")" "" "-lsqlite3" "-I\${includedir}"
}

build_sqlitecpp() {
  local dir=$src/sqlitecpp
  # SQLITE_OMIT_LOAD_EXTENSION as in sqlite3 above, else Database.cpp needs the loader.
  static_lib SQLiteCpp em++ \
    "$cxxflags -DNDEBUG -std=c++20 -DSQLITE_OMIT_LOAD_EXTENSION -I$dir/include -I$prefix/include" \
    "$dir"/src/*.cpp
  rm -rf "$prefix/include/SQLiteCpp"
  cp -r "$dir/include/SQLiteCpp" "$prefix/include/"
  local version
  version=$(sed -n -E 's/.*SQLITECPP_VERSION +"([0-9.]+)".*/\1/p' "$dir/include/SQLiteCpp/SQLiteCpp.h")
  write_pc SQLiteCpp SQLiteCpp "$version" "sqlite3" "-lSQLiteCpp" "-I\${includedir}"
}

build_sdl2_ttf() {
  local dir=$src/libsdl2-ttf version
  version=$(cmake_version "$dir/CMakeLists.txt")
  static_lib SDL2_ttf emcc "$cflags -DNDEBUG -DBUILD_SDL $(version_defines "$version") \
    -I$prefix/include/SDL2 -I$prefix/include/freetype2" "$dir/SDL_ttf.c"
  install -m 644 "$dir/SDL_ttf.h" "$prefix/include/SDL2/"
  write_pc SDL2_ttf SDL2_ttf "$version" "sdl2 freetype2" "-lSDL2_ttf" "-I\${includedir}/SDL2"
}

build_sdl2_mixer() {
  # WAV (and the AIFF/VOC loaders of Mix_LoadWAV) only: every codec file is compiled, but only
  # MUSIC_WAV is defined, so the others are empty.
  local dir=$src/libsdl2-mixer version sources
  version=$(cmake_version "$dir/CMakeLists.txt")
  mapfile -t sources < <(sed -n '/^add_library(SDL2_mixer$/,/^)/p' "$dir/CMakeLists.txt" |
    sed -n -E 's|^ +(src/[^ ]+\.c)$|\1|p')
  [ ${#sources[@]} -gt 0 ] || die "no SDL2_mixer sources found in its CMakeLists.txt"
  static_lib SDL2_mixer emcc "$cflags -DNDEBUG -DBUILD_SDL $(version_defines "$version") -DMUSIC_WAV \
    -I$dir/include -I$dir/src -I$dir/src/codecs -I$prefix/include/SDL2" "${sources[@]/#/$dir/}"
  install -m 644 "$dir/include/SDL_mixer.h" "$prefix/include/SDL2/"
  # By path, not -lSDL2_mixer: emcc takes that flag for its SDL2_mixer port (a download).
  write_pc SDL2_mixer SDL2_mixer "$version" "sdl2" "\${libdir}/libSDL2_mixer.a" "-I\${includedir}/SDL2"
}

version_defines() { # 2.20.1 -> -DSDL_BUILD_MAJOR_VERSION=2 ...
  local major minor micro
  IFS=. read -r major minor micro <<<"$1"
  echo "-DSDL_BUILD_MAJOR_VERSION=$major -DSDL_BUILD_MINOR_VERSION=$minor" \
    "-DSDL_BUILD_MICRO_VERSION=$micro"
}

# Builds one library unless its stamp says it is built with this recipe from these sources.
build() { # name
  local name=$1 done=$work/$1.done
  if [ -f "$done" ] && [ "$(cat "$done")" = "$build_key" ]; then
    return 0
  fi
  begin "$name"
  rm -f "$logs/$name.log"
  "build_$name"
  echo "$build_key" >"$done"
  end
  echo "${timings[-1]}" >"$logs/$name.time"
}

# ---- main ----------------------------------------------------------------------------------

main() {
  case "$root" in
    *[[:space:]]*) die "the cache root must not contain spaces: $root" ;;
  esac
  mkdir -p "$logs" "$work" "$prefix/include" "$prefix/lib/pkgconfig"
  local stamp=$prefix/.web-deps-done

  begin packages
  install_packages
  setup_emscripten
  end

  # The cache is only good for the emscripten that built it.
  local key
  key="recipe $recipe, emcc $(emcc -dumpversion)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
    echo "$prefix"
    return 0
  fi
  rm -f "$stamp"

  begin sources
  setup_deb_src
  fetch_sources
  end
  local pkg
  build_key="$key;"
  for pkg in "${source_packages[@]}"; do
    build_key+=" $(readlink "$src/$pkg")"
  done

  # SDL2's configure is slow and serial: it runs beside the other libraries.
  rm -f "$logs"/*.time
  set -m # its own process group, so a failure here stops all of it
  build sdl2 &
  sdl_pid=$!
  set +m
  trap 'kill -- -"$sdl_pid" 2>/dev/null || true' EXIT
  build zlib
  build libpng
  build freetype
  build sqlite3
  build sqlitecpp
  wait "$sdl_pid" || die "SDL2 failed (see $logs/sdl2.log)"
  trap - EXIT
  if [ -f "$logs/sdl2.time" ]; then
    timings+=("$(cat "$logs/sdl2.time") (beside the others)")
  fi
  build sdl2_ttf
  build sdl2_mixer

  echo "$key" >"$stamp"
  timings+=("total $(($(date +%s) - total_start))s")
  local line
  line=$(printf '%s, ' "${timings[@]}")
  echo "web-deps: built: ${line%, }"
  echo "$prefix"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
