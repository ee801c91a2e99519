#!/usr/bin/env bash
# How well the bot plays: one headless bot session per seed from an empty data folder, then the mean
# score and the mean length (game seconds of play) per ended run over all sessions. Fails when the mean
# score is below the bar.
#
#   scripts/bot_scores.sh [--game PATH] [--seeds N] [--seconds S] [--min-mean M] [--jobs J]
#
# Defaults: the release build's game (built first when missing, as ./play builds it), 20 seeds (1..20),
# 300 s of game time each, a bar of 10 points per run.
set -euo pipefail
cd "$(dirname "$0")/.."

default_game=build/release/floefight
game=$default_game
seeds=20
seconds=300
min_mean=10
jobs=$(nproc 2>/dev/null || echo 2)
while [[ $# -gt 0 ]]; do
    case "$1" in
        --game) game="$2"; shift 2 ;;
        --seeds) seeds="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --min-mean) min_mean="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        *) echo "bot_scores.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done
if [[ ! -x "$game" && "$game" == "$default_game" ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target floefight
fi
if [[ ! -x "$game" ]]; then
    echo "bot_scores.sh: no game at '$game'" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_seed() {
    local seed=$1
    mkdir -p "$work/$seed"
    if ! "$game" --headless --autoplay --offline --seed "$seed" --fixed-dt 0.016667 --seconds "$seconds" \
        --data-dir "$work/$seed/data" --report "$work/$seed/report.json" >"$work/$seed/out.txt" 2>&1; then
        echo "seed $seed: the game failed" >&2
        cat "$work/$seed/out.txt" >&2
        return 1
    fi
}
export -f run_seed
export game seconds work
seq 1 "$seeds" | xargs -P "$jobs" -I{} bash -c 'run_seed {}'

python3 - "$work" "$seeds" "$min_mean" <<'EOF'
import json, sys
work, seeds, bar = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
scores, lengths = [], []
for seed in range(1, seeds + 1):
    report = json.load(open(f"{work}/{seed}/report.json"))
    if report["errors"]:
        sys.exit(f"seed {seed}: {report['errors']} error lines in the log")
    if len(report["runSeconds"]) != len(report["scores"]):
        sys.exit(f"seed {seed}: {len(report['scores'])} scores but {len(report['runSeconds'])} run lengths")
    print(f"seed {seed:2d}: runs {report['runs']}, scores {report['scores']}, "
          f"seconds {[round(s) for s in report['runSeconds']]}")
    scores += report["scores"]
    lengths += report["runSeconds"]
if not scores:
    sys.exit("no run ended")
mean = sum(scores) / len(scores)
print(f"{len(scores)} runs over {seeds} seeds: mean score {mean:.1f} per run, lowest {min(scores)}, "
      f"highest {max(scores)}")
print(f"mean run length {sum(lengths) / len(lengths):.1f} s of play, shortest {min(lengths):.1f} s, "
      f"longest {max(lengths):.1f} s")
if mean < bar:
    sys.exit(f"the mean score {mean:.1f} is below {bar:g}")
EOF
