/*
 * Compares the world values that transforms keep with values worked out afresh, bit for bit.
 * Walked is the slow reference, built from local settings and parent links, and ExpectWalked sets
 * the two side by side for one transform. Change makes one random edit to a tree, drawing from a
 * generator with a fixed seed, so a failure can be repeated on the same build. Two further tests
 * check when worldVersion moves on and whether the sign of a zero gets through to the children.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Quaternion;
using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// World values worked out by walking up the parents on every query, as transforms did before they kept
// them: the kept answers must equal these to the bit.
struct Walked {
    // Null for a root and for a plain parent alike: in both cases there is no rectangle to anchor
    // to.
    static const RectTransform* ParentRect(const Transform& t) {
        const Transform* p = t.parent();
        return p ? p->AsRect() : nullptr;
    }
    // The size is the share of the parent's size between the anchors plus sizeDelta, and the pivot
    // sets where the corner lies. With a parent 200 wide, anchors at 0.25 and 0.75, a sizeDelta of
    // 10 and a pivot of 0.5, the width is 200 * 0.5 + 10 = 110 and x starts at -55. Without a
    // parent rectangle sizeDelta alone remains.
    static Rect RectOf(const RectTransform& rt) {
        const RectTransform* parent = ParentRect(rt);
        Vector2 parentSize = parent ? RectOf(*parent).size() : Vector2{};
        Vector2 size = Vector2::Scale(parentSize, rt.anchorMax() - rt.anchorMin()) + rt.sizeDelta();
        return {-rt.pivot().x * size.x, -rt.pivot().y * size.y, size.x, size.y};
    }
    // A rectangle's place is measured from a point in the parent's rectangle, found by blending
    // the two anchors by the pivot. If the parent runs from -100 to 100, anchors 0 and 0.5 with a
    // pivot of 0.5 blend to 0.25, so the point is -100 + 200 * 0.25 = -50, and an anchored
    // position of 20 gives -30. The anchors do not touch z.
    static Vector3 LocalPosition(const Transform& t) {
        const RectTransform* rt = t.AsRect();
        if (!rt) return t.localPosition();
        Vector2 ref{};
        if (const RectTransform* parent = ParentRect(t)) {
            Rect pr = RectOf(*parent);
            Vector2 anchor{engine::mathf::Lerp(rt->anchorMin().x, rt->anchorMax().x, rt->pivot().x),
                           engine::mathf::Lerp(rt->anchorMin().y, rt->anchorMax().y, rt->pivot().y)};
            ref = pr.min() + Vector2::Scale(pr.size(), anchor);
        }
        Vector2 p = ref + rt->anchoredPosition();
        return {p.x, p.y, rt->anchoredPosition3D().z};
    }
    // Each level scales, then rotates, then moves, and hands the result to its parent until the
    // root is done.
    static Vector3 TransformPoint(const Transform& t, Vector3 local) {
        Vector3 own = LocalPosition(t) + t.localRotation() * Vector3::Scale(t.localScale(), local);
        return t.parent() ? TransformPoint(*t.parent(), own) : own;
    }
    // Undoes TransformPoint from the root down: the recursion first brings the point into the
    // parent's space, then this level takes off its move, its rotation and its scale, in that
    // order.
    static Vector3 InverseTransformPoint(const Transform& t, Vector3 world) {
        Vector3 inParent = t.parent() ? InverseTransformPoint(*t.parent(), world) : world;
        Vector3 v = t.localRotation().Inverse() * (inParent - LocalPosition(t));
        // b == 0 holds for a negative zero as well, so a flattened axis gives 0 where a division
        // would give infinity or NaN.
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        Vector3 s = t.localScale();
        return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
    }
    // Starts from the local position in the parent's space. Mapping a zero point through t itself
    // would add another zero, which can turn -0.0 into 0.0 and spoil the comparison by bits.
    static Vector3 Position(const Transform& t) {
        return t.parent() ? TransformPoint(*t.parent(), LocalPosition(t)) : LocalPosition(t);
    }
    // The parent goes on the left, as quaternion products depend on order. The grouping from the
    // root down matters too, because rounding differs with it.
    static Quaternion Rotation(const Transform& t) {
        return t.parent() ? Rotation(*t.parent()) * t.localRotation() : t.localRotation();
    }
    static Vector3 LossyScale(const Transform& t) {
        return t.parent() ? Vector3::Scale(LossyScale(*t.parent()), t.localScale()) : t.localScale();
    }
};

// Float comparison would take 0.0f and -0.0f as equal and a NaN as unequal to itself; comparing
// bytes does neither. T must have no padding, since those bytes would be compared as well.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class TransformCacheTest : public floe::test::EngineFixture {
  protected:
    std::mt19937 _rng{12345};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }
    // Gives 0 to count - 1, so count must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(_rng); }
    // Now and then a value the arithmetic treats specially: nothing, a negative zero, a mirror.
    float Scale() {
        switch (Pick(8)) {
            case 0:
                return 0.0f;
            case 1:
                return -0.0f;
            case 2:
                return -1.0f;
            default:
                return Uniform(0.2f, 3.0f);
        }
    }
    Vector2 Anchor() { return Pick(3) == 0 ? Vector2{0, 0} : Vector2{Uniform(0, 1), Uniform(0, 1)}; }

    void Change(SceneObject* o, const std::vector<SceneObject*>& all) {
        Transform& t = o->transform();
        RectTransform* rt = o->rectTransform();
        // Cases from 5 on use rt, so a plain transform draws from the first five alone.
        switch (Pick(rt ? 9 : 5)) {
            case 0:
                t.SetLocalPosition({Uniform(-50, 50), Uniform(-50, 50), Uniform(-2, 2)});
                break;
            case 1:
                t.SetLocalEulerAngles({Pick(4) == 0 ? 30.0f : 0.0f, 0, Uniform(-180, 180)});
                break;
            case 2:
                t.SetLocalScale({Scale(), Scale(), Pick(2) ? 1.0f : Scale()});
                break;
            case 3:
                // Sets a world place, which has to be worked back through parents whose scale may
                // be zero by now.
                t.SetPosition({Uniform(-50, 50), Uniform(-50, 50), 0});
                break;
            case 4: {
                // Reparent anywhere that is not below itself, or to the root.
                SceneObject* p = all[static_cast<size_t>(Pick(static_cast<int>(all.size())))];
                // Hanging an object under itself or its own descendant would close a loop, and the
                // walks up the parents would never end.
                if (p == o || p->IsChildOf(o)) p = nullptr;
                o->SetParent(p, Pick(2) == 0);
                break;
            }
            case 5:
                // The two corners are drawn independently, so they may come in either order.
                rt->SetAnchors(Anchor(), Anchor());
                break;
            case 6:
                rt->SetPivot(Anchor());
                break;
            case 7:
                rt->SetSizeDelta({Uniform(-20, 200), Uniform(-20, 200)});
                break;
            default:
                rt->SetAnchoredPosition({Uniform(-80, 80), Uniform(-80, 80)});
                break;
        }
    }

    static void ExpectWalked(const Transform& t, Vector3 probe) {
        EXPECT_TRUE(SameBits(t.position(), Walked::Position(t)));
        EXPECT_TRUE(SameBits(t.rotation(), Walked::Rotation(t)));
        EXPECT_TRUE(SameBits(t.lossyScale(), Walked::LossyScale(t)));
        EXPECT_TRUE(SameBits(t.localPosition(), Walked::LocalPosition(t)));
        EXPECT_TRUE(SameBits(t.TransformPoint(probe), Walked::TransformPoint(t, probe)));
        EXPECT_TRUE(SameBits(t.InverseTransformPoint(probe), Walked::InverseTransformPoint(t, probe)));
        if (const RectTransform* rt = t.AsRect()) {
            EXPECT_TRUE(SameBits(rt->rect(), Walked::RectOf(*rt)));
        }
    }
};

// Random trees of plain and rectangle transforms, changed one value at a time (moves, turns, scales
// through zero, new parents with and without keeping the world place, anchors, pivots, sizes), read in
// part between changes so that some kept values are stale and others are not: every world value is the
// walked one, bit for bit.
TEST_F(TransformCacheTest, KeptWorldValuesEqualTheWalkedOnesOnRandomTrees) {
    for (int tree = 0; tree < 20; ++tree) {
        SCOPED_TRACE("tree " + std::to_string(tree));
        std::vector<SceneObject*> all;
        for (int i = 0; i < 24; ++i) {
            // all.empty() is tested first because Pick(0) would ask for a range from 0 to -1.
            // Pick(i) chooses among the i objects already made; one later object in five becomes a
            // root.
            SceneObject* parent = all.empty() || Pick(5) == 0 ? nullptr : all[static_cast<size_t>(Pick(i))];
            std::string name = "n" + std::to_string(i);
            all.push_back(Pick(2) ? SceneObject::CreateWithRect(name, parent)
                                  : SceneObject::Create(name, parent));
        }
        for (int step = 0; step < 300; ++step) {
            Change(all[static_cast<size_t>(Pick(static_cast<int>(all.size())))], all);
            for (int r = Pick(4); r > 0; --r)
                (void)all[static_cast<size_t>(Pick(static_cast<int>(all.size())))]->transform().position();
            // The full check runs after steps 9, 19 and so on, 30 times a tree. It reads every
            // transform, so running it on each step would leave hardly any stale value for the
            // next change to meet.
            if (step % 10 != 9) continue;
            Vector3 probe{Uniform(-30, 30), Uniform(-30, 30), Uniform(-1, 1)};
            for (SceneObject* o : all) {
                SCOPED_TRACE(o->name() + " at step " + std::to_string(step));
                ExpectWalked(o->transform(), probe);
                // EXPECT does not stop the test, and one wrong parent would repeat its failure in
                // everything below it.
                if (HasFailure()) return;
            }
        }
        // Destroying a root takes its subtree along, so the objects with a parent are left out.
        for (SceneObject* o : all)
            if (!o->parent()) SceneObject::Destroy(o);
        Tick();
    }
}

// Readers that keep their own copies (physics) tell a moved transform by its version: a change of the
// object or of any parent moves it on, and reading or setting a value to what it was does not.
TEST_F(TransformCacheTest, TheWorldVersionMovesOnExactlyWhenSomethingAboveOrHereChanged) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* mid = SceneObject::Create("Mid", root);
    SceneObject* leaf = SceneObject::Create("Leaf", mid);
    SceneObject* other = SceneObject::Create("Other");
    Transform& t = leaf->transform();
    (void)t.position();
    uint64_t v = t.worldVersion();

    (void)t.position();
    t.SetLocalPosition(t.localPosition());
    // `other` is not above the leaf yet, so this must not show. The last case moves it again once
    // it is the parent and expects the opposite.
    other->transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(t.worldVersion(), v) << "nothing here or above changed";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Run in this order on one scene: the last case relies on the one before it having moved the
    // leaf under `other`.
    const std::vector<Case> cases = {
        {"the root moved",
         [&] {
             root->transform().SetLocalPosition({1, 2, 0});
         }},
        {"the middle turned",
         [&] {
             mid->transform().SetLocalEulerAngles({0, 0, 30});
         }},
        {"the middle scaled",
         [&] {
             mid->transform().SetLocalScale({2, 2, 1});
         }},
        {"the leaf moved",
         [&] {
             t.SetLocalPosition({0, 1, 0});
         }},
        {"a new parent", [&] { leaf->SetParent(other, false); }},
        {"the new parent moved",
         [&] {
             other->transform().SetLocalPosition({7, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)t.position();
        // Taken after a fresh read of the position, so each case is measured from an up-to-date
        // leaf and not from the case before.
        v = t.worldVersion();
        c.change();
        EXPECT_NE(t.worldVersion(), v);
        EXPECT_TRUE(SameBits(t.position(), Walked::Position(t)));
    }
}

// Equal values that differ in the sign of a zero are stored as given, and later arithmetic can tell
// them apart (atan2 of a turned-away axis): the kept world values follow.
TEST_F(TransformCacheTest, ANegativeZeroReplacingAZeroReachesTheWorldValues) {
    SceneObject* parent = SceneObject::CreateWithRect("Parent");
    SceneObject* child = SceneObject::CreateWithRect("Child", parent);
    Transform& t = child->transform();
    RectTransform* prt = parent->rectTransform();
    // 0.0f == -0.0f holds, so a change check made with == could store the new sign without marking
    // the child stale, and its kept values would still carry the old one.
    const std::vector<std::pair<const char*, std::function<void(float)>>> setters = {
        {"scale",
         [&](float z) {
             parent->transform().SetLocalScale({z, 1, 1});
         }},
        {"position",
         [&](float z) {
             parent->transform().SetLocalPosition({z, 0, 0});
         }},
        {"anchored position",
         [&](float z) {
             prt->SetAnchoredPosition({z, 0});
         }},
        {"size",
         [&](float z) {
             prt->SetSizeDelta({z, 10});
         }},
        {"rotation",
         [&](float z) {
             parent->transform().SetLocalRotation({0, 0, z, 1});
         }},
    };
    // The parent is not reset between setters: its x scale stays at -0.0 after the first, so the
    // others work under a flattened axis.
    for (const auto& [what, set] : setters) {
        SCOPED_TRACE(what);
        set(0.0f);
        (void)t.position();
        set(-0.0f);
        ExpectWalked(t, {-0.0f, 0.0f, -0.0f});
    }
}

}  // namespace
