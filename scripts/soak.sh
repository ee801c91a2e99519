#!/usr/bin/env bash
# The bot plays seeded sessions back to back, headless at a fixed step, on one data folder (so progress
# carries over as it does for a player). After every session: exit status 0, no error line in its output
# and none counted in its report, runs were played, GameData.dat passes its own digest check, memory was
# flat after warm-up, and pool sizes (when the report lists them) did not grow from session to session.
#
#   scripts/soak.sh                         10 sessions of 10 minutes of game time, debug build
#   scripts/soak.sh --runs 3 --seconds 120  shorter
#   scripts/soak.sh --preset asan           under AddressSanitizer and UBSan (builds build/asan)
#   scripts/soak.sh --exe PATH              a game executable already built (what ./test uses)
#   scripts/soak.sh --first-seed N          seeds N+1, N+2, ... (default 1000), so soaks side by side differ
# Exits 77 (skipped) when the game in this build has no bot yet (its report counts no runs).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

RUNS=10
SECONDS_EACH=600
PRESET=debug
EXE=""
WORK=""
FIRST_SEED=1000
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS="$2"; shift 2;;
    --seconds) SECONDS_EACH="$2"; shift 2;;
    --preset) PRESET="$2"; shift 2;;
    --exe) EXE="$2"; shift 2;;
    --work) WORK="$2"; shift 2;;
    --first-seed) FIRST_SEED="$2"; shift 2;;
    -h|--help) sed -n '2,12p' "$0"; exit 0;;
    *) echo "soak.sh: unknown option $1" >&2; exit 2;;
  esac
done
case "$RUNS$SECONDS_EACH$FIRST_SEED" in *[!0-9]*) echo "soak.sh: --runs, --seconds and --first-seed take whole numbers" >&2; exit 2;; esac

if [ -z "$EXE" ]; then
  cmake --preset "$PRESET" >/dev/null
  cmake --build --preset "$PRESET" --target floefight >/dev/null
  EXE="$ROOT/build/$PRESET/floefight"
fi
[ -x "$EXE" ] || { echo "soak.sh: no game executable at $EXE" >&2; exit 2; }
WORK="${WORK:-$(mktemp -d /tmp/floe-soak-XXXXXX)}"
mkdir -p "$WORK/data"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failures=0
fail() { echo "  FAIL: $*"; failures=$((failures + 1)); }

# The save passes the check the game makes at load: SHA-256 of the text up to the last "HashOfContents".
save_is_valid() {
  local file="$1" at stored actual
  [ -s "$file" ] || return 1
  at=$(grep -b -o 'HashOfContents' "$file" | tail -1 | cut -d: -f1)
  [ -n "$at" ] || return 1
  stored=$(sed -n 's/.*"HashOfContents": *"\([0-9a-f]*\)".*/\1/p' "$file" | tail -1)
  actual=$(head -c $((at + 14)) "$file" | sha256sum | cut -d' ' -f1)
  [ "$stored" = "$actual" ] && [ "$(tail -c 2 "$file" | tr -d '\n')" = "}" ]
}

# A number from the flat report: key "name": value.
report_value() { sed -n "s/^ *\"$2\": *\([-0-9.]*\),\{0,1\}$/\1/p" "$1" | head -1; }

previous_pools=""
total_runs=0
for i in $(seq 1 "$RUNS"); do
  seed=$((FIRST_SEED + i))
  report="$WORK/report-$i.json"
  log="$WORK/output-$i.txt"
  rss="$WORK/rss-$i.txt"
  : >"$rss"
  "$EXE" --headless --fixed-dt 0.016667 --autoplay --offline --seed "$seed" --seconds "$SECONDS_EACH" \
    --data-dir "$WORK/data" --report "$report" >"$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null >>"$rss" || true
    sleep 0.1
  done
  status=0
  wait "$pid" || status=$?
  echo "session $i (seed $seed, ${SECONDS_EACH}s): exit $status"
  [ "$status" -eq 0 ] || fail "exit status $status (see $log)"
  if [ ! -f "$report" ]; then
    fail "no report"
    continue
  fi
  runs=$(report_value "$report" runs)
  if [ -z "$runs" ]; then
    echo "soak.sh: this build's report counts no runs: the bot has not landed yet; skipped"
    exit 77
  fi
  errors=$(report_value "$report" errors)
  peak=$(report_value "$report" peakRssMB)
  echo "  runs $runs, errors $errors, peak ${peak} MB"
  [ "$runs" -gt 0 ] || fail "the bot ended no run"
  total_runs=$((total_runs + runs))
  [ "${errors:-1}" -eq 0 ] || fail "$errors error lines counted"
  if grep -n -i -E "error|exception|assert|sanitizer|leak" "$log" | grep -v -E "^[0-9]+:(ALSA lib|AL lib)" | head -5 | grep -q .; then
    fail "error lines in the output:"
    grep -n -i -E "error|exception|assert|sanitizer|leak" "$log" | grep -v -E "^[0-9]+:(ALSA lib|AL lib)" | head -5 | sed 's/^/    /'
  fi
  save_is_valid "$WORK/data/GameData.dat" || fail "GameData.dat does not pass its own check"
  # Flat memory: after the first 30 % of the samples, resident memory grows by at most 4 MB or 5 %.
  verdict=$(awk '{v[NR]=$1} END {
      if (NR < 10) { print "ok (too short to judge: " NR " samples)"; exit }
      w = int(NR * 0.3); base = v[w]; top = base
      for (i = w; i <= NR; i++) if (v[i] > top) top = v[i]
      slack = base * 0.05; if (slack < 4096) slack = 4096
      printf "%s (%.1f MB after warm-up, %.1f MB at most)\n", (top - base <= slack ? "ok" : "GREW"), base/1024, top/1024
    }' "$rss")
  echo "  memory: $verdict"
  case "$verdict" in GREW*) fail "memory grew after warm-up";; esac
  pools=$(sed -n '/"pools"/,/}/p' "$report" | grep -o '"[A-Za-z]*": *[0-9]*' || true)
  if [ -n "$pools" ]; then
    if [ -n "$previous_pools" ]; then
      while read -r line; do
        name=${line%%:*}; size=${line##*: }
        before=$(echo "$previous_pools" | grep "^$name:" | sed 's/.*: *//' || true)
        if [ -n "$before" ] && [ "$size" -gt $((before + before / 4 + 2)) ]; then
          fail "pool $name grew from $before to $size"
        fi
      done <<<"$pools"
    fi
    previous_pools="$pools"
  fi
done

echo
echo "soak: $total_runs runs played in $RUNS sessions"
if [ "$failures" -eq 0 ]; then
  echo "soak: $RUNS passed, 0 failed"
  rm -rf "$WORK"
  exit 0
fi
echo "soak: $failures failed checks (kept: $WORK)"
exit 1
