#!/usr/bin/env bash
# Whether two builds of the game play the same seeded sessions: each seed is played headless by the bot
# in both (fixed steps, offline, the null audio output), and what the game decided (frames, runs, scores,
# run lengths, coins, errors) is compared; timing, memory and allocation figures are left out, as they
# differ between builds by nature. Prints the seeds whose sessions differ and fails if any do.
#
#   scripts/builds_agree.sh [--a PATH] [--b PATH] [--seeds N] [--seconds S] [--jobs J] [--online]
#
# Defaults: build/debug/floefight against build/release/floefight, 8 seeds (1..8), 600 s each, 4 at once.
set -euo pipefail
cd "$(dirname "$0")/.."

a=build/debug/floefight
b=build/release/floefight
seeds=8
seconds=600
jobs=4
offline=--offline
while [[ $# -gt 0 ]]; do
    case "$1" in
        --a) a="$2"; shift 2 ;;
        --b) b="$2"; shift 2 ;;
        --seeds) seeds="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        --online) offline=""; shift ;;
        *) echo "builds_agree.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done
for game in "$a" "$b"; do
    [[ -x "$game" ]] || { echo "builds_agree.sh: no game at '$game'" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null
for seed in $(seq 1 "$seeds"); do
    for side in a b; do
        echo "$seed $side"
    done
done | xargs -P "$jobs" -n 2 sh -c '
    seed=$0 side=$1
    if [ "$side" = a ]; then game="'"$a"'"; else game="'"$b"'"; fi
    "$game" --headless --autoplay --seed "$seed" --fixed-dt 0.0166667 --seconds '"$seconds"' '"$offline"' \
        --data-dir "'"$work"'/$seed-$side" --report "'"$work"'/$seed-$side.json" 2>/dev/null ||
        echo "builds_agree.sh: seed $seed failed in $game" >&2
'
python3 - "$work" "$seeds" "$a" "$b" <<'EOF'
import json, sys
work, seeds, a, b = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
keys = ["frames", "gameSeconds", "runs", "scores", "runSeconds", "coins", "errors"]
differ = 0
for seed in range(1, seeds + 1):
    try:
        ra, rb = (json.load(open(f"{work}/{seed}-{s}.json")) for s in "ab")
    except OSError as e:
        print(f"seed {seed}: no report ({e})")
        differ += 1
        continue
    diffs = [k for k in keys if ra.get(k) != rb.get(k)]
    if diffs:
        differ += 1
        print(f"seed {seed} differs in {', '.join(diffs)}:")
        for k in diffs:
            print(f"  {k}: {ra.get(k)} ({a}) vs {rb.get(k)} ({b})")
print(f"{seeds - differ} of {seeds} seeds agree")
sys.exit(1 if differ else 0)
EOF
