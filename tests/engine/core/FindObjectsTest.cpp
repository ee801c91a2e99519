/*
 * Checks that the engine's searches by type give the same components, in the same order, as a
 * plain dynamic_cast over a list the fixture keeps for itself. Add records components as they are
 * made, Free notes those about to leave memory, and Expected filters the rest down to what a
 * search should return. The test then applies scene changes one after another and compares the
 * results after each. A pointer has to be in _freed before the flush that releases it, because
 * Expected dereferences whatever is not listed there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Component;
using engine::SceneObject;

// Has no Component base, so a Component* reaches it by a cross-cast through the full object, as in
// Derived and Other.
class Tagged {
  public:
    virtual ~Tagged() = default;
};
class Base : public Component {};
class Derived final : public Base, public Tagged {};
class Other final : public Component, public Tagged {};

class FindObjectsTest : public floe::test::EngineFixture {
  protected:
    template <class T>
    T* Add(SceneObject* o) {
        T* c = o->AddComponent<T>();
        // A new component may take the memory of a freed one.
        std::erase(_made, static_cast<Component*>(c));
        std::erase(_freed, static_cast<Component*>(c));
        _made.push_back(c);
        return c;
    }
    // What a type check of every component ever made gives, in the order they were made.
    template <class T>
    std::vector<T*> Expected(bool includeInactive) const {
        std::vector<T*> out;
        for (Component* c : _made) {
            // Comes before any dereference: a freed pointer may be compared but not asked
            // isDestroyed().
            if (std::find(_freed.begin(), _freed.end(), c) != _freed.end()) continue;
            // A destroyed component is still in memory until the flush, yet it must not be found,
            // even when inactive ones are wanted.
            if (c->isDestroyed() || (!includeInactive && !c->sceneObject()->activeInHierarchy())) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    template <class T>
    void ExpectSearchesAgree() {
        for (bool includeInactive : {false, true}) {
            std::vector<T*> found;
            _engine->FindObjectsOfType(found, includeInactive);
            std::vector<T*> expected = Expected<T>(includeInactive);
            EXPECT_EQ(found, expected) << "inactive too: " << includeInactive;
            EXPECT_EQ(_engine->FindObjectOfType<T>(includeInactive),
                      expected.empty() ? nullptr : expected.front());
        }
    }
    // Has to run before the flush, since it reads the components from the tree itself.
    void Free(SceneObject* o) {
        for (const auto& c : o->components())
            _freed.push_back(c.get());
        for (SceneObject* child : o->children())
            Free(child);
    }
    std::vector<Component*> _made;
    std::vector<Component*> _freed;  // gone from memory: never touched again
};

// The searches by type keep their lists of each type as components are made, destroyed, hidden and freed,
// and answer as a type check of every component would, for classes, final classes and interfaces.
TEST_F(FindObjectsTest, SearchesByTypeFollowComponentsComingAndGoing) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    SceneObject* child = SceneObject::Create("Child", a);
    Add<Base>(a);
    Derived* derived = Add<Derived>(b);
    Add<Other>(child);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other. Once a is hidden, for instance, its child is inactive too, so
    // a search for Tagged finds the two on b, or four with inactive ones.
    const std::vector<Step> steps = {
        {"first searches", [] {}},
        {"more made after the lists exist",
         [&] {
             Add<Derived>(a);
             Add<Base>(child);
             Add<Other>(b);
         }},
        {"an object hidden", [&] { a->SetActive(false); }},
        {"a component destroyed", [&] { Component::Destroy(derived); }},
        {"and freed",
         [&] {
             _freed.push_back(derived);
             _engine->FlushDestroyed();
         }},
        {"a tree destroyed and freed",
         [&] {
             SceneObject::Destroy(a);
             // The tree can still be walked between Destroy and the flush; afterwards a and child
             // dangle, and the later steps use b.
             Free(a);
             _engine->FlushDestroyed();
         }},
        {"a frame ends (the registry is compacted)", [&] { Tick(); }},
        {"made after compacting",
         [&] {
             Add<Derived>(b);
             Add<Base>(SceneObject::Create("C"));
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        ExpectSearchesAgree<Base>();
        ExpectSearchesAgree<Derived>();
        ExpectSearchesAgree<Other>();
        ExpectSearchesAgree<Tagged>();
        ExpectSearchesAgree<Component>();
    }
}

}  // namespace
