#!/usr/bin/env bash
# Builds the web smoke program against the cached browser libraries and checks it in headless chromium.
#   browser/smoke/run.sh [OUT_DIR]   (default: build/web-smoke in the clone)
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
OUT=${1:-$REPO/build/web-smoke}
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/floefight"
FONT=/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf

step() { echo "web smoke: $*"; }
die() {
  echo "web smoke: FAILED: $*" >&2
  exit 1
}

PREFIX=$("$REPO/scripts/build-web-deps.sh" | tee /dev/stderr | sed -n 's/^prefix: //p')
[ -d "$PREFIX/lib" ] || die "build-web-deps.sh gave no prefix"

NODE_MODULES=$("$REPO/scripts/playwright-core.sh") || die "chromium or playwright-core is missing"

export EM_CACHE="$CACHE/web-deps/em-cache-$(dpkg-query -W -f='${Version}' emscripten)"
export EM_FROZEN_CACHE=
export NODE_PATH=/usr/share/nodejs

# litehtml/gumbo and OpenSSL go in when the prefix has them (the archive may not serve their sources).
sources=("$HERE/main.cpp")
defines=()
libs=(-lSDL2_ttf -lfreetype -lSDL2 -lbox2d -lfmt)
if [ -f "$PREFIX/lib/liblitehtml.a" ] && [ -f "$PREFIX/lib/libgumbo.a" ]; then
  sources+=("$HERE/SmokeHtmlContainer.cpp")
  defines+=(-DSMOKE_WITH_LITEHTML -I"$PREFIX/include/litehtml")
  libs+=(-llitehtml -lgumbo)
else
  step "litehtml/gumbo are not in the prefix: text is drawn by SDL2_ttf alone"
fi
if [ -f "$PREFIX/lib/libcrypto.a" ]; then
  defines+=(-DSMOKE_WITH_OPENSSL)
  libs+=(-lcrypto)
else
  step "OpenSSL's libcrypto is not in the prefix: SHA-256/base64 not checked"
fi

step "building into $OUT"
mkdir -p "$OUT"
em++ -std=c++20 -O2 -Wall -Wextra -Werror -I"$PREFIX/include" -I"$PREFIX/include/SDL2" "${defines[@]}" \
  "${sources[@]}" -L"$PREFIX/lib" "${libs[@]}" \
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web \
  --embed-file "$FONT@/fonts/Quicksand-Regular.ttf" \
  -o "$OUT/smoke.js" || die "em++ failed"
cp "$HERE/index.html" "$OUT/index.html"

step "checking in chromium"
NODE_PATH="$NODE_MODULES" node "$HERE/check.cjs" "$OUT"
