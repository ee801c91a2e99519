#!/usr/bin/env python3
"""Rows of the drawn-frame table of scripts/perf.sh: live play (frame ladder) against the bare replay of
one recorded frame, per size and target. Argument: the perf output folder."""
import json
import os
import sys

out = sys.argv[1]
try:
    ladder = {b["name"].replace("BM_", "").split("/iterations")[0]: b
              for b in json.load(open(os.path.join(out, "frame_ladder.json")))["benchmarks"]}
except (OSError, ValueError, KeyError):
    ladder = {}
names = {("540x960", "headless"): "LivePlay/drawn_headless_540x960",
         ("540x960", "window"): "LivePlay/drawn_window_540x960",
         ("1080x1920", "headless"): "LivePlay/drawn_headless",
         ("1080x1920", "window"): "LivePlay/drawn_window"}
for (size, target), name in names.items():
    try:
        replay = json.loads(open(os.path.join(out, f"replay-{size}-{target}.json")).read())
    except (OSError, ValueError):
        print(f"| {size} {target} | not measured (see replay-{size}.err) | | | | | |")
        continue
    live = ladder.get(name, {})
    if "p50_us" not in live:
        print(f"| {size} {target} | not measured ({live.get('error_message', 'no live play')}) | | | | | |")
        continue
    lp50, lp99 = live["p50_us"], live["p99_us"]
    print(f"| {size} {target} | {lp50:.0f} µs | {lp99:.0f} µs ({lp99 / lp50:.2f}x p50) | {replay['p50_us']:.0f} µs | "
          f"{replay['p99_us']:.0f} µs | **{lp50 / replay['p50_us']:.2f}x** | {live.get('allocsPerFrame', 0):.2f} |")
