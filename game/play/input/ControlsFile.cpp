/*
 * Reads and writes the control bindings as JSON, one entry per action with two key names and a pad
 * button name. Load fetches the text and falls back to the defaults when there is none to read;
 * Parse turns it into a table, with ReadEntry checking each entry by itself and Clash checking it
 * against the actions already settled. Actions are settled in the order of kActions, so an earlier
 * one keeps an input that a later one also asks for. Serialise writes the names that Parse looks
 * for, and Save puts them on disk.
 */
#include "game/play/input/ControlsFile.h"

#include <SDL_keyboard.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "game/kit/diagnostics/Debug.h"

namespace floe {

namespace {

using Action = ControlBindings::Action;
using Binding = ControlBindings::Binding;

// Indexed by key slot. ReadEntry and Serialise share these names, so after a change here entries
// in files saved earlier would be refused.
constexpr const char* kKeyFields[ControlBindings::kKeySlots] = {"key", "altKey"};
constexpr const char* kPadField = "padButton";

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// The binding an entry of the file gives, or nullopt with the reason in `why`.
std::optional<Binding> ReadEntry(Action action, const nlohmann::json& entry, std::string* why) {
    // An entry is taken whole or not at all: a bad altKey also drops a good key and pad button,
    // and Parse then turns to the action's default.
    if (!entry.is_object()) {
        *why = "is not an object";
        return std::nullopt;
    }
    Binding binding;
    for (int slot = 0; slot < ControlBindings::kKeySlots; ++slot) {
        const char* field = kKeyFields[slot];
        auto it = entry.find(field);
        if (it == entry.end() || !it->is_string()) {
            *why = Quoted(field) + " is not a key name";
            return std::nullopt;
        }
        const std::string name = it->get<std::string>();
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
        // An empty name means an empty slot; it is told apart here because SDL answers UNKNOWN for
        // a misspelt name too.
        if (!name.empty()) {
            key = SDL_GetScancodeFromName(name.c_str());
            if (key == SDL_SCANCODE_UNKNOWN) {
                *why = Quoted(field) + " names no key (" + Quoted(name) + ")";
                return std::nullopt;
            }
        }
        std::string reason;
        if (!ControlBindings::KeyBindable(action, key, &reason)) {
            *why = Quoted(field) + ": " + reason;
            return std::nullopt;
        }
        binding.keys[static_cast<size_t>(slot)] = key;
    }
    // Two empty slots are equal as well but are allowed, hence the first test.
    if (binding.keys[0] != SDL_SCANCODE_UNKNOWN && binding.keys[0] == binding.keys[1]) {
        *why = "has the same key twice";
        return std::nullopt;
    }
    auto it = entry.find(kPadField);
    if (it == entry.end() || !it->is_string()) {
        *why = Quoted(kPadField) + " is not a pad button name";
        return std::nullopt;
    }
    const std::string name = it->get<std::string>();
    if (!name.empty()) {
        binding.padButton = SDL_GameControllerGetButtonFromString(name.c_str());
        if (binding.padButton == SDL_CONTROLLER_BUTTON_INVALID) {
            *why = Quoted(kPadField) + " names no pad button (" + Quoted(name) + ")";
            return std::nullopt;
        }
    }
    std::string reason;
    if (!ControlBindings::ButtonBindable(binding.padButton, &reason)) {
        *why = Quoted(kPadField) + ": " + reason;
        return std::nullopt;
    }
    return binding;
}

// What of `binding` the actions before `upTo` in `bindings` already hold, as the player reads it; empty
// when nothing.
std::string Clash(const ControlBindings& bindings, Action upTo, const Binding& binding) {
    // Only earlier actions are compared, since the later ones in the table still hold the defaults
    // from its constructor. So a file may swap W and S: SteerUp takes S while SteerDown still
    // holds it by default, then SteerDown takes W.
    for (Action earlier : ControlBindings::kActions) {
        if (earlier == upTo) break;
        const Binding& held = bindings.Of(earlier);
        for (SDL_Scancode key : binding.keys)
            for (SDL_Scancode other : held.keys)
                if (key != SDL_SCANCODE_UNKNOWN && key == other)
                    return ControlBindings::KeyLabel(key) + " is already " +
                           std::string(ControlBindings::ActionName(earlier));
        if (binding.padButton != SDL_CONTROLLER_BUTTON_INVALID && binding.padButton == held.padButton)
            return "pad " + ControlBindings::ButtonLabel(binding.padButton) + " is already " +
                   std::string(ControlBindings::ActionName(earlier));
    }
    return {};
}

// Empties the slots of `binding` that the actions before `upTo` hold.
Binding WithoutClashes(const ControlBindings& bindings, Action upTo, Binding binding) {
    for (Action earlier : ControlBindings::kActions) {
        if (earlier == upTo) break;
        const Binding& held = bindings.Of(earlier);
        // Two empty slots match here as well, but that only writes UNKNOWN over UNKNOWN.
        for (SDL_Scancode& key : binding.keys)
            for (SDL_Scancode other : held.keys)
                if (key == other) key = SDL_SCANCODE_UNKNOWN;
        if (binding.padButton == held.padButton) binding.padButton = SDL_CONTROLLER_BUTTON_INVALID;
    }
    return binding;
}

}  // namespace

// Empty when there is no data folder; given that path, Load returns the defaults and Save returns
// false.
std::string ControlsFile::PathInDataFolder() {
    const std::string& folder = engine::Application::persistentDataPath();
    if (folder.empty()) return {};
    return folder + "/" + std::string(kFileName);
}

// Gives a table with a binding set for each action even when the text is broken; `problems` may be
// null.
ControlBindings ControlsFile::Parse(std::string_view text, std::vector<std::string>* problems) {
    ControlBindings bindings;
    auto problem = [problems](std::string line) {
        if (problems) problems->push_back(std::move(line));
    };
    // The false turns exceptions off: broken text comes back as a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problem("not a JSON object; every action has its default");
        return bindings;
    }
    // The loop below looks entries up by id and would pass over a misspelt one in silence, so
    // unknown names are reported here.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!ControlBindings::ActionFromId(it.key()))
            problem("no action is called " + Quoted(it.key()) + "; the entry is left out");
    for (Action action : ControlBindings::kActions) {
        const std::string id(ControlBindings::ActionId(action));
        const Binding fallback = ControlBindings::DefaultBinding(action);
        std::optional<Binding> read;
        std::string why;
        auto entry = json.find(id);
        if (entry == json.end())
            why = "is missing";
        else
            read = ReadEntry(action, *entry, &why);
        if (read) {
            const std::string clash = Clash(bindings, action, *read);
            if (clash.empty()) {
                bindings.Set(action, *read);
                continue;
            }
            why = clash;
        }
        // Its default may be taken too when the file gave it to another action: those slots stay empty.
        const std::string defaultClash = Clash(bindings, action, fallback);
        if (defaultClash.empty()) {
            problem(id + " " + why + "; it has its default");
            bindings.Set(action, fallback);
        } else {
            // Say the file gives Space to SteerUp and has no Throw entry: Clash finds Space in
            // Throw's default, and Throw is left with pad A alone. The message names the first
            // clash, but WithoutClashes empties every clashing slot.
            problem(id + " " + why + "; it has its default, but " + defaultClash + ", so that stays unbound");
            bindings.Set(action, WithoutClashes(bindings, action, fallback));
        }
    }
    return bindings;
}

std::string ControlsFile::Serialise(const ControlBindings& bindings) {
    // The ordered kind keeps the order of insertion, so the file lists the actions as kActions
    // does; plain nlohmann::json would sort them by name.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (Action action : ControlBindings::kActions) {
        const Binding& b = bindings.Of(action);
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        for (int slot = 0; slot < ControlBindings::kKeySlots; ++slot) {
            const SDL_Scancode key = b.keys[static_cast<size_t>(slot)];
            entry[kKeyFields[slot]] = key == SDL_SCANCODE_UNKNOWN ? "" : SDL_GetScancodeName(key);
        }
        const char* button = b.padButton == SDL_CONTROLLER_BUTTON_INVALID
                                 ? nullptr
                                 : SDL_GameControllerGetStringForButton(b.padButton);
        // No button, or one SDL has no name for, is written as empty text, which ReadEntry takes
        // as unbound.
        entry[kPadField] = button ? button : "";
        json[std::string(ControlBindings::ActionId(action))] = std::move(entry);
    }
    return json.dump(2) + "\n";
}

// An empty path, a missing file and an unreadable one all give the defaults, the last with a
// warning.
ControlBindings ControlsFile::Load(const std::string& path) {
    if (path.empty()) return ControlBindings::Defaults();
    engine::FileIO::RemoveLeftoverTemporaries(path);
    const engine::FileKind kind = engine::FileIO::KindAt(path);
    if (kind == engine::FileKind::None) {
        Debug::Log("Controls - no Controls.json yet; the default controls");
        return ControlBindings::Defaults();
    }
    std::string error;
    bool tooLarge = false;
    std::optional<std::string> text;
    if (kind == engine::FileKind::Regular)
        text = engine::FileIO::ReadText(path, &error, kMaxFileBytes, &tooLarge);
    else
        error = "it is " + std::string(engine::FileIO::KindName(kind)) + ", not a regular file";
    if (!text) {
        if (tooLarge) error = "it is larger than any controls file";
        Debug::LogWarning("Controls - Controls.json cannot be read (" + error + "); the default controls");
        return ControlBindings::Defaults();
    }
    std::vector<std::string> problems;
    ControlBindings bindings = Parse(*text, &problems);
    for (const std::string& p : problems)
        Debug::LogWarning("Controls - Controls.json: " + p);
    return bindings;
}

// An empty path fails without a log line, a failed write with an error. The bindings in memory
// stay as they are either way.
bool ControlsFile::Save(const std::string& path, const ControlBindings& bindings) {
    if (path.empty()) return false;
    engine::FileResult written = engine::FileIO::WriteTextAtomically(path, Serialise(bindings));
    if (!written.ok)
        Debug::LogError("Controls - Controls.json not saved (" + written.error +
                        "); the controls hold until the game closes");
    return written.ok;
}

}  // namespace floe
