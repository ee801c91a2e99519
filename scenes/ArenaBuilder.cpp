#include "scenes/ArenaBuilder.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/play/gameplay/CameraMovement.h"
#include "game/play/gameplay/IceCrack.h"
#include "game/play/gameplay/Snowpile.h"
#include "scenes/GameplayPrefabs.h"
#include "scenes/PlayLinks.h"
#include "scenes/SceneStyle.h"

namespace floe {

namespace {

using engine::SceneObject;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;

// ---- designer values of the arena ------------------------------------------------------------------
constexpr float kCameraHalfHeight = 7.5f;              // world units shown above and below the player
constexpr float kFloeHalfWidth = 6.45f;                // the walkable floe, edge of the water area (x)
constexpr float kFloeHalfHeight = 10.35f;              // and (y)
constexpr float kFloeShapeExponent = 2.8f;             // 2 is an ellipse; higher is squarer, like the drawing
constexpr int kWaterEdgeSegments = 48;                 // boxes of the "Bounds" ring round the floe
constexpr float kWaterEdgeThickness = 1.2f;            // how deep the ring reaches into the water
constexpr float kPlayerLinearDrag = 2.0f;              // a slide coasts about 2.5 units
constexpr float kPlayerRadius = 0.35f;                 // the player's contact circle
constexpr float kCrackReformationSeconds = 7.0f;       // a crack heals one stage after this long undisturbed
constexpr float kCrackTriggerRadius = 1.0f;            // where stepping on and off a patch counts
constexpr float kHoleSmallRadius = 0.3f;               // water in danger zone 1
constexpr float kHoleLargeRadius = 0.7f;               // water in danger zone 2
constexpr float kPileRadius = 0.45f;                   // pickup area of a snowpile
constexpr float kPileRegrowSeconds = 3.0f;             // a pile regrows one snowball this often
constexpr float kIglooRadius = 1.05f;                  // snowballs burst on the dome
constexpr Vector2 kCameraBoundUpperLeft{-3.0f, 4.6f};  // the camera's centre stays in this box, so
constexpr Vector2 kCameraBoundLowerRight{3.0f, -4.6f};  // the floe fills the view with water at its edges
constexpr float kStaticAreaMargin = 0.25f;  // slack round the camera's reach for the static picture

// Igloos sit near the edge; snowpiles in a ring round the middle, weak ice between them.
const Vector2 kIgloos[] = {{-3.9f, 7.4f}, {4.0f, -7.6f}};
const Vector2 kSnowpiles[] = {{-3.2f, 3.6f}, {3.3f, 3.2f}, {-3.0f, -3.6f}, {3.4f, -3.0f}, {0.0f, 7.6f}};
const Vector2 kCracks[] = {{-4.3f, 0.2f}, {4.2f, 0.8f},   {-1.6f, 5.6f},
                           {1.9f, -5.8f}, {-3.6f, -7.0f}, {3.8f, 6.6f}};
// Penguins waddle in from round the edge of the floe. A spawn lands up to a unit off its point in x and
// y, so each point keeps that square, a penguin's radius and a little more inside the outline, and off
// the weak ice, whose holes would take a penguin the moment it lands.
const Vector2 kSpawnPoints[] = {{-1.0f, 8.5f},  {1.2f, 8.5f},  {-4.6f, 2.8f},  {4.6f, 3.0f},
                                {-4.6f, -2.4f}, {4.6f, -2.4f}, {-1.0f, -8.5f}, {1.0f, -8.5f}};

SpriteRenderer* AddSprite(SceneObject* o, const std::string& path, const std::string& layer, int order,
                          bool isStatic = false) {
    SpriteRenderer::Def d;
    d.sprite = Sprite::Load(path);
    d.sortingLayer = layer;
    d.sortingOrder = order;
    d.isStatic = isStatic;
    return o->AddComponent<SpriteRenderer>(d);
}

engine::CircleCollider2D* AddTrigger(SceneObject* o, float radius) {
    engine::CircleCollider2D::Def c;
    c.radius = radius;
    c.isTrigger = true;
    return o->AddComponent<engine::CircleCollider2D>(c);
}

// A point on the floe's outline at angle `t` (radians).
Vector2 Outline(float t, float a, float b, float n) {
    float c = std::cos(t), s = std::sin(t);
    auto pw = [n](float v) { return std::copysign(std::pow(std::fabs(v), 2.0f / n), v); };
    return {a * pw(c), b * pw(s)};
}

void BuildWater(SceneObject* world) {
    // Tiles wide enough that the camera never sees past them.
    SceneObject* water = SceneObject::Create("Water", world);
    const float tile = 5.12f;
    for (int ix = -3; ix < 3; ++ix) {
        for (int iy = -4; iy < 4; ++iy) {
            SceneObject* t = SceneObject::Create("Water Tile", water);
            t->transform().SetLocalPosition({(ix + 0.5f) * tile, (iy + 0.5f) * tile, 0});
            AddSprite(t, "world/water.svg", "Background", 0, true);
        }
    }
    // The "Bounds" ring: walking off the floe anywhere is a fall into the water.
    SceneObject* edge = SceneObject::Create("Water Edge", world);
    for (int i = 0; i < kWaterEdgeSegments; ++i) {
        float t0 = 2 * engine::kPi * i / kWaterEdgeSegments;
        float t1 = 2 * engine::kPi * (i + 1) / kWaterEdgeSegments;
        Vector2 p0 = Outline(t0, kFloeHalfWidth, kFloeHalfHeight, kFloeShapeExponent);
        Vector2 p1 = Outline(t1, kFloeHalfWidth, kFloeHalfHeight, kFloeShapeExponent);
        Vector2 along = p1 - p0;
        Vector2 outward = Vector2{along.y, -along.x}.Normalized();
        Vector2 centre = (p0 + p1) * 0.5f + outward * (kWaterEdgeThickness * 0.5f);
        SceneObject* box = SceneObject::Create("Water Edge " + std::to_string(i), edge);
        box->SetTag("Bounds");
        box->SetLayer(layers::kWater);
        box->transform().SetPosition({centre.x, centre.y, 0});
        box->transform().SetRotation(
            engine::Quaternion::Euler(0, 0, std::atan2(along.y, along.x) * engine::kRad2Deg));
        engine::BoxCollider2D::Def d;
        d.size = {along.Magnitude() + 0.3f, kWaterEdgeThickness};  // overlap so no gap opens between boxes
        d.isTrigger = true;
        box->AddComponent<engine::BoxCollider2D>(d);
    }
}

std::vector<engine::SpritePtr> Sprites(const char* pattern, int count) {
    std::vector<engine::SpritePtr> sprites;
    for (int i = 0; i < count; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, pattern, i);
        sprites.push_back(Sprite::Load(path));
    }
    return sprites;
}

IceCrack* BuildCrack(SceneObject* parent, Vector2 at, int index) {
    SceneObject* patch = SceneObject::Create("Ice Crack " + std::to_string(index), parent);
    patch->transform().SetLocalPosition({at.x, at.y, 0});
    patch->SetLayer(layers::kIce);
    AddSprite(patch, "world/ice_crack_0.svg", "Ice", 1);
    AddTrigger(patch, kCrackTriggerRadius);
    auto hole = [&](const char* name, float radius) {
        SceneObject* zone = SceneObject::Create(name, patch);
        SceneObject* water = SceneObject::Create("Hole", zone);
        water->SetTag("Bounds");
        water->SetLayer(layers::kWater);
        AddTrigger(water, radius);
        return zone;
    };
    IceCrack::Def d;
    d.crackSprites = Sprites("world/ice_crack_%d.svg", 4);
    d.reformationTime = kCrackReformationSeconds;
    d.dangerZone1 = hole("Danger Zone 1", kHoleSmallRadius);
    d.dangerZone2 = hole("Danger Zone 2", kHoleLargeRadius);
    return patch->AddComponent<IceCrack>(std::move(d));
}

Snowpile* BuildSnowpile(SceneObject* parent, Vector2 at, int index) {
    SceneObject* pile = SceneObject::Create("Snowpile " + std::to_string(index), parent);
    pile->transform().SetLocalPosition({at.x, at.y, 0});
    pile->SetTag("Snowpile");
    pile->SetLayer(layers::kIce);
    AddSprite(pile, "world/snowpile_5.svg", "Ice", 2);
    AddTrigger(pile, kPileRadius);
    Snowpile::Def d;
    d.regenerationTimerMax = kPileRegrowSeconds;
    d.pileSprites = Sprites("world/snowpile_%d.svg", 6);
    return pile->AddComponent<Snowpile>(std::move(d));
}

PlayerParts BuildPlayer(SceneObject* world) {
    PlayerParts p;
    p.object = SceneObject::Create("Player", world);
    p.object->SetTag("Player");
    p.object->SetLayer(layers::kCharacters);
    engine::Rigidbody2D::Def body;
    body.linearDrag = kPlayerLinearDrag;
    body.fixedRotation = true;
    p.rigidbody = p.object->AddComponent<engine::Rigidbody2D>(body);
    AddTrigger(p.object, kPlayerRadius);
    auto part = [&](const char* name, const char* sprite, int order) {
        SceneObject* o = SceneObject::Create(name, p.object);
        return AddSprite(o, sprite, "Characters", order);
    };
    p.feet = part("Feet", "world/player_feet.svg", 20);
    p.body = part("Body", "world/player_body.svg", 21);
    p.scarf = part("Scarf", "world/scarves/scarf_01.svg", 22);
    p.arm = part("Arm", "world/player_arm.svg", 23);
    p.head = part("Head", "world/player_head.svg", 24);
    p.footAnimator = p.feet->sceneObject()->AddComponent<engine::Animator>(PlayerFeetAnimation());
    p.bodyAnimator = p.body->sceneObject()->AddComponent<engine::Animator>(PlayerBodyAnimation());
    p.armAnimator = p.arm->sceneObject()->AddComponent<engine::Animator>(PlayerArmAnimation());
    p.launchPoint = SceneObject::Create("Launch Point", p.object);
    p.launchPoint->transform().SetLocalPosition({0, 0.45f, 0});
    return p;
}

}  // namespace

bool OnFloe(const Arena& arena, float x, float y, float margin) {
    float a = arena.floeHalfWidth - margin, b = arena.floeHalfHeight - margin;
    if (a <= 0 || b <= 0) return false;
    return std::pow(std::fabs(x / a), arena.floeShapeExponent) +
               std::pow(std::fabs(y / b), arena.floeShapeExponent) <
           1.0f;
}

Arena BuildArena() {
    SetUpArenaCollisionMatrix();
    Arena arena;
    arena.floeHalfWidth = kFloeHalfWidth;
    arena.floeHalfHeight = kFloeHalfHeight;
    arena.floeShapeExponent = kFloeShapeExponent;

    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    engine::Camera::Def cam;
    cam.orthographicSize = kCameraHalfHeight;
    cam.backgroundColor = style::kWater;
    // What the camera can ever show: its centre's bounds widened by half a 9:16 view, so the water and
    // the floe are drawn once per window size.
    const float reachX = kCameraHalfHeight * 9.0f / 16.0f + kStaticAreaMargin;
    const float reachY = kCameraHalfHeight + kStaticAreaMargin;
    cam.staticArea = {kCameraBoundUpperLeft.x - reachX, kCameraBoundLowerRight.y - reachY,
                      kCameraBoundLowerRight.x - kCameraBoundUpperLeft.x + 2 * reachX,
                      kCameraBoundUpperLeft.y - kCameraBoundLowerRight.y + 2 * reachY};
    arena.camera = cameraObject->AddComponent<engine::Camera>(cam);

    arena.world = SceneObject::Create("World");
    SceneObject* centre = SceneObject::Create("Camera Default Centre", arena.world);
    SceneObject* upperLeft = SceneObject::Create("Camera Bound Upper Left", arena.world);
    upperLeft->transform().SetPosition({kCameraBoundUpperLeft.x, kCameraBoundUpperLeft.y, 0});
    SceneObject* lowerRight = SceneObject::Create("Camera Bound Lower Right", arena.world);
    lowerRight->transform().SetPosition({kCameraBoundLowerRight.x, kCameraBoundLowerRight.y, 0});
    cameraObject->AddComponent<CameraMovement>(CameraMovement::Def{upperLeft, lowerRight, centre})
        ->links()
        .activeUI = ActiveScreen;

    BuildWater(arena.world);
    SceneObject* floe = SceneObject::Create("Floe", arena.world);
    AddSprite(floe, "world/floe.svg", "Ice", 0, true);

    SceneObject* scenery = SceneObject::Create("Igloos", arena.world);
    for (Vector2 at : kIgloos) {
        SceneObject* igloo = SceneObject::Create("Igloo", scenery);
        igloo->SetTag("Igloo");
        igloo->SetLayer(layers::kScenery);
        igloo->transform().SetLocalPosition({at.x, at.y, 0});
        AddSprite(igloo, "world/igloo.svg", "Default", 0);
        AddTrigger(igloo, kIglooRadius);
    }
    SceneObject* ice = SceneObject::Create("Weak Ice", arena.world);
    int index = 0;
    for (Vector2 at : kCracks)
        arena.cracks.push_back(BuildCrack(ice, at, index++));
    SceneObject* piles = SceneObject::Create("Snowpiles", arena.world);
    index = 0;
    for (Vector2 at : kSnowpiles)
        arena.snowpiles.push_back(BuildSnowpile(piles, at, index++));
    SceneObject* spawns = SceneObject::Create("Spawn Points", arena.world);
    for (Vector2 at : kSpawnPoints) {
        SceneObject* s = SceneObject::Create("Spawn Point", spawns);
        s->transform().SetLocalPosition({at.x, at.y, 0});
        arena.spawnpoints.push_back(s);
    }
    arena.dropsContainer = SceneObject::Create("Drops Container", arena.world);
    arena.enemyContainer = SceneObject::Create("Enemy Container", arena.world);
    arena.ammoContainer = SceneObject::Create("Ammo Container", arena.world);
    arena.player = BuildPlayer(arena.world);

    // Floating popups over world objects live on a world-space canvas.
    SceneObject* worldCanvas = SceneObject::CreateWithRect("World Canvas");
    engine::Canvas::Def canvas;
    canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas.sortingLayer = "WorldUI";
    worldCanvas->AddComponent<engine::Canvas>(canvas);
    // One canvas unit is one world unit, the scale of the pools the popups come from: a popup keeps its
    // world size when it moves onto the canvas while its pop-in scales it in the canvas's terms, so the two
    // must agree or the popup shrinks to a speck.
    worldCanvas->rectTransform()->SetSizeDelta({20, 30});
    arena.worldCanvas = worldCanvas->rectTransform();
    return arena;
}

}  // namespace floe
