// max_len: 8192
// Any bytes as GameData.dat, loaded the way the game does at launch (a new SaveGameController on a
// folder holding the file), then a save. The player's file is never destroyed by mistake:
// - a file that loads with the wrong digest is Hacked and stays byte for byte as it was, even after a save;
// - a file that loads with the right digest is used, and the next save writes a file that passes its own
//   check and holds the same record;
// - a file that does not load is kept beside the fresh one as GameData.dat.damaged, unchanged.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "fuzz/FuzzSupport.h"
#include "game/play/game_flow/SaveGameController.h"

using floe::SaveGameController;
using floe::fuzz::FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = FuzzSupport::Engine();
    const std::string folder = FuzzSupport::DataFolder();
    engine::Application::SetPersistentDataPath(folder);
    const std::string path = folder + "/GameData.dat";
    std::error_code ec;
    std::filesystem::remove(path + ".damaged", ec);

    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzSupport::WriteFile(path, input);
    const bool parses = floe::SaveGameData::FromJson(input, nullptr).has_value();

    engine::SceneObject* object = engine::SceneObject::Create("Save");
    auto* save = object->AddComponent<SaveGameController>();
    FuzzSupport::Check(SaveGameController::Instance() == save, "the controller did not take its slot");

    if (!parses) {
        FuzzSupport::Check(!save->Hacked(), "a fresh save after a damaged file is marked Hacked", input);
        FuzzSupport::Check(FuzzSupport::ReadFile(path + ".damaged") == input,
                           "the damaged file was not kept as it was", input);
    }
    const std::string before = FuzzSupport::ReadFile(path);
    save->SaveGameData().Coin += 1;
    const bool saved = save->SaveGame();
    const std::string after = FuzzSupport::ReadFile(path);
    if (save->Hacked()) {
        FuzzSupport::Check(parses, "a file that does not parse was used", input);
        FuzzSupport::Check(!saved && before == input && after == input, "a Hacked file was written", input);
    } else {
        FuzzSupport::Check(saved, "a save into a good folder failed", input);
        auto written = floe::SaveGameData::FromJson(after, nullptr);
        FuzzSupport::Check(written.has_value(), "the saved file does not parse", input);
        FuzzSupport::Check(SaveGameController::ContentDigest(after) == written->HashOfContents,
                           "the saved file fails its own digest", input);
        FuzzSupport::Check(written->ToJson() == save->SaveGameData().ToJson(),
                           "the saved file holds another record than the one in use", input);
    }

    engine::SceneObject::Destroy(object);
    engine.FlushDestroyed();
    FuzzSupport::Check(SaveGameController::Instance() == nullptr, "the controller slot was not cleared");
    return 0;
}
