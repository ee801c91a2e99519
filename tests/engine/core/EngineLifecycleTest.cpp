/*
 * Checks the order in which the engine calls a component's hooks, from waking to destruction, and
 * how prefabs, singletons and scene loads fit into it. Recorders append each call to one shared
 * list; a test builds objects, runs frames with Tick and compares the whole list, so an extra or
 * missing call fails as well as a misplaced one. Callbacks on a recorder let a test act from
 * inside Awake or Update. The list only grows, so tests that look at a later frame clear it first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Component;
using engine::SceneObject;

// One list for all recorders, so that the order between components shows and not just the order
// within one.
std::vector<std::string> g_events;

// Records every lifecycle call as "name:Hook".
class Recorder : public Component {
  public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}
    // Both callbacks are optional and run after their event is recorded, so whatever they cause is
    // listed behind the hook that caused it.
    std::function<void()> onUpdate;
    std::function<void()> onAwake;
    int designerValue = 0;
    // -1 means that no Awake callback has stored anything yet, which sets it apart from the 0 a
    // callback may store.
    int seenInAwake = -1;

  protected:
    void Awake() override {
        g_events.push_back(_name + ":Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { g_events.push_back(_name + ":OnEnable"); }
    void Start() override { g_events.push_back(_name + ":Start"); }
    void Update() override {
        g_events.push_back(_name + ":Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_events.push_back(_name + ":LateUpdate"); }
    void OnDisable() override { g_events.push_back(_name + ":OnDisable"); }
    void OnDestroy() override { g_events.push_back(_name + ":OnDestroy"); }

  private:
    std::string _name;
};

class LifecycleTest : public floe::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The list is global and outlives each test, so events of the test before must go.
        g_events.clear();
    }
};

TEST_F(LifecycleTest, FirstFrameOrderAcrossComponents) {
    SceneObject* a = SceneObject::Create("A");
    a->AddComponent<Recorder>("a");
    SceneObject* b = SceneObject::Create("B");
    b->AddComponent<Recorder>("b");
    Tick();
    // Awake and OnEnable run as a pair for each component, a's before b's. Start, Update and
    // LateUpdate are phases: each runs over all components before the next begins.
    std::vector<std::string> expected = {"a:Awake", "a:OnEnable", "b:Awake",  "b:OnEnable",   "a:Start",
                                         "b:Start", "a:Update",   "b:Update", "a:LateUpdate", "b:LateUpdate"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(LifecycleTest, ConstructionScopeDefersAwakeUntilTheTreeIsBuilt) {
    Recorder* r = nullptr;
    {
        // Holds back Awake until the closing brace. This leaves time to set the callback and the
        // value after AddComponent has returned.
        engine::Engine::ConstructionScope scope;
        r = SceneObject::Create("O")->AddComponent<Recorder>("r");
        r->onAwake = [r] { r->seenInAwake = r->designerValue; };
        r->designerValue = 7;  // set by the scene builder after AddComponent
        EXPECT_TRUE(g_events.empty());
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    // 7 and not the default 0: Awake ran after the builder had set the value.
    EXPECT_EQ(r->seenInAwake, 7);
}

// A controller whose Awake instantiates a prefab (the UI controller's shared background) must finish that
// Awake before the components built after it in the same scope wake up and read what it made; the
// prefab's own components are awake when Instantiate returns.
TEST_F(LifecycleTest, AnAwakeThatInstantiatesAPrefabFinishesBeforeLaterComponentsWake) {
    engine::Prefab prefab("Part", [](SceneObject* parent) {
        SceneObject* o = SceneObject::Create("Part", parent);
        o->AddComponent<Recorder>("part");
        return o;
    });
    SceneObject* made = nullptr;
    bool partAwakeOnReturn = false;
    Recorder* reader = nullptr;
    {
        engine::Engine::ConstructionScope scope;
        Recorder* maker = SceneObject::Create("Maker")->AddComponent<Recorder>("maker");
        maker->onAwake = [&] {
            made = prefab.Instantiate();
            // Looked at while the maker's Awake is still running and the outer scope is closing:
            // the last event must already be the part's OnEnable.
            partAwakeOnReturn = !g_events.empty() && g_events.back() == "part:OnEnable";
            // Marks the end of the maker's Awake in the list, so that the comparison below can
            // tell what ran inside it.
            g_events.push_back("maker:AwakeDone");
        };
        reader = SceneObject::Create("Reader")->AddComponent<Recorder>("reader");
        // Stores 1 if the prefab was already made, 0 if the reader woke too early.
        reader->onAwake = [&] { reader->seenInAwake = made ? 1 : 0; };
    }
    EXPECT_TRUE(partAwakeOnReturn);
    EXPECT_EQ(reader->seenInAwake, 1);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"maker:Awake", "part:Awake", "part:OnEnable", "maker:AwakeDone",
                                        "maker:OnEnable", "reader:Awake", "reader:OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndDisablesOnDeactivation) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent);
    // Switched off before the component is added, so the component has nothing active to wake in.
    // The child itself is not switched off; it is inactive through its parent.
    parent->SetActive(false);
    child->AddComponent<Recorder>("c");
    Tick();
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    // Awake and OnEnable run inside SetActive, before any frame; Start waits for the next one.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    g_events.clear();
    Tick();
    EXPECT_EQ(g_events, (std::vector<std::string>{"c:Start", "c:Update", "c:LateUpdate"}));
    g_events.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c:OnDisable"}));
    g_events.clear();
    Tick();
    EXPECT_TRUE(g_events.empty());
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    SceneObject* spawner = SceneObject::Create("S");
    auto* s = spawner->AddComponent<Recorder>("s");
    bool spawned = false;
    s->onUpdate = [&] {
        // Spawns only once; otherwise the second frame would add another object and its events.
        if (spawned) return;
        spawned = true;
        SceneObject::Create("N")->AddComponent<Recorder>("n");
    };
    Tick();
    // The new component wakes at once, in the middle of s's Update, but gets neither Update nor
    // LateUpdate in this frame.
    std::vector<std::string> frame1 = {"s:Awake", "s:OnEnable", "s:Start",     "s:Update",
                                       "n:Awake", "n:OnEnable", "s:LateUpdate"};
    EXPECT_EQ(g_events, frame1);
    g_events.clear();
    Tick();
    // n's Start comes before s's Update although s is older, because the frame finishes all starts
    // before the first update.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"n:Start", "s:Update", "n:Update", "s:LateUpdate", "n:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtEndOfFrame) {
    SceneObject* a = SceneObject::Create("A");
    auto* ra = a->AddComponent<Recorder>("a");
    SceneObject* b = SceneObject::Create("B");
    b->AddComponent<Recorder>("b");
    SceneObject* bChild = SceneObject::Create("BC", b);
    bChild->AddComponent<Recorder>("bc");
    Tick();
    g_events.clear();

    // a updates before b, so b is destroyed before its own turn and has to be skipped within the
    // same frame.
    ra->onUpdate = [&] { SceneObject::Destroy(b); };
    Tick();
    // b and its child do not update once destroyed; they are told at the end of the frame.
    std::vector<std::string> expected = {"a:Update",     "a:LateUpdate", "b:OnDisable",
                                         "bc:OnDisable", "b:OnDestroy",  "bc:OnDestroy"};
    EXPECT_EQ(g_events, expected);
    // Only a is left: destroying b took its child along.
    EXPECT_EQ(_engine->objectCount(), 1u);
    EXPECT_EQ(a->childCount(), 0);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> logged;
    int sub = engine::Log::Subscribe([&](const engine::LogEvent& e) {
        if (e.kind == engine::LogKind::Exception)
            logged.push_back(std::string(e.message) + "|" + std::string(e.stackTrace));
    });
    // The exception is expected, so it is kept out of the test's output. The setting is global and
    // is switched back before the first ASSERT, which would leave the function on failure.
    engine::Log::SetEchoToStderr(false);
    SceneObject* a = SceneObject::Create("Thrower");
    a->AddComponent<Recorder>("a")->onUpdate = [] { throw std::runtime_error("boom"); };
    SceneObject::Create("B")->AddComponent<Recorder>("b");
    Tick();
    engine::Log::SetEchoToStderr(true);
    // The subscriber writes into a local vector, so it must be gone before the test returns.
    engine::Log::Unsubscribe(sub);
    ASSERT_EQ(logged.size(), 1u);
    // The trace names the component's class and hook and the object it sits on, not the recorder's
    // own name "a".
    EXPECT_EQ(logged[0], "boom|Recorder.Update () (at Thrower)");
    // b comes after the thrower and still gets its Update in the same frame.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "b:Update"), g_events.end());
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateAndResumesWithoutSecondStart) {
    SceneObject* o = SceneObject::Create("O");
    auto* r = o->AddComponent<Recorder>("r");
    Tick();
    g_events.clear();
    r->SetEnabled(false);
    Tick();
    r->SetEnabled(true);
    Tick();
    // The frame spent disabled adds nothing, and enabling again brings no second Start: a
    // component starts once.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:OnDisable", "r:OnEnable", "r:Update", "r:LateUpdate"}));
}

class Controller : public engine::Singleton<Controller> {
  protected:
    void Awake() override {
        // A second controller gets false here and must do nothing more, as its object is about to
        // be destroyed. So claims counts only an Awake that won the instance.
        if (!ClaimInstance()) return;
        ++claims;
    }

  public:
    int claims = 0;
};

TEST_F(LifecycleTest, SecondSingletonDestroysItsOwnObject) {
    SceneObject* first = SceneObject::Create("First");
    auto* c1 = first->AddComponent<Controller>();
    SceneObject* second = SceneObject::Create("Second");
    second->AddComponent<Controller>();
    // The second object is destroyed at the end of a frame, so it needs this tick to be gone from
    // Find.
    Tick();
    EXPECT_EQ(Controller::Instance(), c1);
    EXPECT_EQ(c1->claims, 1);
    EXPECT_EQ(SceneObject::Find("Second"), nullptr);
    // Claiming the instance moved the object to the persistent scene, so it outlasts scene loads.
    EXPECT_EQ(first->scene(), _engine->persistentScene());
    // Taking the engine down must also clear the static instance, or it would point at a destroyed
    // controller.
    _engine.reset();
    EXPECT_EQ(Controller::Instance(), nullptr);
}

TEST_F(LifecycleTest, PrefabCopiesCanBeCopiedAgain) {
    engine::Prefab prefab("Ball", [](SceneObject* parent) {
        SceneObject* root = SceneObject::Create("Ball", parent);
        SceneObject::Create("Shadow", root);
        root->AddComponent<Recorder>("ball");
        return root;
    });
    SceneObject* container = SceneObject::Create("Container");
    SceneObject* one = prefab.Instantiate(container);
    // Copies a live object that is itself a prefab's copy. The new one has to bring the Shadow
    // child and the recorder along, which the second pair of ball events shows.
    SceneObject* two = engine::Instantiate(one, container);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(container->childCount(), 2);
    EXPECT_NE(two->FindChild("Shadow"), nullptr);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"ball:Awake", "ball:OnEnable", "ball:Awake", "ball:OnEnable"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsAndReplacesTheRest) {
    // A scene is registered with its name, the function that builds its objects, and a list of
    // loading steps, empty here.
    _engine->sceneManager().Register({"One", [](engine::Scene&) { SceneObject::Create("InOne"); }, {}});
    _engine->sceneManager().Register({"Two", [](engine::Scene&) { SceneObject::Create("InTwo"); }, {}});
    _engine->sceneManager().LoadScene("One");
    SceneObject* keeper = SceneObject::Create("Keeper");
    keeper->DontDestroyOnLoad();
    // Lets the level time move away from zero; without it the last check would pass even if
    // loading did not reset the clock.
    RunFor(0.5f);
    _engine->sceneManager().LoadScene("Two");
    // No frame has run since LoadScene: the old scene is cleared and the new one built within the
    // call.
    EXPECT_EQ(SceneObject::Find("InOne"), nullptr);
    EXPECT_NE(SceneObject::Find("InTwo"), nullptr);
    EXPECT_EQ(SceneObject::Find("Keeper"), keeper);
    EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), 0.0f, 1e-6);
}

TEST_F(LifecycleTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    int steps = 0;
    // A step is called again until it returns true, here on its third call. Ten frames are more
    // than it needs, so after them only the missing permission holds the load back.
    _engine->sceneManager().Register(
        {"Big", [](engine::Scene&) { SceneObject::Create("BigRoot"); }, {[&] { return ++steps >= 3; }}});
    auto op = _engine->sceneManager().LoadSceneAsync("Big");
    op->SetAllowSceneActivation(false);
    Tick(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // The build function has not run yet: loading and building are separate, and permission is
    // what lets the building begin.
    EXPECT_EQ(SceneObject::Find("BigRoot"), nullptr);
    op->SetAllowSceneActivation(true);
    Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(SceneObject::Find("BigRoot"), nullptr);
}

}  // namespace
