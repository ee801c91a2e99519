#!/usr/bin/env bash
# Builds the web smoke program against the cached browser libraries and checks it in headless chromium.
#   browser/smoke/run.sh [OUT_DIR]   (default: build/web-smoke in the clone)
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
OUT=${1:-$REPO/build/web-smoke}
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/floefight"
PLAYWRIGHT_VERSION=1.65.1
NODE_DIR="$CACHE/node/playwright-core-$PLAYWRIGHT_VERSION"
FONT=/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf

step() { echo "web smoke: $*"; }
die() {
  echo "web smoke: FAILED: $*" >&2
  exit 1
}

PREFIX=$("$REPO/scripts/build-web-deps.sh" | tee /dev/stderr | sed -n 's/^prefix: //p')
[ -d "$PREFIX/lib" ] || die "build-web-deps.sh gave no prefix"

missing=()
for p in chromium fonts-quicksand; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  step "installing ${missing[*]}"
  [ "$(id -u)" -eq 0 ] || die "run as root to install ${missing[*]}"
  apt-get update -qq || die "apt-get update"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    die "apt-get install ${missing[*]}"
fi
command -v node > /dev/null && command -v npm > /dev/null || die "node and npm are needed"

if [ ! -f "$NODE_DIR/node_modules/playwright-core/package.json" ]; then
  step "installing playwright-core $PLAYWRIGHT_VERSION into $NODE_DIR"
  mkdir -p "$NODE_DIR"
  # Its postinstall would not download a browser, but keep it from trying.
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$NODE_DIR" --no-save --no-audit --no-fund \
    "playwright-core@$PLAYWRIGHT_VERSION" > "$NODE_DIR.log" 2>&1 || die "npm install (see $NODE_DIR.log)"
fi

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
NODE_PATH="$NODE_DIR/node_modules" node "$HERE/check.cjs" "$OUT"
