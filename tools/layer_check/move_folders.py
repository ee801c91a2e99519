#!/usr/bin/env python3
"""The folder move into the layered layout of layers.json.

  move_folders.py ROOT                  prints every old -> new path (tab-separated), changes nothing
  move_folders.py ROOT --apply          moves the files and rewrites every #include "old" to "new"
  move_folders.py ROOT --apply --git    the same with git mv, so history follows the files
  --only PREFIX (repeatable)            only the moves whose old path starts with PREFIX (a step at a time)

CMake globs, test folder CMakeLists and scripts are not rewritten here; the move's commit does those by hand."""
import os, re, subprocess, sys
if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
    sys.exit(__doc__)
ROOT = sys.argv[1]
APPLY = "--apply" in sys.argv
ONLY = [sys.argv[i + 1] for i, a in enumerate(sys.argv[:-1]) if a == "--only"]
GIT = "--git" in sys.argv
FOLDERS = [  # (old prefix, new prefix); first match wins, so exceptions come first
    ("diagnostics/DebugOverlayBuilder.", "scenes/DebugOverlayBuilder."),
    ("ads/AdvertisingBuilder.", "scenes/AdvertisingBuilder."),
    ("game_flow/AutoplayBot.", "app/bot/AutoplayBot."),
    ("game_flow/GameEnums.", "game/kit/types/GameEnums."),
    ("engine/platform/AdsSdk", "engine/ads/AdsSdk"),
    ("engine/platform/DesktopAds", "engine/ads/DesktopAds"),
    ("engine/platform/WebView", "engine/web/WebView"),
    ("util/", "game/kit/util/"),
    ("diagnostics/", "game/kit/diagnostics/"),
    ("animation/", "game/kit/animation/"),
    ("game_flow/", "game/play/game_flow/"),
    ("audio/", "game/play/audio/"),
    ("input/", "game/play/input/"),
    ("gameplay/", "game/play/gameplay/"),
    ("ads/", "game/presentation/ads/"),
    ("ui/", "game/presentation/ui/"),
    ("project_docs/", "tools/credits_readme/"),
    ("tests/ui_engine/UiFixture.h", "tests/support/UiFixture.h"),
    ("tests/ui_engine/UiRenderFixture.h", "tests/support/UiRenderFixture.h"),
    ("tests/platform/LoopbackServer.h", "tests/support/LoopbackServer.h"),
    ("tests/platform_ads/PlatformAdsFixture.h", "tests/support/PlatformAdsFixture.h"),
    ("tests/audio_engine/AudioTestSupport.h", "tests/support/AudioTestSupport.h"),
    ("tests/platform/FeedServerTest.cpp", "tests/tools/feed_server/FeedServerTest.cpp"),
    ("tests/audio_engine/SoundGenTest.cpp", "tests/tools/soundgen/SoundGenTest.cpp"),
    ("tests/audio_engine/SoundBankTest.cpp", "tests/tools/soundgen/SoundBankTest.cpp"),
    ("tests/core/", "tests/engine/core/"),
    ("tests/tween/", "tests/engine/tween/"),
    ("tests/physics/", "tests/engine/physics/"),
    ("tests/render/", "tests/engine/render/"),
    ("tests/audio_engine/", "tests/engine/audio/"),
    ("tests/ui_engine/", "tests/engine/ui/"),
    ("tests/platform_input/", "tests/engine/platform/"),
    ("tests/platform_ads/", "tests/engine/ads/"),
    ("tests/platform/", "tests/engine/platform/"),
    ("tests/util/", "tests/game/kit/util/"),
    ("tests/diagnostics/", "tests/game/kit/diagnostics/"),
    ("tests/animation/", "tests/game/kit/animation/"),
    ("tests/game_flow/", "tests/game/play/game_flow/"),
    ("tests/audio/", "tests/game/play/audio/"),
    ("tests/input/", "tests/game/play/input/"),
    ("tests/gameplay/", "tests/game/play/gameplay/"),
    ("tests/ads/", "tests/game/presentation/ads/"),
    ("tests/ui_gate/", "tests/game/presentation/ui_gate/"),
    ("tests/ui/", "tests/game/presentation/ui/"),
    ("tests/project_docs/", "tests/tools/credits_readme/"),
]
files = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True, check=True).stdout.split()
moves = {}
for f in files:
    for old, new in FOLDERS:
        if f.startswith(old):
            if not ONLY or any(f.startswith(p) for p in ONLY):
                moves[f] = new + f[len(old):]
            break
for old, new in sorted(moves.items()):
    print(f"{old}\t{new}")
if not APPLY:
    sys.exit(0)
for old, new in moves.items():
    os.makedirs(os.path.join(ROOT, os.path.dirname(new)), exist_ok=True)
    if GIT:
        subprocess.run(["git", "mv", old, new], cwd=ROOT, check=True)
    else:
        os.rename(os.path.join(ROOT, old), os.path.join(ROOT, new))
inc = re.compile(r'(#\s*include\s*")([^"]+)(")')
for f in [moves.get(f, f) for f in files]:
    if not f.endswith((".h", ".cpp", ".c", ".in")):
        continue
    p = os.path.join(ROOT, f)
    text = open(p, encoding="utf-8").read()
    new = inc.sub(lambda m: m.group(1) + moves.get(m.group(2), m.group(2)) + m.group(3), text)
    if new != text:
        open(p, "w", encoding="utf-8").write(new)
