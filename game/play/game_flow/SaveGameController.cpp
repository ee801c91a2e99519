#include "game/play/game_flow/SaveGameController.h"

#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Sha256.h"
#include "game/kit/diagnostics/Debug.h"

namespace floe {

namespace {
constexpr std::string_view kHashKey = "HashOfContents";
}

void SaveGameController::Awake() {
    if (!ClaimInstance()) return;
    LoadGame();
}

void SaveGameController::Update() {
    LogBackgroundFailure();
}

void SaveGameController::OnDestroy() {
    // The last pickup's progress reaches the disk before the game goes.
    WaitForBackgroundSave();
}

std::string SaveGameController::SavePath() {
    return engine::Application::persistentDataPath() + "/GameData.dat";
}

std::string_view SaveGameController::DigestedPart(std::string_view text) {
    size_t at = text.rfind(kHashKey);
    return (at == std::string_view::npos || at == 0) ? text : text.substr(0, at + kHashKey.size());
}

std::string SaveGameController::ContentDigest(std::string_view text) {
    return engine::Sha256::HexDigest(DigestedPart(text));
}

const std::string& SaveGameController::CachedSavePath() {
    const std::string& folder = engine::Application::persistentDataPath();
    if (_savePath.empty() || folder != _savePathFolder) {
        _savePathFolder = folder;
        _savePath = SavePath();
    }
    return _savePath;
}

std::string SaveGameController::DamagedPath(const std::string& path, int index) {
    return index == 0 ? path + ".damaged" : path + ".damaged." + std::to_string(index);
}

engine::FileResult SaveGameController::MoveAsideDamaged(const std::string& path) {
    // Never over an older damaged save: that one may hold the progress someone means to recover.
    for (int index = 0; index < kKeptDamagedSaves; ++index) {
        bool taken = false;
        const std::string aside = DamagedPath(path, index);
        engine::FileResult moved = engine::FileIO::RenameWithoutReplacing(path, aside, &taken);
        if (moved.ok) {
            Debug::LogWarning("SaveGameController - the damaged GameData.dat is kept as " + aside);
            return moved;
        }
        if (!taken) return moved;
    }
    return {false, "there are already " + std::to_string(kKeptDamagedSaves) +
                       " damaged saves beside it (GameData.dat.damaged ... .damaged." +
                       std::to_string(kKeptDamagedSaves - 1) + "); remove those to save again"};
}

void SaveGameController::LoadGame() {
    WaitForBackgroundSave();
    const std::string path = SavePath();
    // Temporary files of a save cut short by a crash or a power cut.
    if (_eraseDepth == 0) engine::FileIO::RemoveLeftoverTemporaries(path);
    const engine::FileKind kind = engine::FileIO::KindAt(path);
    if (kind == engine::FileKind::None) {
        EraseGame();
        return;
    }
    _saveGameData = floe::SaveGameData();
    std::string error;
    bool tooLarge = false;
    std::optional<std::string> text;
    if (kind == engine::FileKind::Regular)
        text = engine::FileIO::ReadText(path, &error, floe::SaveGameData::kMaxFileBytes, &tooLarge);
    else
        error = path + " is " + std::string(engine::FileIO::KindName(kind)) + ", not a regular file";
    if (!text && !tooLarge) {
        // The progress may be there all the same (too many open files, a failing disk, a link the game
        // does not write through): never write over it. This session plays from a fresh record in memory.
        _fileKept = true;
        Debug::LogError("SaveGameController - " + error +
                        "; GameData.dat is kept as it is and this session's progress is not saved");
        return;
    }
    std::optional<floe::SaveGameData> loaded;
    std::vector<std::string> mends;
    if (text) loaded = floe::SaveGameData::FromJson(*text, &mends);
    if (!loaded) {
        if (text || tooLarge) error = "GameData.dat is not a saved game";
        if (tooLarge) error += " (larger than any save)";
        Debug::LogError("SaveGameController - " + error + "; starting from a fresh save");
        if (_eraseDepth > 0) return;  // the fresh file we just wrote cannot be read back: keep it in memory
        // Keep the damaged file beside the new one so the progress in it can still be recovered by hand.
        engine::FileResult moved = MoveAsideDamaged(path);
        if (!moved.ok) {
            _fileKept = true;
            Debug::LogError("SaveGameController - " + moved.error +
                            "; GameData.dat is kept as it is and this session's progress is not saved");
            return;
        }
        EraseGame();
        return;
    }
    for (const std::string& m : mends)
        Debug::LogWarning("SaveGameController - GameData.dat: " + m);
    _saveGameData = std::move(*loaded);
    if (ContentDigest(*text) != _saveGameData.HashOfContents) _hacked = true;
    if (_saveGameData.Version != engine::Application::version()) {
        _saveGameData.AgeRangeType = floe::AgeRangeType::None;
        _saveGameData.CCPAComplianceEnabled = false;
        _saveGameData.UIRateGameEnabled = true;
    }
}

bool SaveGameController::PrepareSaveText() {
    if (_hacked || _fileKept) return false;
    // A data folder removed while the game runs (a clean-up tool, the player) is made again, so the
    // progress held in memory reaches the disk instead of being lost at exit.
    const std::string& folder = engine::Application::persistentDataPath();
    if (!engine::FileIO::AnythingAt(folder) && engine::FileIO::CreateDirectories(folder))
        Debug::LogWarning("SaveGameController - the data folder " + folder + " was gone; made it again");
    _saveGameData.Version = engine::Application::version();
    _saveGameData.WriteJson(_saveText);
    const std::array<char, 64> digest = engine::Sha256::HexDigestChars(DigestedPart(_saveText));
    _saveGameData.HashOfContents.assign(digest.data(), digest.size());
    _saveGameData.WriteJson(_saveText);
    return true;
}

bool SaveGameController::SaveGame() {
    if (!PrepareSaveText()) return false;
    // An older record still on its way must not land after this one.
    WaitForBackgroundSave();
    engine::FileResult written = engine::FileIO::WriteTextAtomically(CachedSavePath(), _saveText);
    if (!written.ok) {
        Debug::LogError("SaveGameController - progress not saved: " + written.error);
        return false;
    }
    return true;
}

bool SaveGameController::SaveGameInBackground() {
    if (!PrepareSaveText()) return false;
    if (!_writer) _writer = std::make_unique<engine::BackgroundFileWriter>();
    LogBackgroundFailure();
    _writer->Write(CachedSavePath(), _saveText);
    return true;
}

void SaveGameController::WaitForBackgroundSave() {
    if (!_writer) return;
    _writer->Wait();
    LogBackgroundFailure();
}

void SaveGameController::LogBackgroundFailure() {
    if (!_writer) return;
    if (std::optional<engine::FileResult> failed = _writer->TakeFailure())
        Debug::LogError("SaveGameController - progress not saved: " + failed->error);
}

void SaveGameController::EraseGame() {
    _saveGameData = floe::SaveGameData();
    ++_eraseDepth;
    bool saved = SaveGame();
    // Reading back only makes sense when something was written; otherwise the fresh record stays in use.
    if (saved && _eraseDepth == 1) LoadGame();
    --_eraseDepth;
}

}  // namespace floe
