#!/usr/bin/env bash
# The browser build's checks: the game played in Debian's chromium on a phone with touch (suite.cjs).
#   tests/web/run.sh [--native BUILD_DIR] [--site SITE_DIR] [--shots DIR] [--only NAME]
# BUILD_DIR is a desktop build folder holding floefight and floe_feed_server (default build/debug); it
# draws the reference picture of the seeded frame and serves the banner feed. SITE_DIR is the built
# site (default: what `./web --build-only` builds). Without --site the site is built first.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT="$PWD"

NATIVE="$ROOT/build/debug"
SITE=""
SHOTS=""
ONLY=""
while [ $# -gt 0 ]; do
  case "$1" in
    --native) NATIVE="$(cd "$2" && pwd)"; shift 2;;
    --site) SITE="$(cd "$2" && pwd)"; shift 2;;
    --shots) mkdir -p "$2"; SHOTS="$(cd "$2" && pwd)"; shift 2;;
    --only) ONLY="$2"; shift 2;;
    -h|--help) sed -n '2,7p' "$0"; exit 0;;
    *) echo "tests/web/run.sh: unknown option $1" >&2; exit 2;;
  esac
done
die() {
  echo "web test: FAILED: $*" >&2
  exit 1
}

for exe in floefight floe_feed_server; do
  [ -x "$NATIVE/$exe" ] || die "no $NATIVE/$exe: build the desktop game first (cmake --build --preset debug)"
done
if [ -z "$SITE" ]; then
  ./web --build-only || die "./web --build-only"
  SITE="$ROOT/build/web/site"
fi
[ -f "$SITE/index.html" ] || die "no site in $SITE"
NODE_MODULES=$(scripts/playwright-core.sh) || die "chromium or playwright-core is missing"

WORK=$(mktemp -d)
FEED_PID=""
cleanup() {
  [ -n "$FEED_PID" ] && kill "$FEED_PID" 2> /dev/null && wait "$FEED_PID" 2> /dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# The seeded frame: the age gate of a first launch, long after it has settled, drawn by the desktop build.
SEED=1
FIXED_DT=0.0166666
FRAMES=420
mkdir -p "$WORK/reference-data"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
  "$NATIVE/floefight" --headless --offline --seed "$SEED" --fixed-dt "$FIXED_DT" --frames "$FRAMES" \
  --data-dir "$WORK/reference-data" --screenshot "$WORK/reference.png" > "$WORK/reference.log" 2>&1 ||
  die "the desktop build could not draw the reference frame (see below)
$(cat "$WORK/reference.log")"

# The banner feed on loopback, with the game's own key and IV, serving a page whose script must not run.
cat > "$WORK/banner.html" << 'EOF'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Test banner</title>
<script>console.log('banner script ran'); parent.postMessage('banner script ran', '*');</script></head>
<body style="margin:0;background:#1B4F7A;color:#FFFFFF;font-family:sans-serif">
<img src="x" onerror="console.log('banner script ran')" style="display:none">
<a href="https://floefight.invalid/store" style="display:block;width:320px;height:50px;line-height:50px;text-align:center;color:#FFC857">Test banner</a>
</body></html>
EOF
"$NATIVE/floe_feed_server" --port 0 --settings "$ROOT/assets/data/settings.json" --page "$WORK/banner.html" \
  > "$WORK/feed.log" 2>&1 &
FEED_PID=$!
FEED_URL=""
for _ in $(seq 1 100); do
  FEED_URL=$(sed -n 's|^floe_feed_server listening on \(http://[^ ]*/adb\).*|\1|p' "$WORK/feed.log")
  [ -n "$FEED_URL" ] && break
  sleep 0.05
done
[ -n "$FEED_URL" ] || die "the feed server did not start: $(cat "$WORK/feed.log")"

args=(--site "$SITE" --feed "$FEED_URL" --reference "$WORK/reference.png" --frames "$FRAMES" --seed "$SEED"
  --fixed-dt "$FIXED_DT")
[ -n "$SHOTS" ] && args+=(--shots "$SHOTS")
[ -n "$ONLY" ] && args+=(--only "$ONLY")
status=0
NODE_PATH="$NODE_MODULES" node tests/web/suite.cjs "${args[@]}" || status=$?
if [ "$status" -ne 0 ]; then
  echo "web test: the feed server's log:" >&2
  sed 's/^/    /' "$WORK/feed.log" >&2
fi
exit "$status"
