#pragma once
// A fresh engine with a physics world, stepped one 0.02 s physics step per frame, and small objects that
// write every trigger callback they get into one shared log ("frame A enter B").

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestSupport.h"

namespace floe::test {

inline constexpr float kPhysicsStep = 0.02f;

// Records the trigger callbacks of its object; optional handlers run after the record is written.
class TriggerRecorder : public engine::Component {
  public:
    TriggerRecorder(std::vector<std::string>* log, bool logStays) : _log(log), _logStays(logStays) {}

    std::function<void(engine::Collider2D&)> onEnter, onStay, onExit;
    int enters = 0, stays = 0, exits = 0;

  protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        ++enters;
        Write("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay2D(engine::Collider2D& other) override {
        ++stays;
        if (_logStays) Write("stay", other);
        if (onStay) onStay(other);
    }
    void OnTriggerExit2D(engine::Collider2D& other) override {
        ++exits;
        Write("exit", other);
        if (onExit) onExit(other);
    }

  private:
    void Write(const char* what, engine::Collider2D& other) {
        _log->push_back(std::to_string(engine::Time::frameCount()) + " " + sceneObject()->name() + " " +
                        what + " " + other.sceneObject()->name());
    }
    std::vector<std::string>* _log;
    bool _logStays;
};

struct ThingRecipe {
    const char* name = "";
    engine::Vector2 position{};
    float radius = 0.5f;    // a circle, unless box is set
    engine::Vector2 box{};  // width and height of a box collider
    bool trigger = true;
    std::optional<engine::Rigidbody2D::BodyType> body{};  // none: the collider gets a static body of its own
    int layer = 0;
    engine::SceneObject* parent = nullptr;
    engine::Vector2 offset{};
};

struct Thing {
    engine::SceneObject* object = nullptr;
    engine::Collider2D* collider = nullptr;
    engine::Rigidbody2D* body = nullptr;
    TriggerRecorder* recorder = nullptr;

    void MoveTo(engine::Vector2 p) const { object->transform().SetPosition({p.x, p.y, 0}); }
};

class PhysicsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _world = std::make_unique<engine::PhysicsWorld2D>();
    }
    void TearDown() override {
        _world.reset();
        EngineFixture::TearDown();
    }

    Thing Make(const ThingRecipe& recipe) {
        Thing t;
        engine::Engine::ConstructionScope scope;
        t.object = engine::SceneObject::Create(recipe.name, recipe.parent);
        if (recipe.parent)
            t.object->transform().SetLocalPosition({recipe.position.x, recipe.position.y, 0});
        else
            t.object->transform().SetPosition({recipe.position.x, recipe.position.y, 0});
        t.object->SetLayer(recipe.layer);
        if (recipe.body) {
            engine::Rigidbody2D::Def def;
            def.bodyType = *recipe.body;
            t.body = t.object->AddComponent<engine::Rigidbody2D>(def);
        }
        if (recipe.box.x > 0)
            t.collider = t.object->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2D::Def{
                .size = recipe.box, .offset = recipe.offset, .isTrigger = recipe.trigger});
        else
            t.collider = t.object->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2D::Def{
                .radius = recipe.radius, .offset = recipe.offset, .isTrigger = recipe.trigger});
        t.recorder = t.object->AddComponent<TriggerRecorder>(&_log, _logStays);
        return t;
    }

    // One frame of exactly one physics step.
    void Step(int frames = 1) { Tick(frames, kPhysicsStep); }

    // Log lines that mention `name` as the receiver.
    std::vector<std::string> LinesOf(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& line : _log) {
            size_t space = line.find(' ');
            if (line.compare(space + 1, name.size() + 1, name + " ") == 0) out.push_back(line);
        }
        return out;
    }

    // How many `what` ("enter", "exit") lines `name` has logged; still readable once it is destroyed.
    int Count(const std::string& name, const std::string& what) const {
        int n = 0;
        for (const std::string& line : LinesOf(name))
            if (line.find(" " + name + " " + what + " ") != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<engine::PhysicsWorld2D> _world;
    std::vector<std::string> _log;
    bool _logStays = false;
};

}  // namespace floe::test
