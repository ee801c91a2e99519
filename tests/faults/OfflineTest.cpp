// Offline (--offline, or a machine without a network) the game sends nothing off the machine, not even
// the name lookup of the ad feed; loopback servers still answer.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

class OfflineTest : public EngineFixture {
  protected:
    void TearDown() override {
        engine::Application::SetForceOffline(false);
        EngineFixture::TearDown();
    }
};

TEST_F(OfflineTest, RequestsBeyondThisMachineFailAtOnce) {
    engine::HttpClient client(_engine.get());
    engine::Application::SetForceOffline(true);
    const auto start = std::chrono::steady_clock::now();
    engine::HttpRequest feed = client.Request("https://feed.floefight.invalid/adb?d=x");
    for (int i = 0; i < 10 && !feed.isDone(); ++i)
        Tick();
    ASSERT_TRUE(feed.isDone()) << "an offline request waited for the network";
    EXPECT_FALSE(feed.succeeded());
    EXPECT_EQ(feed.error(), engine::HttpError::Connect);
    EXPECT_NE(feed.errorText().find("offline"), std::string::npos) << feed.errorText();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // A loopback address is this machine: it is still tried (and here refused by a closed port).
    engine::HttpRequest local = client.Request("http://127.0.0.1:9/adb");
    for (int i = 0; i < 2000 && !local.isDone(); ++i) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(local.isDone());
    EXPECT_EQ(local.errorText().find("offline"), std::string::npos) << local.errorText();
}

}  // namespace
}  // namespace floe::test
