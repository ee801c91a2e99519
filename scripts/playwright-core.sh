#!/usr/bin/env bash
# Makes sure the browser checks can run: Debian's chromium and fonts-quicksand installed, and the npm
# package playwright-core in the user's cache folder (never in the clone; Playwright's own browser
# downloads are never used). Prints the node_modules folder to put on NODE_PATH.
#   NODE_PATH=$(scripts/playwright-core.sh) node some-check.cjs
set -euo pipefail

CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/floefight"
PLAYWRIGHT_VERSION=1.65.1
NODE_DIR="$CACHE/node/playwright-core-$PLAYWRIGHT_VERSION"

die() {
  echo "playwright-core.sh: $*" >&2
  exit 1
}

missing=()
for p in chromium fonts-quicksand; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "playwright-core.sh: installing ${missing[*]}" >&2
  [ "$(id -u)" -eq 0 ] || die "run as root to install ${missing[*]}"
  apt-get update -qq >&2 || die "apt-get update"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 ||
    die "apt-get install ${missing[*]}"
fi
command -v node > /dev/null && command -v npm > /dev/null || die "node and npm are needed"

if [ ! -f "$NODE_DIR/node_modules/playwright-core/package.json" ]; then
  echo "playwright-core.sh: installing playwright-core $PLAYWRIGHT_VERSION into $NODE_DIR" >&2
  mkdir -p "$NODE_DIR"
  # Its postinstall would not download a browser, but keep it from trying.
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$NODE_DIR" --no-save --no-audit --no-fund \
    "playwright-core@$PLAYWRIGHT_VERSION" > "$NODE_DIR.log" 2>&1 || die "npm install (see $NODE_DIR.log)"
fi
echo "$NODE_DIR/node_modules"
