#!/usr/bin/env bash
# Every performance figure of docs/performance.md in one run on this machine, side by side:
#   frame costs (bare SDL, empty engine, live play logic only, live play drawn headless and in a window),
#   the drawn frame of live play against a bare SDL2 replay of that same frame (540 x 960 and 1080 x 1920),
#   heap allocations per frame of play, time from start to the first presented frame and windowed peak
#   memory on first and later launches, peak memory of a long bot session, the cost of a save, and the
#   CPU of the idle main menu in a window next to a peer SDL2 game (supertux) on the same virtual display.
# Builds the release preset first. Needs xvfb-run (and supertux for the peer figure; skipped without it).
#
#   scripts/perf.sh                 everything (about 15 minutes: the bot plays ten minutes headless)
#   scripts/perf.sh --quick         a one-minute bot session instead of ten
#   scripts/perf.sh --web           also the browser build's figures (scripts/web_perf.sh) on the same display
#   PERF_OUT=perf.md scripts/perf.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

QUICK=0
WEB=0
for a in "$@"; do
  case "$a" in
    --quick) QUICK=1;;
    --web) WEB=1;;
    -h|--help) sed -n '2,12p' "$0"; exit 0;;
    *) echo "perf.sh: unknown option $a" >&2; exit 2;;
  esac
done

# One virtual display for every windowed figure, so they compare.
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "perf.sh: needs xvfb-run (apt-get install -y xvfb xauth)" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"
fi

BUILD="$ROOT/build/release"
OUT="$ROOT/build/perf"
mkdir -p "$OUT"
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target floefight floe_bench_frame_ladder floe_bench_save_game \
  floe_bench_bare_replay >/dev/null
GAME="$BUILD/floefight"
VERSION="$("$GAME" --version | sed 's/^Floe Fight //')"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"  # no sound card needed; the mixing still runs
REPORT_MD="${PERF_OUT:-$OUT/perf-$(date -u +%Y%m%d-%H%M).md}"

json() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$@"; }

# A save whose privacy questions are answered, so a launch goes straight to the main menu.
answered_save() {
  local dir="$1"
  mkdir -p "$dir"
  python3 - "$dir/GameData.dat" "$VERSION" <<'EOF'
import hashlib, json, sys
from collections import OrderedDict
d = OrderedDict([("Version", sys.argv[2]), ("Score", 0), ("HighScore", 0), ("GamePlayCounter", 1),
    ("GameOverScoreList", []), ("AlphaModifier", 0.0), ("BackgroundMusicEnabled", True),
    ("SoundEffectsEnabled", True), ("BackgroundMusicVolume", 1.0), ("SoundEffectsVolume", 1.0),
    ("VibrateEnabled", True), ("TutorialEnabled", False), ("CrossPromotionUsedPidList", []),
    ("AgeRangeType", 3), ("CCPAComplianceEnabled", False), ("UIRateGameEnabled", True),
    ("UIRateGameNextShowTime", 0), ("Coin", 0), ("CurrentEquippedShopItem", 0),
    ("OwnShopItemArray", [True] + [False] * 49), ("AdAction", ""), ("HashOfContents", "")])
text = json.dumps(d, indent=4)
d["HashOfContents"] = hashlib.sha256(text[:text.rfind("HashOfContents") + 14].encode()).hexdigest()
open(sys.argv[1], "w").write(json.dumps(d, indent=4))
EOF
}

# "p50 ms p50, p99 ms p99, N runs, renderer R" from a session report.
frame_summary() {
  python3 - "$1" <<'EOF2' 2>/dev/null || echo "not measured"
import json, sys
d = json.load(open(sys.argv[1]))
f = d["frameMs"]
print(f"{f['p50']} ms p50, {f['p99']} ms p99, {d.get('runs')} runs, renderer {d.get('renderer')}")
EOF2
}

# CPU of process $1 over $2 seconds, as a fraction of one core.
cpu_share() {
  local pid="$1" seconds="$2" tck a b
  tck=$(getconf CLK_TCK)
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  python3 -c "print(round(($b - $a) / $tck / $seconds, 3))"
}

echo "== frame ladder (benchmarks)"
"$BUILD/bench/floe_bench_frame_ladder" --benchmark_format=json --benchmark_out="$OUT/frame_ladder.json" \
  --benchmark_out_format=json >"$OUT/frame_ladder.txt" 2>&1 || true
python3 - "$OUT/frame_ladder.json" >"$OUT/frame_ladder.md" <<'EOF'
import json, sys
rows = json.load(open(sys.argv[1]))["benchmarks"]
for b in rows:
    name = b["name"].replace("BM_", "").split("/iterations")[0]
    if b.get("error_occurred"):
        print(f"| {name} | not measured: {b.get('error_message', '')} | | |")
        continue
    allocs = b.get("allocsPerFrame")
    print(f"| {name} | {b['real_time']:.3f} {b['time_unit']} | {'' if allocs is None else round(allocs, 2)} | {b.get('label', '')} |")
EOF
cat "$OUT/frame_ladder.md"

echo "== the drawn frame against a bare SDL2 replay of the same frame"
# One frame of live play recorded as the SDL calls a plain renderer makes for it (no static picture,
# SDL's own turning copies), replayed by a program with nothing of the engine in it.
for size in 540x960 1080x1920; do
  rec="$OUT/frame-$size"; rm -rf "$rec"
  "$BUILD/bench/floe_bench_frame_ladder" --record "$rec" --size "$size" >"$OUT/record-$size.txt" 2>&1 || true
  "$BUILD/bench/floe_bench_bare_replay" "$rec" >"$OUT/replay-$size-headless.json" 2>"$OUT/replay-$size.err" || true
  "$BUILD/bench/floe_bench_bare_replay" "$rec" --window >"$OUT/replay-$size-window.json" 2>>"$OUT/replay-$size.err" || true
done
python3 "$ROOT/scripts/perf_replay_table.py" "$OUT" >"$OUT/replay.md"
cat "$OUT/replay.md"

echo "== save"
"$BUILD/bench/floe_bench_save_game" --benchmark_format=json --benchmark_out="$OUT/save_game.json" \
  --benchmark_out_format=json >"$OUT/save_game.txt" 2>&1
python3 - "$OUT/save_game.json" >"$OUT/save_game.md" <<'EOF'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    name = b["name"].replace("BM_", "").split("/")[0]
    print(f"| {name} | {b['median_us']:.1f} µs | {b['p99_us']:.1f} µs | {b['max_us']:.1f} µs |")
EOF
cat "$OUT/save_game.md"

echo "== start and memory in a window (first launches, then with the OpenGL probe's finding remembered)"
START_LOAD=$(cut -d' ' -f1-3 /proc/loadavg)
cc -shared -fPIC -O2 -o "$OUT/first_present_probe.so" bench/first_present_probe.c -ldl
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : "n/a")}'; }
# One launch into the prepared data folder $1 for $2 (--frames 5, or --seconds 12: the loader, then the
# main menu). Prints the milliseconds to its first present, the game process's peak memory in MB
# (VmHWM, from its report), the largest of the launch's processes in MB (/usr/bin/time: the OpenGL
# probe's child counts there) and the game's threads at exit.
launch() {
  rm -f "$OUT/first.txt" "$OUT/launch.json" "$OUT/launch.time"
  FLOE_PROBE_OUT="$OUT/first.txt" LD_PRELOAD="$OUT/first_present_probe.so" FLOE_PROBE_T0="$(date +%s%N)" \
    /usr/bin/time -f %M -o "$OUT/launch.time" \
    "$GAME" $2 --offline --data-dir "$1" --report "$OUT/launch.json" >/dev/null 2>&1 || true
  python3 - "$OUT/first.txt" "$OUT/launch.json" "$OUT/launch.time" <<'EOF' 2>/dev/null || echo "n/a n/a n/a n/a"
import json, sys
ms = open(sys.argv[1]).read().strip()
r = json.load(open(sys.argv[2]))
largest = int(open(sys.argv[3]).read().split()[-1]) / 1024
print(ms, round(r["peakRssMB"], 1), round(largest, 1), r.get("threads", "n/a"))
EOF
}
# A data folder with an answered save; $2 "small": the window opens at the game's 540 x 960 points,
# else at the largest size the display holds. $3 "kept": the probe's finding of an earlier launch.
prepare() {
  rm -rf "$1"; answered_save "$1"
  if [ "$2" = small ]; then echo '{"x": 0, "y": 32, "width": 540, "height": 960}' >"$1/Window.json"; fi
  if [ "${3:-}" = kept ]; then cp "$OUT/probe-kept/RendererProbe.json" "$1"/ 2>/dev/null || true; fi
}
prepare "$OUT/probe-kept" small; "$GAME" --frames 5 --offline --data-dir "$OUT/probe-kept" >/dev/null 2>&1 || true
# Columns of `launch`, each launch a line; $1 the column; prints "median (all)".
column_of() { local c="$1"; shift; local v; v=$(printf '%s\n' "$@" | awk -v c="$c" '{print $c}'); echo "$(median $v) ($(echo $v))"; }
# First and later launches in turn, so that both meet the same load: $1 the window, $2 how many of
# each, $3 the session.
declare -A RUNS
measure() {
  local i dir="$OUT/start-data"
  for i in $(seq "$2"); do
    prepare "$dir" "$1"; RUNS[$1-$3-first]+="$(launch "$dir" "$3")"$'\n'
    if [ "$1" = large ] && [ "$i" = 1 ]; then
      LARGE_SIZE=$(python3 -c "import json,sys; w=json.load(open(sys.argv[1])); print(f\"{w['width']} x {w['height']}\")" "$dir/Window.json" 2>/dev/null || echo "?")
    fi
    prepare "$dir" "$1" kept; RUNS[$1-$3-later]+="$(launch "$dir" "$3")"$'\n'
  done
}
measure small 9 "--frames 5"
measure small 3 "--seconds 12"
measure large 3 "--seconds 12"
lines() { printf '%s' "${RUNS[$1]}" | sed '/^$/d'; }
mapfile -t SF < <(lines "small---frames 5-first"); mapfile -t SL < <(lines "small---frames 5-later")
mapfile -t MF < <(lines "small---seconds 12-first"); mapfile -t ML < <(lines "small---seconds 12-later")
mapfile -t LF < <(lines "large---seconds 12-first"); mapfile -t LL < <(lines "large---seconds 12-later")
FIRST_MS=$(column_of 1 "${SF[@]}"); LATER_MS=$(column_of 1 "${SL[@]}")
MEM_FIRST="$(column_of 2 "${MF[@]}") MB, largest process $(column_of 3 "${MF[@]}") MB, threads $(column_of 4 "${MF[@]}")"
MEM_LATER="$(column_of 2 "${ML[@]}") MB, largest process $(column_of 3 "${ML[@]}") MB, threads $(column_of 4 "${ML[@]}")"
LARGE_MS="first $(column_of 1 "${LF[@]}") ms, later $(column_of 1 "${LL[@]}") ms"
LARGE_MEM="first $(column_of 2 "${LF[@]}") MB (largest process $(column_of 3 "${LF[@]}")), later $(column_of 2 "${LL[@]}") MB"
echo "load average at the start of these launches: $START_LOAD"
echo "first present, first launch: ${FIRST_MS} ms; later: ${LATER_MS} ms; largest window (${LARGE_SIZE:-?}): ${LARGE_MS}"
echo "peak memory, first launch: ${MEM_FIRST}; later: ${MEM_LATER}; largest window: ${LARGE_MEM}"

echo "== bot session headless ($([ $QUICK -eq 1 ] && echo 60 || echo 600) s of play)"
SESSION=$([ $QUICK -eq 1 ] && echo 60 || echo 600)
dir="$OUT/bot-data"; rm -rf "$dir"; mkdir -p "$dir"
/usr/bin/time -f "%e s wall, %M KB max RSS" -o "$OUT/bot.time" \
  "$GAME" --headless --fixed-dt 0.016667 --autoplay --offline --seed 1 --seconds "$SESSION" --data-dir "$dir" \
  --report "$OUT/bot.json" >"$OUT/bot.txt" 2>&1 || echo "the session exited with status $?"
cat "$OUT/bot.time"
BOT_PEAK=$(json "$OUT/bot.json" 'd.get("peakRssMB")')
BOT_ALLOCS=$(json "$OUT/bot.json" 'd.get("heapAllocsPerFrame", "not reported")')
BOT_RUNS=$(json "$OUT/bot.json" 'd.get("runs", "not reported")')
BOT_ALLOC_LEVEL=$(json "$OUT/bot.json" 'd.get("heapAllocsCounted", "operator new")')
BOT_ERRORS=$(json "$OUT/bot.json" 'd.get("errors")')
BOT_P50=$(json "$OUT/bot.json" 'd["frameMs"]["p50"]')
echo "peak ${BOT_PEAK} MB, ${BOT_ALLOCS} allocations per frame, ${BOT_RUNS} runs, ${BOT_ERRORS} errors"

echo "== whole frames of bot play as the game reports them: drawn headless, and in a window"
dir="$OUT/drawn-data"; rm -rf "$dir"; answered_save "$dir"
"$GAME" --headless --draw --fixed-dt 0.016667 --autoplay --offline --seed 1 --seconds 120 --data-dir "$dir" \
  --report "$OUT/drawn_headless.json" >"$OUT/drawn_headless.txt" 2>&1 || true
dir="$OUT/window-data"; rm -rf "$dir"; answered_save "$dir"
"$GAME" --fixed-dt 0.016667 --autoplay --offline --seed 1 --seconds 120 --data-dir "$dir" \
  --report "$OUT/drawn_window.json" >"$OUT/drawn_window.txt" 2>&1 || true
DRAWN_HEADLESS=$(frame_summary "$OUT/drawn_headless.json")
DRAWN_WINDOW=$(frame_summary "$OUT/drawn_window.json")
echo "headless drawn: $DRAWN_HEADLESS; window: $DRAWN_WINDOW"

echo "== idle main menu in a window, 20 s, next to supertux"
dir="$OUT/idle-data"; rm -rf "$dir"; answered_save "$dir"
"$GAME" --seconds 40 --offline --data-dir "$dir" --report "$OUT/idle.json" >"$OUT/idle.txt" 2>&1 &
pid=$!
sleep 10  # the loader (4.1 s) and the menu's entrance are over
IDLE_CPU="$(cpu_share "$pid" 20) of a core"
wait "$pid" 2>/dev/null || true  # its report says how many of the frames were drawn
IDLE_DRAWN=$(json "$OUT/idle.json" 'str(d.get("framesDrawn")) + " of " + str(d.get("frames")) + " frames drawn"' 2>/dev/null || echo "n/a")
IDLE_CPU="$IDLE_CPU, $IDLE_DRAWN"
echo "floefight: ${IDLE_CPU}"
PEER_CPU="not measured (apt-get install -y supertux)"
PEER_SDL_CPU="$PEER_CPU"
PEER=$(command -v supertux2 || ls /usr/games/supertux2 2>/dev/null || true)
# Its title screen, as it starts; once with its default renderer (OpenGL, here Mesa's software llvmpipe)
# and once with SDL's renderer like ours.
peer_idle() {
  local home="$OUT/supertux-home" pid share
  rm -rf "$home"; mkdir -p "$home"
  HOME="$home" XDG_DATA_HOME="$home" XDG_CONFIG_HOME="$home" "$PEER" "$@" >"$OUT/supertux.txt" 2>&1 &
  pid=$!
  sleep 10
  if kill -0 "$pid" 2>/dev/null; then
    share="$(cpu_share "$pid" 20) of a core"
  else
    share="did not start (see $OUT/supertux.txt)"
  fi
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  echo "$share"
}
if [ -n "$PEER" ]; then
  PEER_CPU=$(peer_idle)
  PEER_SDL_CPU=$(peer_idle --renderer sdl)
  echo "supertux: ${PEER_CPU} (default renderer), ${PEER_SDL_CPU} (--renderer sdl)"
fi

{
  echo "# Performance run $(date -u +%Y-%m-%dT%H:%MZ)"
  echo
  echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo), $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1); load average at the end $(cut -d' ' -f1-3 /proc/loadavg); version $VERSION, release build."
  echo
  echo "| Frame | Time | Allocations per frame | Renderer |"
  echo "|---|---|---|---|"
  cat "$OUT/frame_ladder.md"
  echo
  echo "| Drawn frame | live play p50 | live play p99 | bare replay p50 | bare replay p99 | live / replay (p50) | mallocs per frame |"
  echo "|---|---|---|---|---|---|---|"
  cat "$OUT/replay.md"
  echo
  echo "| Save step | Median | p99 | Slowest |"
  echo "|---|---|---|---|"
  cat "$OUT/save_game.md"
  echo
  echo "| Figure | Value |"
  echo "|---|---|"
  echo "| start to first presented frame, window of 540 x 960, first launch (median of 9; load average ${START_LOAD}) | ${FIRST_MS} ms |"
  echo "| the same, the OpenGL probe's finding remembered (median of 9) | ${LATER_MS} ms |"
  echo "| windowed peak memory, 540 x 960, 12 s (loader, main menu), first launch (median of 3) | ${MEM_FIRST} |"
  echo "| the same, later launches (median of 3) | ${MEM_LATER} |"
  echo "| first present in the largest window the display holds (${LARGE_SIZE:-?}; median of 3) | ${LARGE_MS} |"
  echo "| windowed peak memory there, 12 s (median of 3) | ${LARGE_MEM} |"
  echo "| bot session of ${SESSION} s headless: peak memory | ${BOT_PEAK} MB |"
  echo "| bot session: heap allocations per frame (report, counted at the ${BOT_ALLOC_LEVEL} level) | ${BOT_ALLOCS} |"
  echo "| bot session: runs, errors, frame p50 | ${BOT_RUNS}, ${BOT_ERRORS}, ${BOT_P50} ms |"
  echo "| 120 s of bot play drawn headless at the game's 540 x 960, whole frame (report) | ${DRAWN_HEADLESS} |"
  echo "| 120 s of bot play in the game's window (540 x 960, vsync on), whole frame (report) | ${DRAWN_WINDOW} |"
  echo "| idle main menu in a window, 20 s | ${IDLE_CPU} |"
  echo "| supertux title screen in a window, 20 s, its default renderer (same display) | ${PEER_CPU} |"
  echo "| supertux title screen, --renderer sdl | ${PEER_SDL_CPU} |"
} >"$REPORT_MD"
echo
cat "$REPORT_MD"
echo
echo "Written to $REPORT_MD"

if [ "$WEB" -eq 1 ]; then
  echo "== the browser build"
  PERF_OUT="${REPORT_MD%.md}-web.md" scripts/web_perf.sh
fi
