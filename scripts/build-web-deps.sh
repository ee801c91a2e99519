#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, FreeType, SDL2_ttf, Box2D, gumbo, litehtml, fmt, OpenSSL's
# libcrypto, plus the header-only nlohmann-json and stb) with Emscripten from Debian's own source packages,
# into a prefix in the user's cache folder keyed by the Emscripten version and the exact source versions.
# A second run with the same key does nothing. Prints the prefix as the last line ("prefix: DIR").
#
#   scripts/build-web-deps.sh            build what is missing
#   scripts/build-web-deps.sh --print-prefix   only print the prefix for the current key (builds nothing)
#
# Emscripten's own ports (-sUSE_SDL=2 ...) download from the internet at build time; they are never used.
set -Eeuo pipefail
shopt -s inherit_errexit

# Bump when a build recipe below changes, so old prefixes are not reused with new flags.
RECIPE=1

# name:source-package; the order is the build order (SDL2_ttf needs SDL2 and FreeType, litehtml needs gumbo).
LIBS=(
  sdl2:libsdl2
  freetype:freetype
  sdl2_ttf:libsdl2-ttf
  box2d:box2d
  gumbo:gumbo-parser
  litehtml:litehtml
  fmt:fmtlib
  nlohmann_json:nlohmann-json3
  stb:libstb
  openssl:openssl
)

PRINT_ONLY=0
case "${1:-}" in
  --print-prefix) PRINT_ONLY=1 ;;
  "") ;;
  -h | --help)
    sed -n '2,10p' "$0"
    exit 0
    ;;
  *)
    echo "build-web-deps: unknown option '$1' (try --help)" >&2
    exit 2
    ;;
esac

JOBS=$(nproc)
ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/floefight/web-deps"
LOG_DIR="$ROOT/logs"
STEP="starting"
STEP_LOG=""

fail() {
  echo "build-web-deps: FAILED while $STEP" >&2
  if [ -n "$STEP_LOG" ] && [ -f "$STEP_LOG" ]; then
    echo "---- last lines of $STEP_LOG ----" >&2
    tail -n 30 "$STEP_LOG" >&2
  fi
}
trap 'fail' ERR

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo > /dev/null; then
    sudo "$@"
  else
    echo "build-web-deps: '$*' needs root; run it as root or install sudo" >&2
    return 1
  fi
}

# --- tools -------------------------------------------------------------------------------------------------
TOOLS=(emscripten dpkg-dev cmake ninja-build make perl python3)
missing=()
for p in "${TOOLS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$PRINT_ONLY" -eq 1 ]; then
    echo "build-web-deps: missing tools: ${missing[*]}" >&2
    exit 1
  fi
  STEP="installing ${missing[*]}"
  echo "installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- deb-src entry for the archive apt already uses -------------------------------------------------------
SRC_LIST=/etc/apt/sources.list.d/floefight-deb-src.sources
SRC_LIST_ONELINE=/etc/apt/sources.list.d/floefight-deb-src.list
have_sources() { apt-cache showsrc libsdl2 2> /dev/null | grep -q '^Package:'; }
if ! have_sources; then
  if [ "$PRINT_ONLY" -eq 1 ]; then
    echo "build-web-deps: no deb-src entry yet; run without --print-prefix first" >&2
    exit 1
  fi
  STEP="adding a deb-src entry"
  tmp=$(mktemp)
  # deb822 files: the same stanzas with Types: deb-src; one-line files: the same lines as deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$SRC_LIST" ] || continue
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ && /debian/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >> "$tmp"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && [ "$f" != "$SRC_LIST_ONELINE" ] || continue
    grep -E '^deb +[^ ]*debian' "$f" | sed 's/^deb /deb-src /' >> "${tmp}.list" || true
  done
  [ -s "$tmp" ] && as_root install -m 644 "$tmp" "$SRC_LIST"
  [ -s "${tmp}.list" ] && as_root install -m 644 "${tmp}.list" "$SRC_LIST_ONELINE"
  rm -f "$tmp" "${tmp}.list"
  if [ ! -f "$SRC_LIST" ] && [ ! -f "$SRC_LIST_ONELINE" ]; then
    echo "build-web-deps: found no Debian archive in apt's sources to add a deb-src entry for" >&2
    false
  fi
  STEP="apt-get update (deb-src)"
  as_root apt-get update -qq
  have_sources || {
    echo "build-web-deps: apt still knows no source packages after adding $SRC_LIST" >&2
    false
  }
fi

# --- the key -----------------------------------------------------------------------------------------------
STEP="reading source versions"
EM_VERSION=$(dpkg-query -W -f='${Version}' emscripten)
src_version() {
  # The version apt-get source would fetch: the newest one apt knows.
  apt-cache showsrc --only-source "$1" | awk '/^Version:/{print $2}' | sort -V | tail -n 1
}
MANIFEST="recipe $RECIPE"$'\n'"emscripten $EM_VERSION"
declare -A VERSION
for entry in "${LIBS[@]}"; do
  pkg=${entry#*:}
  v=$(src_version "$pkg")
  [ -n "$v" ] || {
    echo "build-web-deps: apt knows no source package '$pkg'" >&2
    false
  }
  VERSION[$pkg]=$v
  MANIFEST+=$'\n'"$pkg $v"
done
KEY="em${EM_VERSION%%[~+-]*}-$(printf '%s\n' "$MANIFEST" | sha256sum | cut -c1-16)"
BASE="$ROOT/$KEY"
PREFIX="$BASE/prefix"

if [ "$PRINT_ONLY" -eq 1 ]; then
  echo "$PREFIX"
  exit 0
fi

mkdir -p "$ROOT" "$LOG_DIR"
exec 9> "$ROOT/.lock"
if ! flock -n 9; then
  echo "build-web-deps: another run holds $ROOT/.lock; waiting for it"
  flock 9
fi


# --- Emscripten environment --------------------------------------------------------------------------------
# Debian's cache is read-only and frozen; a writable copy lets emcc build the system libraries it lacks.
export EM_CACHE="$ROOT/em-cache-$EM_VERSION"
if [ ! -f "$EM_CACHE/.copied" ]; then
  STEP="copying Emscripten's cache"
  rm -rf "$EM_CACHE"
  cp -a /usr/share/emscripten/cache "$EM_CACHE"
  touch "$EM_CACHE/.copied"
fi
export EM_FROZEN_CACHE=
# emcc's optimiser needs Debian's acorn, which a non-Debian node does not find on its own.
export NODE_PATH=/usr/share/nodejs
# emcmake hands EM_PKG_CONFIG_PATH to pkg-config, so libraries find the ones built before them.
export EM_PKG_CONFIG_PATH="$BASE/prefix/lib/pkgconfig"

SRC_ROOT="$BASE/src"
BUILD_ROOT="$BASE/build"
mkdir -p "$BASE/stamps" "$PREFIX" "$SRC_ROOT" "$BUILD_ROOT"

fetch() { # pkg -> the unpacked source folder; the newest version apt knows whose files the archive serves
  local pkg=$1 dir="$SRC_ROOT/$1" v
  if [ ! -f "$dir/.fetched" ]; then
    for v in $(apt-cache showsrc --only-source "$pkg" | awk '/^Version:/{print $2}' | sort -rV | uniq); do
      rm -rf "$dir"
      mkdir -p "$dir"
      if (cd "$dir" && apt-get source -q --only-source "$pkg=$v") >> "$STEP_LOG" 2>&1; then
        echo "$v" > "$dir/.fetched"
        break
      fi
      echo "build-web-deps: $pkg $v could not be fetched" >> "$STEP_LOG"
    done
    [ -f "$dir/.fetched" ] || return 1
  fi
  FETCHED_VERSION=$(cat "$dir/.fetched")
  FETCHED_DIR=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$FETCHED_DIR" ]
}

cmake_build() { # src build-dir cmake-args...
  local src=$1 bld=$2
  shift 2
  rm -rf "$bld"
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$bld" -j "$JOBS"
  cmake --install "$bld"
}

build_sdl2() {
  cmake_build "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_freetype() {
  # Only the TrueType path the game's font needs; no compression or PNG libraries in the browser.
  cmake_build "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
  cmake_build "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON -DSDL2TTF_BUILD_SHARED_LIBS=OFF
}

build_box2d() {
  cmake_build "$1" "$2" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

build_gumbo() {
  # Plain C with an autotools build; compiling the sources directly needs no autoreconf.
  local src=$1 bld=$2
  rm -rf "$bld"
  mkdir -p "$bld" "$PREFIX/lib" "$PREFIX/include"
  local objs=() pids=() c pid
  for c in "$src"/src/*.c; do
    emcc -O2 -std=c99 -I"$src/src" -c "$c" -o "$bld/$(basename "${c%.c}").o" &
    pids+=($!)
    objs+=("$bld/$(basename "${c%.c}").o")
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  emar rcs "$PREFIX/lib/libgumbo.a" "${objs[@]}"
  install -m 644 "$src/src/gumbo.h" "$src/src/tag_enum.h" "$PREFIX/include/"
  # litehtml finds an external gumbo through pkg-config.
  mkdir -p "$PREFIX/lib/pkgconfig"
  printf '%s\n' "prefix=$PREFIX" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' 'Name: gumbo' \
    'Description: HTML5 parser' "Version: ${FETCHED_VERSION%%+*}" 'Libs: -L${libdir} -lgumbo' \
    'Cflags: -I${includedir}' > "$PREFIX/lib/pkgconfig/gumbo.pc"
}

build_litehtml() {
  # Against Debian's gumbo when that built; otherwise with the copy litehtml's own tarball carries.
  local gumbo=OFF
  [ -f "$PREFIX/lib/libgumbo.a" ] && gumbo=ON
  cmake_build "$1" "$2" -DLITEHTML_BUILD_TESTING=OFF -DEXTERNAL_GUMBO=$gumbo \
    -DCMAKE_CXX_FLAGS="-I$PREFIX/include" -DCMAKE_C_FLAGS="-I$PREFIX/include"
}

build_fmt() {
  cmake_build "$1" "$2" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON
}

build_nlohmann_json() {
  # Header-only: the single include folder is all the browser build needs.
  mkdir -p "$PREFIX/include"
  cp -r "$1/single_include/nlohmann" "$PREFIX/include/"
}

build_stb() {
  # Header-only: stb_image and stb_vorbis for decoding assets in the browser.
  mkdir -p "$PREFIX/include/stb"
  cp "$1"/*.h "$1"/stb_vorbis.c "$PREFIX/include/stb/"
}

build_openssl() {
  # SHA-256 and base64 only: libcrypto without assembly, threads, sockets or engines.
  local src=$1 bld=$2
  rm -rf "$bld"
  cp -a "$src" "$bld"
  (cd "$bld" &&
    emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-async no-sock \
      no-secure-memory no-afalgeng no-ui-console no-tests no-module --prefix="$PREFIX" \
      --libdir=lib &&
    sed -i 's|^CROSS_COMPILE=.*$|CROSS_COMPILE=|' Makefile && # emconfigure's CC already names emcc
    emmake make -j "$JOBS" build_generated &&
    emmake make -j "$JOBS" libcrypto.a)
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  install -m 644 "$bld/libcrypto.a" "$PREFIX/lib/"
  cp -r "$bld/include/openssl" "$PREFIX/include/"
}

# A library whose source the archive does not serve is left out and tried again on the next run; a library
# whose source is there but does not build stops the run.
total_start=$SECONDS
skipped=()
for entry in "${LIBS[@]}"; do
  name=${entry%%:*}
  pkg=${entry#*:}
  if [ -f "$BASE/stamps/$name" ]; then
    printf '%-14s %-28s cached\n' "$name" "$(cat "$BASE/stamps/$name")"
    continue
  fi
  STEP="fetching $name ($pkg)"
  STEP_LOG="$LOG_DIR/$KEY-$name.log"
  : > "$STEP_LOG"
  start=$SECONDS
  if ! fetch "$pkg"; then
    printf '%-14s %-28s SKIPPED: the archive serves no source for it (%s)\n' "$name" "${VERSION[$pkg]}" "$STEP_LOG"
    skipped+=("$name")
    continue
  fi
  STEP="building $name ($pkg $FETCHED_VERSION; log $STEP_LOG)"
  if [ "$name" = openssl ]; then
    # OpenSSL's build is the slowest by far; one that takes over ten minutes is left out rather than
    # holding CI (the browser can do SHA-256 and base64 itself).
    export -f build_openssl
    export PREFIX JOBS
    rc=0
    timeout "${OPENSSL_BUILD_LIMIT:-600}" bash -Eeuo pipefail -c 'build_openssl "$@"' _ "$FETCHED_DIR" \
      "$BUILD_ROOT/$name" >> "$STEP_LOG" 2>&1 || rc=$?
    if [ "$rc" -eq 124 ]; then
      printf '%-14s %-28s SKIPPED: not built within %ss (%s)\n' "$name" "$FETCHED_VERSION" \
        "${OPENSSL_BUILD_LIMIT:-600}" "$STEP_LOG"
      skipped+=("$name")
      rm -rf "$SRC_ROOT/$pkg" "$BUILD_ROOT/$name"
      continue
    fi
    [ "$rc" -eq 0 ]
  else
    "build_$name" "$FETCHED_DIR" "$BUILD_ROOT/$name" >> "$STEP_LOG" 2>&1
  fi
  echo "$FETCHED_VERSION" > "$BASE/stamps/$name"
  printf '%-14s %-28s built in %ss\n' "$name" "$FETCHED_VERSION" "$((SECONDS - start))"
  rm -rf "$SRC_ROOT/$pkg" "$BUILD_ROOT/$name"
done
STEP_LOG=""

{
  printf '%s\n' "$MANIFEST"
  echo "built:"
  for f in "$BASE"/stamps/*; do echo "  $(basename "$f") $(cat "$f")"; done
  [ ${#skipped[@]} -eq 0 ] || echo "missing: ${skipped[*]}"
} > "$BASE/versions.txt"
rm -rf "$SRC_ROOT" "$BUILD_ROOT"
[ $((SECONDS - total_start)) -lt 2 ] || echo "done in $((SECONDS - total_start))s"
[ ${#skipped[@]} -eq 0 ] || echo "not in the prefix: ${skipped[*]}"
echo "prefix: $PREFIX"
