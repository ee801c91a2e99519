#pragma once
// The player's controls, kept in Controls.json in the data folder beside the save (whose format is
// fixed, so they live apart):
//
//   { "SteerUp": { "key": "W", "altKey": "Up", "padButton": "dpup" }, ..., "Pause": { ... } }
//
// Keys carry SDL's scancode names, pad buttons SDL's game controller button names; "" is an empty slot.
// Reading never fails: a missing or damaged file, or an action whose entry is wrong (an unknown name, the
// wrong type, a key kept for the game, a key or button another action already holds) gives that action
// its default, with one log line saying what was wrong. Writing goes through a temporary file renamed
// over the old one, so a full or read-only disk leaves the old file whole; the failure is logged and the
// game plays on with the controls in memory.

#include <string>
#include <string_view>
#include <vector>

#include "game/play/input/ControlBindings.h"

namespace floe {

class ControlsFile {
  public:
    static constexpr std::string_view kFileName = "Controls.json";
    // Larger than any controls file: a bigger one is not read at all.
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    // Controls.json in the data folder; empty when the game has no data folder.
    static std::string PathInDataFolder();

    // The controls in `text`; every problem found is one line in `problems`.
    static ControlBindings Parse(std::string_view text, std::vector<std::string>* problems);
    static std::string Serialise(const ControlBindings& bindings);

    // Reads the file at `path`, logging each problem (a missing file is one plain line).
    static ControlBindings Load(const std::string& path);
    // False, logged, when the file could not be written; the old file is then left as it was.
    static bool Save(const std::string& path, const ControlBindings& bindings);
};

}  // namespace floe
