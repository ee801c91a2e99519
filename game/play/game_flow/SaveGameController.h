#pragma once
// Loads GameData.dat on creation, hands out the one record every part reads and changes, and writes it
// back with a SHA-256 digest of its text. A file whose digest does not match is used all the same but
// marks the game Hacked: nothing is written again in this process. A file that is there but cannot be
// read is the player's progress all the same: it is kept as it is and nothing is saved this session;
// only one that was read and is no save is moved aside for a fresh one, as GameData.dat.damaged or, when
// older damaged saves are there, the first free of GameData.dat.damaged.1 ... .9; with all ten taken it
// is kept in place like an unreadable one. Temporary files a crashed save left are cleared at launch.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/FileIO.h"
#include "game/play/game_flow/SaveGameData.h"

namespace floe {

class SaveGameController final : public engine::Singleton<SaveGameController> {
  public:
    // Wired by the scene builders: what follows a reset of the record (the shop dresses the player in the
    // starter item again); empty without a shop.
    struct Links {
        std::function<void()> onReset;
    };
    Links& links() { return _links; }

    void LoadGame();
    // Writes the record (does nothing while Hacked or while an unreadable file is kept). Returns false when
    // the file could not be written; the previous file is then still there, whole.
    bool SaveGame();
    // The same record and digest, put together now, but the file is written on a thread of its own: a
    // pickup in play must not wait for the disk's syncs. False only when nothing may be saved (Hacked, an
    // unreadable file kept). A failed write is logged once it is known, and the previous file is then
    // still there, whole. SaveGame, LoadGame and the end of the game wait for it first.
    bool SaveGameInBackground();
    // Returns when the background save, if any, is on disk (or has failed, which is then logged).
    void WaitForBackgroundSave();
    void EraseGame();

    bool Hacked() const { return _hacked; }
    // True when a GameData.dat that could not be read is kept untouched: nothing is saved this session.
    bool FileKept() const { return _fileKept; }
    floe::SaveGameData& SaveGameData() { return _saveGameData; }
    const floe::SaveGameData& SaveGameData() const { return _saveGameData; }

    static std::string SavePath();
    // How many damaged saves are kept beside the save, and the name of each (0 is GameData.dat.damaged).
    static constexpr int kKeptDamagedSaves = 10;
    static std::string DamagedPath(const std::string& savePath, int index);
    // Lower-case hex SHA-256 of the text up to and including the last "HashOfContents" (the whole text
    // when the key is absent or at position 0).
    static std::string ContentDigest(std::string_view text);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The text up to the digest, as ContentDigest takes it.
    static std::string_view DigestedPart(std::string_view text);
    const std::string& CachedSavePath();
    // Moves a damaged save to the first free damaged name, never over an older one.
    static engine::FileResult MoveAsideDamaged(const std::string& path);
    // The record's text with its digest in _saveText; false when nothing may be saved.
    bool PrepareSaveText();
    void LogBackgroundFailure();

    bool _hacked = false;
    bool _fileKept = false;
    floe::SaveGameData _saveGameData;
    int _eraseDepth = 0;
    // Kept between saves so that saving at every pickup allocates nothing.
    std::string _saveText;
    std::string _savePath;
    std::string _savePathFolder;  // the data folder _savePath was made for
    Links _links;
    std::unique_ptr<engine::BackgroundFileWriter> _writer;  // made at the first background save
};

}  // namespace floe
