#!/usr/bin/env bash
# The browser build's checks: the game played in Debian's chromium on a phone with touch (suite.cjs).
#   tests/web/run.sh [--native BUILD_DIR] [--site SITE_DIR] [--http-check DIR] [--shots DIR] [--only NAME]
# BUILD_DIR is a desktop build folder holding floefight and floe_feed_server (default build/debug); it
# draws the reference picture of the seeded frame and serves the banner feed. SITE_DIR is the built
# site; without --site the web preset is built first (build/web/site, and the HTTP check's page in
# build/web/http-check; FLOE_JOBS=N limits its parallel jobs). DIR holds tests/web/HttpCheck.cpp built
# for the browser.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT="$PWD"

NATIVE="$ROOT/build/debug"
SITE=""
SHOTS=""
ONLY=""
HTTP_CHECK=""
while [ $# -gt 0 ]; do
  case "$1" in
    --native) NATIVE="$(cd "$2" && pwd)"; shift 2;;
    --site) SITE="$(cd "$2" && pwd)"; shift 2;;
    --shots) mkdir -p "$2"; SHOTS="$(cd "$2" && pwd)"; shift 2;;
    --only) ONLY="$2"; shift 2;;
    --http-check) HTTP_CHECK="$(cd "$2" && pwd)"; shift 2;;
    -h|--help) sed -n '2,10p' "$0"; exit 0;;
    *) echo "tests/web/run.sh: unknown option $1" >&2; exit 2;;
  esac
done
die() {
  echo "web test: FAILED: $*" >&2
  exit 1
}

GAME="$NATIVE/floefight"
FEED="$NATIVE/tools/feed_server/floe_feed_server"
for exe in "$GAME" "$FEED"; do
  [ -x "$exe" ] || die "no $exe: build the desktop game first (cmake --build --preset debug)"
done
if [ -z "$SITE" ]; then
  # The browser libraries (built once into the user's cache folder), then the web preset, packaging the
  # sound bank this desktop build generated.
  mkdir -p "$ROOT/build"
  scripts/build-web-deps.sh > "$ROOT/build/web-deps.log" 2>&1 || die "scripts/build-web-deps.sh (see build/web-deps.log)"
  cmake --preset web -DFLOE_NATIVE_ASSETS_DIR="$NATIVE/assets" > /dev/null || die "cmake --preset web"
  jobs=()
  [ -n "${FLOE_JOBS:-}" ] && jobs=(-j "$FLOE_JOBS")
  cmake --build --preset web "${jobs[@]}" || die "the web build"
  SITE="$ROOT/build/web/site"
  HTTP_CHECK="${HTTP_CHECK:-$ROOT/build/web/http-check}"
fi
[ -f "$SITE/index.html" ] || die "no site in $SITE"
NODE_MODULES=$(scripts/playwright-core.sh) || die "chromium or playwright-core is missing"

WORK=$(mktemp -d)
FEED_PIDS=()
cleanup() {
  for pid in "${FEED_PIDS[@]}"; do
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

# The seeded frame: the age gate of a first launch, long after it has settled, drawn by the desktop build.
SEED=1
FIXED_DT=0.0166666
FRAMES=420
mkdir -p "$WORK/reference-data"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
  "$GAME" --headless --offline --seed "$SEED" --fixed-dt "$FIXED_DT" --frames "$FRAMES" \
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
# Starts a feed server with the game's key and IV and the given flags; sets variable $1 to its /adb address.
start_feed() {
  local var="$1" log="$WORK/feed-${#FEED_PIDS[@]}.log" url=""
  shift
  "$FEED" --port 0 --settings "$ROOT/assets/data/settings.json" "$@" > "$log" 2>&1 &
  FEED_PIDS+=($!)
  for _ in $(seq 1 100); do
    url=$(sed -n 's|^floe_feed_server listening on \(http://[^ ]*/adb\).*|\1|p' "$log")
    [ -n "$url" ] && break
    sleep 0.05
  done
  [ -n "$url" ] || die "a feed server did not start: $(cat "$log")"
  printf -v "$var" '%s' "$url"
}
start_feed FEED_URL --page "$WORK/banner.html"
start_feed SLOW_URL --delay 3
start_feed CUT_URL --close-early
setting() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])" "$ROOT/assets/data/settings.json" "$1"; }

args=(--site "$SITE" --feed "$FEED_URL" --reference "$WORK/reference.png" --seed "$SEED"
  --fixed-dt "$FIXED_DT")
if [ -f "$HTTP_CHECK/http_check.js" ]; then
  args+=(--http-check "$HTTP_CHECK" --slow-feed "$SLOW_URL" --cut-feed "$CUT_URL" --key "$(setting aesKey)"
    --iv "$(setting aesIvBase64)")
else
  die "no HTTP check built in $HTTP_CHECK"
fi
[ -n "$SHOTS" ] && args+=(--shots "$SHOTS")
[ -n "$ONLY" ] && args+=(--only "$ONLY")
status=0
NODE_PATH="$NODE_MODULES" node tests/web/suite.cjs "${args[@]}" || status=$?
if [ "$status" -ne 0 ]; then
  echo "web test: the feed servers' logs:" >&2
  sed 's/^/    /' "$WORK"/feed-*.log >&2
fi
exit "$status"
