#!/usr/bin/env bash
# Renews tools/art_bake/drawn_sizes.json: the raster sizes the game makes of each SVG file, recorded in
# seeded bot sessions played headless at 540x960 and 1080x1920 (gate, menus, tutorial, runs, options,
# credits, shop). The build bakes the art for the browser from that file, so run this after a change to
# the art's sizes or the screens' layout, and commit the result. Takes several minutes.
#
#   scripts/record-art-sizes.sh                    the default sessions (2 seeds x 300 s per size)
#   scripts/record-art-sizes.sh --seconds 120      extra options go to floe_art_sizes
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET=${PRESET:-release}
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" -j 4 --target floe_art_sizes
"build/$PRESET/tools/art_sizes/floe_art_sizes" tools/art_bake/drawn_sizes.json "$@"
