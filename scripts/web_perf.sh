#!/usr/bin/env bash
# The browser build's figures for docs/performance.md, side by side with the desktop build in one run:
# download size (raw, gzip, brotli), time to the first drawn frame and to the main menu, frame times in
# live play (the bot playing) on the test phone in Debian's chromium, against the desktop game in a
# window on a virtual display. Builds the release preset and the web site first.
#
#   scripts/web_perf.sh                 (about 3 minutes once built)
#   PLAY_SECONDS=60 scripts/web_perf.sh
#   PERF_OUT=web.md scripts/web_perf.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run > /dev/null || { echo "web_perf.sh: needs xvfb-run (apt-get install -y xvfb xauth)" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"
fi

OUT="$ROOT/build/perf"
mkdir -p "$OUT"
PLAY_SECONDS="${PLAY_SECONDS:-30}"
REPORT_MD="${PERF_OUT:-$OUT/web-perf-$(date -u +%Y%m%d-%H%M).md}"

echo "== building the desktop release and the web site"
cmake --preset release > /dev/null
cmake --build --preset release -j "${FLOE_JOBS:-4}" --target floefight floe_feed_server > /dev/null
FLOE_JOBS="${FLOE_JOBS:-4}" ./web --build-only > "$OUT/web-build.txt" 2>&1 || { tail -20 "$OUT/web-build.txt" >&2; exit 1; }
SITE="$ROOT/build/web/site"
GAME="$ROOT/build/release/floefight"
VERSION="$("$GAME" --version | sed 's/^Floe Fight //')"
NODE_MODULES=$(scripts/playwright-core.sh)
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

echo "== the browser (chromium $(/usr/bin/chromium --version 2> /dev/null | awk '{print $2}'), 412 x 915 at 2.6, touch)"
NODE_PATH="$NODE_MODULES" node tests/web/perf.cjs --site "$SITE" --play-seconds "$PLAY_SECONDS" > "$OUT/web-perf.json"
cat "$OUT/web-perf.json"

echo "== the desktop game in a window"
answered() {
  # A data folder whose save has the gate answered: the bot answers it once, headless.
  rm -rf "$1"
  mkdir -p "$1"
  "$GAME" --headless --fixed-dt 0.016667 --autoplay --offline --seed 1 --screenshot "$1/shot.png" \
    --screenshot-on MainMenu --data-dir "$1" > /dev/null 2>&1
}
ms_now() { date +%s%N | cut -c1-13; }
menus=()
for i in 1 2 3; do
  answered "$OUT/web-perf-desktop"
  start=$(ms_now)
  "$GAME" --offline --data-dir "$OUT/web-perf-desktop" --screenshot "$OUT/web-perf-menu.png" \
    --screenshot-on MainMenu --screenshot-settle 0.01 > /dev/null 2>&1 || true
  menus+=($(($(ms_now) - start)))
done
DESKTOP_MENU=$(printf '%s\n' "${menus[@]}" | sort -n | sed -n 2p)
cc -shared -fPIC -O2 -o "$OUT/first_present_probe.so" bench/first_present_probe.c -ldl
firsts=()
for i in 1 2 3; do
  rm -f "$OUT/first.txt"
  FLOE_PROBE_OUT="$OUT/first.txt" LD_PRELOAD="$OUT/first_present_probe.so" FLOE_PROBE_T0="$(date +%s%N)" \
    "$GAME" --frames 5 --offline --data-dir "$OUT/web-perf-desktop" > /dev/null 2>&1 || true
  [ -f "$OUT/first.txt" ] && firsts+=("$(cat "$OUT/first.txt")")
done
DESKTOP_FIRST=$(printf '%s\n' "${firsts[@]:-n/a}" | sort -n | sed -n 2p)
"$GAME" --autoplay --offline --seed 1 --seconds "$PLAY_SECONDS" --data-dir "$OUT/web-perf-desktop" \
  --report "$OUT/web-perf-desktop.json" > /dev/null 2>&1 || true
DESKTOP_SIZE=$(du -sbL "$GAME" "$ROOT/build/release/assets" | awk '{s += $1} END {print s}')
DESKTOP_GZ=$(tar -chf - -C "$ROOT/build/release" floefight assets | gzip -9 | wc -c)

python3 - "$OUT/web-perf.json" "$OUT/web-perf-desktop.json" "$DESKTOP_FIRST" "$DESKTOP_MENU" "$DESKTOP_SIZE" \
  "$DESKTOP_GZ" "$VERSION" "$PLAY_SECONDS" > "$REPORT_MD" << 'EOF'
import json, statistics, sys
web = json.load(open(sys.argv[1]))
try:
    desk = json.load(open(sys.argv[2]))
except Exception:
    desk = {}
d_first, d_menu, d_size, d_gz, version, play = sys.argv[3:9]
mb = lambda b: f"{b / 1e6:.2f} MB"
loads = web["loads"]
# The first load fetches and compiles everything; the others are a player coming back (the browser's
# cache holds the files, the save has the gate answered).
back = [l for l in loads[1:] if l["screen"] == "MainMenu"] or loads
med = lambda xs: statistics.median(xs) if xs else None
cold = loads[0]["firstFrameMs"]
first = med([l["firstFrameMs"] for l in back if l["firstFrameMs"] is not None])
menu = med([l["screenMs"] for l in back])
shown = med([l["screenShownMs"] for l in back if l.get("screenShownMs") is not None])
floor = med([l["screenShownMs"] - l["firstFrameMs"] - 4100 for l in back if l.get("screenShownMs") and l["firstFrameMs"]])
t = web["sizes"]["total"]
p = web["play"]
f = desk.get("frameMs", {})
goal = lambda ok: "met" if ok else "**missed**"
print(f"# Browser build figures, {version}, {len(loads)} loads, {play} s of bot play each side")
print()
print(f"Load average at the end: {open('/proc/loadavg').read().split()[0]} on {__import__('os').cpu_count()} cores.")
print()
print("| figure | browser (chromium, phone 412 x 915 at 2.6) | desktop (window, 540 x 960) | goal |")
print("|---|---|---|---|")
print(f"| download, raw | {mb(t['raw'])} | {mb(int(d_size))} (game and assets) | |")
print(f"| download, gzip -9 | {mb(t['gzip'])} | {mb(int(d_gz))} (tar.gz) | |")
print(f"| download, brotli 11 | {mb(t['brotli'])} | | under 10 MB compressed: {goal(t['brotli'] < 10e6)} |")
print(f"| navigation / start to first drawn frame, first visit | {cold:.0f} ms | | under 1.5 s: {goal(cold is not None and cold < 1500)} |")
print(f"| navigation / start to first drawn frame, coming back | {first:.0f} ms (median) | {d_first} ms | under 1.5 s: {goal(first is not None and first < 1500)} |")
print(f"| to the main menu (returning player), its console line | {menu:.0f} ms (median) | {d_menu} ms | the loader's 4.1 s minimum |")
print(f"| to the main menu on screen (the frame after the one that drew it) | {shown:.0f} ms (median), {floor:+.0f} ms from first frame + 4.1 s | | one frame after that floor |")
print(f"| frame interval in play p50 / p99 (what the player sees) | {p['intervalMs']['p50']} / {p['intervalMs']['p99']} ms | | p99 under 16.7 ms: {goal(p['intervalMs']['p99'] is not None and p['intervalMs']['p99'] < 16.7)} |")
print(f"| frame work in play p50 / p99 (the game's own code per frame) | {p['workMs']['p50']} / {p['workMs']['p99']} ms | {f.get('p50')} / {f.get('p99')} ms (whole frame) | |")
print()
print("Files:")
print()
print("| file | raw | gzip | brotli |")
print("|---|---|---|---|")
for name, s in sorted(web["sizes"]["files"].items()):
    print(f"| {name} | {s['raw']:,} | {s['gzip']:,} | {s['brotli']:,} |")
print()
print("Loads (first drawn frame, first screen):", ", ".join(f"{l['firstFrameMs']} ms / {l['screen']} {l['screenMs']} ms" for l in loads))
EOF
cat "$REPORT_MD"
echo "written to $REPORT_MD"
