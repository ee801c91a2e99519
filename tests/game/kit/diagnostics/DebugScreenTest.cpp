/*
 * Checks the on-screen log of the debug overlay through the text of its label: colours per level,
 * the limit of four entries, clearing by tap, and hiding while empty. Messages arrive either by
 * direct calls on the screen or from the engine's log by way of the exception component, which
 * also writes them to the debug file. Each test builds a new overlay, and some change the
 * definition first to move the log or switch it off.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/kit/diagnostics/DebugException.h"
#include "tests/game/kit/diagnostics/OverlayFixture.h"

namespace floe {
namespace {

using Anchor = DebugController::AnchorType;

// Opening colour tag of exception lines, shared by the expectations below.
const std::string kException = "<#E35BF9FF>";

class DebugScreenTest : public test::OverlayFixture {};

TEST_F(DebugScreenTest, EachLevelHasItsColour) {
    DebugOverlay o = Build();
    o.screen->Log("plain");
    o.screen->LogWarning("careful");
    o.screen->LogError("broken");
    o.screen->LogException("thrown");
    // Entries are joined in order of arrival. Each is stored with a line break, but the label
    // drops the last one, so the text ends at the closing tag.
    EXPECT_EQ(Label(o.screen->text()),
              "<#FFFFFFFF>plain</color>\n<#ECE058FF>careful</color>\n<#F95B5BFF>broken</color>\n" +
                  kException + "thrown</color>");
}

TEST_F(DebugScreenTest, AFifthMessagePushesTheOldestOff) {
    DebugOverlay o = Build();
    for (const char* m : {"one", "two", "three", "four", "five"})
        o.screen->LogException(m);
    // Five messages went in and four remain: "one" is gone and "two" is now the oldest, at the
    // front.
    ASSERT_EQ(o.screen->textArray().size(), 4u);
    EXPECT_EQ(o.screen->textArray().front(), kException + "two</color>\n");
    EXPECT_EQ(Label(o.screen->text()), kException + "two</color>\n" + kException + "three</color>\n" +
                                           kException + "four</color>\n" + kException + "five</color>");
}

TEST_F(DebugScreenTest, TappingTheLogEmptiesItAndTheNextMessageShowsAlone) {
    // Adds the event pump and an event system; without them the SDL mouse events pushed by Click
    // would not reach the log.
    StartEvents();
    DebugOverlay o = Build();
    o.screen->LogError("first");
    o.screen->LogError("second");
    Click(CentreOf(*o.screen->rect()));
    EXPECT_TRUE(o.screen->textArray().empty());
    EXPECT_EQ(Label(o.screen->text()), "");
    EXPECT_FALSE(o.screen->rect()->sceneObject()->activeSelf());  // an empty log takes no room

    o.screen->Log("third");
    EXPECT_EQ(Label(o.screen->text()), "<#FFFFFFFF>third</color>");
    EXPECT_TRUE(o.screen->rect()->sceneObject()->activeSelf());
}

TEST_F(DebugScreenTest, EngineExceptionsReachTheLogAndTheFileWithTheirFirstFrame) {
    DebugOverlay o = Build();
    EXPECT_EQ(o.exception->debugScreen(), o.screen);
    engine::Log::Warning("not an exception");
    // Gives two entries: the message, then the first stack line with its "(at Game:10)" part cut
    // off. The second frame is dropped, and the warning before it is not forwarded at all.
    engine::Log::Exception("Boom", "Game.Foo () (at Game:10)\nGame.Bar ()");
    EXPECT_EQ(Label(o.screen->text()), kException + "Boom</color>\n" + kException + "Game.Foo ()</color>");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Boom", "Game.Foo ()"}));
}

TEST_F(DebugScreenTest, AnOnlyLogPanelShowsOnlyWhileItHasLines) {
    DebugOverlayDef def = GameDef();
    // Puts the log alone in its corner, so the panel's visibility depends on the log and nothing
    // else.
    def.screen.anchor = Anchor::BottomRight;
    DebugOverlay o = Build(def);
    engine::SceneObject* panel = o.controller->PanelObject(Anchor::BottomRight);
    EXPECT_EQ(o.screen->rect()->sceneObject()->parent(), panel);
    EXPECT_FALSE(panel->activeSelf());
    o.screen->LogWarning("hello");
    EXPECT_TRUE(panel->activeSelf());
    o.screen->ClearScreen();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DebugScreenTest, DisabledAtCreationBuildsNothingAndIgnoresCalls) {
    DebugOverlayDef def = GameDef();
    def.overlaysEnabled = false;
    DebugOverlay o = Build(def);
    EXPECT_FALSE(o.screen->isSetUp());
    EXPECT_EQ(engine::SceneObject::Find("Debug Screen"), nullptr);
    // Enabling later does not build what was skipped at creation, so the exception after it must
    // leave the entries empty.
    o.screen->SetEnabled(true);
    o.screen->LogException("ignored");
    engine::Log::Exception("Boom", "at ()");
    EXPECT_TRUE(o.screen->textArray().empty());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Boom", "at ()"}));  // the file log still runs
}

}  // namespace
}  // namespace floe
