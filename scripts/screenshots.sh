#!/usr/bin/env bash
# Renews the README's pictures: the game takes them itself, headless, with the seeded bot, so they
# follow the art whenever it changes. Writes docs/images/{gate,menu,run,shop,game_over}.png at 270 x 480.
#
#   scripts/screenshots.sh [--game PATH]
#
# Default: the release build's game, built first when missing (as ./play builds it).
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/release/floefight
while [[ $# -gt 0 ]]; do
    case "$1" in
        --game) game="$2"; shift 2 ;;
        *) echo "screenshots.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done
if [[ ! -x "$game" ]]; then
    if [[ "$game" != build/release/floefight ]]; then
        echo "screenshots.sh: no game at '$game'" >&2
        exit 2
    fi
    cmake --preset release >/dev/null
    cmake --build --preset release --target floefight
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs/images

# name, the screen it shows (as the game's screen stack names it), seconds it must have stayed on top
# ("-": just settled), seed, whether the bot plays. Each session ends at that moment, wherever gameplay
# or the bot puts it; one that never comes within the limit fails the script. The run is taken ten
# seconds in, with penguins about. Offline, so the banner is the placeholder and no
# server is asked.
limit=900
shots=(
    "gate Privacy - 1 no"
    "menu MainMenu - 1 yes"
    "run Game 10 1 yes"
    "shop Shop - 1 yes"
    "game_over GameOver - 3 yes"
)
take() {
    local name=$1 screen=$2 settle=$3 seed=$4 bot=$5
    local args=(--headless --offline --seed "$seed" --fixed-dt 0.016667 --seconds "$limit"
        --screenshot-on "$screen" --data-dir "$work/$name" --screenshot "$work/$name.png")
    [[ $settle != - ]] && args+=(--screenshot-settle "$settle")
    [[ $bot == yes ]] && args+=(--autoplay)
    if ! "$game" "${args[@]}" >"$work/$name.log" 2>&1; then
        echo "screenshots.sh: the game failed taking '$name':" >&2
        cat "$work/$name.log" >&2
        return 1
    fi
    python3 scripts/png_shrink.py 2 "$work/$name.png" "docs/images/$name.png"
    echo "docs/images/$name.png"
}
pids=()
for shot in "${shots[@]}"; do
    # shellcheck disable=SC2086
    take $shot &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
