/*
 * Checks which camera Camera::main gives while cameras are made, tagged, disabled, hidden and
 * destroyed, and when the engine itself is replaced. The fixture builds cameras on named objects
 * and works out a second answer from the scene itself. One test runs a table of changes on a
 * single shared scene and holds Camera::main against a fixed name and that second answer; its
 * steps build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Camera;
using engine::SceneObject;

class CameraMainTest : public floe::test::EngineFixture {
  protected:
    Camera* Make(const std::string& name, const char* tag = "Untagged") {
        SceneObject* o = SceneObject::Create(name);
        o->SetTag(tag);
        return o->AddComponent<Camera>();
    }
    // The answer by the engine's own search over every component of the scene.
    static Camera* BySearch() {
        std::vector<Camera*> cams;
        engine::Engine::Current()->FindObjectsOfType(cams);
        Camera* first = nullptr;
        for (Camera* c : cams) {
            if (!c->enabled()) continue;
            // A tagged camera ends the search; an untagged one is only remembered, since a tagged
            // one may still follow. With Side, Main and Spare all enabled, Side is remembered and
            // Main returned.
            if (c->sceneObject()->CompareTag("MainCamera")) return c;
            if (!first) first = c;
        }
        return first;
    }
    static std::string Name(const Camera* c) { return c ? c->sceneObject()->name() : "none"; }
};

// Camera::main follows every change that moves the answer, step after step, and always gives what a
// search of the whole scene gives.
TEST_F(CameraMainTest, FollowsEnableActivationTagsAndDestruction) {
    EXPECT_EQ(Camera::main(), nullptr) << "no camera yet";
    Camera* side = Make("Side");
    Camera* main = Make("Main", "MainCamera");
    Camera* spare = Make("Spare", "MainCamera");
    Camera* extra = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    // The lambdas capture by reference, so the camera one step stores in extra is there for a
    // later step. Spare has lost its tag by the time Extra comes, so the later Extra wins; Side is
    // disabled until the last step, so losing Extra leaves "none".
    const std::vector<Step> steps = {
        {"the first tagged one wins over an earlier untagged one", [] {}, "Main"},
        {"disabled: the next tagged one", [&] { main->SetEnabled(false); }, "Spare"},
        {"enabled again", [&] { main->SetEnabled(true); }, "Main"},
        {"its object hidden", [&] { main->sceneObject()->SetActive(false); }, "Spare"},
        {"the tag taken off the spare as well", [&] { spare->sceneObject()->SetTag("Untagged"); }, "Side"},
        {"the untagged first one disabled", [&] { side->SetEnabled(false); }, "Spare"},
        {"the main shown again", [&] { main->sceneObject()->SetActive(true); }, "Main"},
        {"the main's component destroyed: gone at once", [&] { Camera::Destroy(main); }, "Spare"},
        {"and freed at the end of the frame", [&] { _engine->FlushDestroyed(); }, "Spare"},
        {"a later one tagged", [&] { extra = Make("Extra", "MainCamera"); }, "Extra"},
        {"the spare's object destroyed",
         [&] {
             SceneObject::Destroy(spare->sceneObject());
             _engine->FlushDestroyed();
         },
         "Extra"},
        {"the last one's object destroyed",
         [&] {
             SceneObject::Destroy(extra->sceneObject());
             _engine->FlushDestroyed();
         },
         "none"},
        {"the untagged one enabled again", [&] { side->SetEnabled(true); }, "Side"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(Name(Camera::main()), s.expected);
        EXPECT_EQ(Camera::main(), BySearch());
    }
}

// A camera that belongs to no engine (made by hand, or left from an engine that is gone) is never main.
TEST_F(CameraMainTest, OnlyTheCurrentEnginesCamerasCount) {
    Camera loose;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* inScene = Make("Main", "MainCamera");
    EXPECT_EQ(Camera::main(), inScene);
    // Reset on its own first: assigning the new engine directly would construct it while the old
    // one still lived, and there would be no moment without an engine to check.
    _engine.reset();
    EXPECT_EQ(Camera::main(), nullptr) << "no engine";
    _engine = std::make_unique<engine::Engine>();
    EXPECT_EQ(Camera::main(), nullptr) << "the old engine's cameras are gone with it";
    Camera* next = Make("Next");
    EXPECT_EQ(Camera::main(), next);
}

}  // namespace
