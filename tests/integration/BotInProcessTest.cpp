#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/kit/types/GameEnums.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/presentation/ui/UIController.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;

// The screens a new player walks through with the bot, in order (others may come between them).
const std::vector<UIType> kMenuPath = {
    UIType::Privacy,  UIType::MainMenu, UIType::Tutorial, UIType::Game,     UIType::Pause,   UIType::Game,
    UIType::GameOver, UIType::Game,     UIType::GameOver, UIType::MainMenu, UIType::Options, UIType::MainMenu,
    UIType::Credits,  UIType::MainMenu, UIType::Shop,     UIType::MainMenu, UIType::Game,
};

std::string Names(const std::vector<UIType>& screens) {
    std::string out;
    for (UIType t : screens)
        out += std::to_string(static_cast<int>(t)) + " ";
    return out;
}

// Reads Debug.dat whenever it changes, so no line escapes even though the file keeps only its last few.
class LogWatch {
  public:
    explicit LogWatch(fs::path file) : _file(std::move(file)) {}
    void Poll() {
        std::error_code ec;
        const auto size = fs::file_size(_file, ec);
        const auto time = fs::last_write_time(_file, ec);
        if (ec || (size == _size && time == _time)) return;
        _size = size;
        _time = time;
        const std::string text = ReadFile(_file);
        for (const char* refused : kRefusedTransitions)
            if (text.find(refused) != std::string::npos) _refusals.push_back(refused);
    }
    const std::vector<std::string>& refusals() const { return _refusals; }

  private:
    fs::path _file;
    uintmax_t _size = 0;
    fs::file_time_type _time{};
    std::vector<std::string> _refusals;
};

// The bot inside this process, from an empty data folder: every screen it shows is recorded, and so is
// every refused change of screen in the log. Then the scarf it bought is the one the player wears.
TEST(BotInProcess, WalksTheMenuPathWithoutARefusedChangeAndWearsWhatItBought) {
    TempDir dir;
    InProcessGame game(dir.path(), {.autoplay = true, .seed = 1, .throughLoader = true});
    ASSERT_EQ(game.error(), "");
    LogWatch log(dir.path() / "Debug.dat");

    std::vector<UIType> shown;
    size_t matched = 0;
    constexpr int kFrameLimit = 600 * 60;  // ten minutes of game time
    for (int frame = 0; frame < kFrameLimit && matched < kMenuPath.size(); ++frame) {
        game.Tick();
        log.Poll();
        UIController* ui = UIController::Instance();
        if (!ui) continue;
        const UIType top = ui->ActiveUI();
        if (!shown.empty() && shown.back() == top) continue;
        shown.push_back(top);
        if (top == kMenuPath[matched]) ++matched;
    }
    EXPECT_EQ(matched, kMenuPath.size()) << "screens shown: " << Names(shown);
    EXPECT_TRUE(log.refusals().empty()) << log.refusals().front();

    // Back in play after the shop: the player wears the scarf equipped there.
    const SaveGameData& saved = SaveGameController::Instance()->SaveGameData();
    EXPECT_NE(saved.CurrentEquippedShopItem, 0) << "nothing was bought and worn";
    engine::SceneObject* scarf = PlayerController::Instance()->sceneObject()->FindChild("Scarf");
    ASSERT_TRUE(scarf);
    auto* renderer = scarf->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_TRUE(scarf->activeInHierarchy() && renderer->enabled());
    const ShopItemData& item =
        AssetController::Instance()->ShopItem(ShopItemFromIndex(saved.CurrentEquippedShopItem));
    EXPECT_EQ(renderer->sprite(), item.GameSprite) << "the player does not wear " << item.Title;
}

}  // namespace
}  // namespace floe::test
