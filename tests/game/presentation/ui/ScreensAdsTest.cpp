/*
 * Runs the game's screens beside a real ads controller while the application is forced offline,
 * and checks when the placeholder banner is active and what a failed rewarded video tells the
 * player. SetUp stores a hook in _beforeScreens and then calls Build, which runs the hook just
 * before the screens are built. The hook fills _ads, which both tests read afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/ui/Text.h"
#include "game/presentation/ads/AdController.h"
#include "game/presentation/ui/UIInfo.h"
#include "scenes/AdvertisingBuilder.h"
#include "tests/game/presentation/ui/ScreensFixture.h"

namespace {

using floe::UIType;

// The screens with the real ads controller built before them, as the game scene builds both, on a
// machine without internet: the banner is our placeholder and rewarded videos cannot play.
class ScreensAdsTest : public floe::test::ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::Application::SetForceOffline(true);
        engine::Application::SetOpenURLEnabled(false);
        _http = std::make_unique<engine::HttpClient>(_engine.get());
        // Only stored here: Build calls it, so it has to be assigned before Build() below, and
        // _ads stays null until then.
        _beforeScreens = [this] {
            floe::AdvertisingDef def;
            def.controller.feedBaseURL = "http://127.0.0.1:1/adb?d={dataobject}";
            def.desktopAds.delaySeconds = 0.05f;
            _ads = floe::BuildAdvertising(nullptr, def);
        };
        Build();
    }
    void TearDown() override {
        ScreensFixture::TearDown();
        _http.reset();
        // The offline switch is static, so it would carry over into later tests in the same
        // process if it were left on.
        engine::Application::SetForceOffline(false);
    }
    bool PlaceholderShowing() const {
        return _ads->NoWifiBannerAdvertisementGameObject()->activeInHierarchy();
    }

    std::unique_ptr<engine::HttpClient> _http;
    // Set by the hook during Build; a plain pointer that this class does not delete.
    floe::AdController* _ads = nullptr;
};

TEST_F(ScreensAdsTest, TheBannerShowsDuringRunsAndOnTheGameOverScreenOnly) {
    ASSERT_TRUE(_ads);
    EXPECT_FALSE(PlaceholderShowing());
    ui().DisplayUIGame();
    EXPECT_TRUE(PlaceholderShowing());
    ui().DisplayUIPause();
    ui().DisplayUIMainMenu();
    EXPECT_FALSE(PlaceholderShowing());
    // A second run goes straight to the game-over screen, without a pause between, and the banner
    // must still be up there.
    ui().DisplayUIGame();
    ui().DisplayUIGameOver();
    EXPECT_TRUE(PlaceholderShowing());
    ui().DisplayUIMainMenu();
    EXPECT_FALSE(PlaceholderShowing());
}

TEST_F(ScreensAdsTest, ARewardedVideoWithoutInternetSaysSo) {
    RunFor(0.3f);
    ClickOn("Reward Video Button");
    ASSERT_EQ(ui().ActiveUI(), UIType::Confirm);
    RunFor(0.3f);
    ClickOn("Yes Button");
    // Confirm has left the stack: the message sits directly on the main menu instead of on top of
    // the question.
    EXPECT_EQ(Stack(), (std::vector<UIType>{UIType::Display, UIType::MainMenu, UIType::Info}));
    EXPECT_EQ(_refs.info->TitleText()->text(), "Rewarded Ad");
    EXPECT_EQ(_refs.info->ContentText()->text(), "Please check your internet connection and try again.");
    EXPECT_EQ(_ads->links().activeUI(), UIType::Info) << "the ads read the screen on top";
}

}  // namespace
