// floe_soundgen: renders one sound definition (assets/audio/**/*.json) to a sound file.
//
//   floe_soundgen DEFINITION.json OUTPUT.ogg      the build's use: OGG Vorbis for the game
//   floe_soundgen DEFINITION.json OUTPUT.wav      for listening while editing a definition
//
// A mistake in the definition is reported with the file and key and the exit status is 1.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/soundgen/DefinitionError.h"
#include "tools/soundgen/EffectRenderer.h"
#include "tools/soundgen/MusicRenderer.h"
#include "tools/soundgen/SoundFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: floe_soundgen DEFINITION.json OUTPUT.ogg|OUTPUT.wav\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    const std::string where = std::filesystem::path(input).filename().string();
    try {
        std::ifstream in(input);
        if (!in) throw soundgen::DefinitionError(where + ": cannot be read");
        nlohmann::json definition;
        try {
            definition = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
        } catch (const nlohmann::json::parse_error& e) {
            throw soundgen::DefinitionError(where + ": not valid JSON (" + e.what() + ")");
        }
        if (!definition.is_object()) throw soundgen::DefinitionError(where + ": expected an object");
        const std::string kind = definition.value("kind", "");
        soundgen::StereoBuffer sound;
        bool stereo = true;
        double quality = 0.5;
        if (kind == "effect") {
            soundgen::EffectRenderer effect(definition, where);
            sound = effect.Render();
            stereo = effect.stereo();
            quality = effect.quality();
        } else if (kind == "music") {
            soundgen::MusicRenderer music(definition, where);
            sound = music.Render();
            quality = music.quality();
        } else {
            throw soundgen::DefinitionError(where + ".kind: expected \"effect\" or \"music\"");
        }
        std::string error;
        if (!soundgen::WriteSound(output, sound, stereo, quality, error)) {
            std::fprintf(stderr, "floe_soundgen: %s\n", error.c_str());
            return 1;
        }
    } catch (const soundgen::DefinitionError& e) {
        std::fprintf(stderr, "floe_soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
