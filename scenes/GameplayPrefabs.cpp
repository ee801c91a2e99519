#include "scenes/GameplayPrefabs.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/gameplay/BigSnowball.h"
#include "game/play/gameplay/EnemyView.h"
#include "game/play/gameplay/SnowballView.h"
#include "game/play/gameplay/Splash.h"
#include "scenes/WorldPopupsBuilder.h"

namespace floe {

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::SceneObject;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vector3;

// ---- designer values of the run's objects ---------------------------------------------------------
constexpr float kSnowballSpeed = 6.5f;       // units per second; a dodge needs a step or a slide
constexpr float kSnowballRadius = 0.14f;     // contact size of a thrown snowball
constexpr float kCharacterRadius = 0.35f;    // contact size of the player and a penguin
constexpr float kBigSnowballRadius = 0.28f;  // the kamikaze's big snowball
constexpr float kFishRadius = 0.25f;         // fish drop pickup size
constexpr float kHeartRadius = 0.22f;        // heart drop pickup size
constexpr float kImpactSeconds = 0.18f;      // how long a snowball's burst shows before it goes back
constexpr float kSplashSeconds = 0.6f;       // the splash animation, three frames
constexpr float kSliderSpreadDegrees = 25;   // the slider's extra throws fan out this much
constexpr float kLaunchAhead = 0.42f;        // a penguin's throw starts this far in front of it

SpriteRenderer* AddSprite(SceneObject* o, const std::string& path, const std::string& layer, int order,
                          engine::Color color = engine::Color::White()) {
    SpriteRenderer::Def d;
    d.sprite = Sprite::Load(path);
    d.sortingLayer = layer;
    d.sortingOrder = order;
    d.color = color;
    return o->AddComponent<SpriteRenderer>(d);
}

engine::Rigidbody2D* AddMovedBody(SceneObject* o) {
    engine::Rigidbody2D::Def body;
    body.bodyType = engine::Rigidbody2D::BodyType::Kinematic;
    body.fixedRotation = true;
    return o->AddComponent<engine::Rigidbody2D>(body);
}

engine::CircleCollider2D* AddTrigger(SceneObject* o, float radius) {
    engine::CircleCollider2D::Def c;
    c.radius = radius;
    c.isTrigger = true;
    return o->AddComponent<engine::CircleCollider2D>(c);
}

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    return c;
}

// A snowball's flight and its burst: the burst puffs up and fades, then tells its owner it has ended.
engine::AnimatorControllerPtr SnowballAnimation(const char* endEvent) {
    auto flying = Clip("Flying", 1, true);
    flying->transforms.push_back({"", AnimationClip::Property::Scale, {{0, {1, 1, 1}}}});
    auto impact = Clip("Impact", kImpactSeconds, false);
    impact->transforms.push_back(
        {"", AnimationClip::Property::Scale, {{0, {1, 1, 1}}, {kImpactSeconds, {1.9f, 1.9f, 1}}}});
    impact->colors.push_back({"", {{0, {1, 1, 1, 1}}, {kImpactSeconds, {1, 1, 1, 0}}}});
    impact->events.push_back({kImpactSeconds, endEvent});
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Impact", AnimatorController::ParameterType::Trigger}};
    c->states = {{"Flying", flying}, {"Impact", impact}};
    c->transitions = {
        {AnimatorController::kAnyState, "Impact", {{"Impact", AnimatorController::ConditionMode::If}}}};
    return c;
}

engine::AnimatorControllerPtr BigSnowballAnimation() {
    auto carried = Clip("Carried", 1.2f, true);
    carried->transforms.push_back(
        {"", AnimationClip::Property::Scale, {{0, {1, 1, 1}}, {0.6f, {1.08f, 1.08f, 1}}, {1.2f, {1, 1, 1}}}});
    auto impact = Clip("Impact", 0.25f, false);
    impact->transforms.push_back(
        {"", AnimationClip::Property::Scale, {{0, {1, 1, 1}}, {0.25f, {1.8f, 1.8f, 1}}}});
    impact->colors.push_back({"", {{0, {1, 1, 1, 1}}, {0.25f, {1, 1, 1, 0}}}});
    impact->events.push_back({0.25f, "ImpactEnd"});
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Impact", AnimatorController::ParameterType::Trigger}};
    c->states = {{"Carried", carried}, {"Impact", impact}};
    c->transitions = {
        {AnimatorController::kAnyState, "Impact", {{"Impact", AnimatorController::ConditionMode::If}}}};
    return c;
}

engine::AnimatorControllerPtr SplashAnimation() {
    auto splash = Clip("Splash", kSplashSeconds, false);
    splash->sprites.push_back({"",
                               {{0, Sprite::Load("world/splash_0.svg")},
                                {kSplashSeconds / 3, Sprite::Load("world/splash_1.svg")},
                                {2 * kSplashSeconds / 3, Sprite::Load("world/splash_2.svg")}}});
    splash->colors.push_back(
        {"", {{0, {1, 1, 1, 1}}, {kSplashSeconds * 0.7f, {1, 1, 1, 1}}, {kSplashSeconds, {1, 1, 1, 0}}}});
    splash->events.push_back({kSplashSeconds, "SplashEnd"});
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Splash", splash}};
    return c;
}

// A drop bobs gently so it catches the eye on the ice.
engine::AnimatorControllerPtr DropAnimation() {
    auto bob = Clip("Bob", 1.0f, true);
    bob->transforms.push_back(
        {"", AnimationClip::Property::Scale, {{0, {1, 1, 1}}, {0.5f, {1.12f, 1.12f, 1}}, {1.0f, {1, 1, 1}}}});
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Bob", bob}};
    return c;
}

// Penguin feet waddle while it moves; the game never stops them, so they always waddle.
engine::AnimatorControllerPtr PenguinFeetAnimation() {
    auto waddle = Clip("Waddle", 0.36f, true);
    waddle->sprites.push_back({"",
                               {{0, Sprite::Load("world/penguin_feet_step_a.svg")},
                                {0.18f, Sprite::Load("world/penguin_feet_step_b.svg")}}});
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Waddle", waddle}};
    return c;
}

engine::ParticleSystem::Def Burst(const char* sprite, int count, engine::ParticleSystem::Range speed,
                                  engine::ParticleSystem::Range size, float lifetime, engine::Color color) {
    engine::ParticleSystem::Def d;
    d.maxParticles = count + 4;
    d.duration = lifetime;
    d.playOnAwake = false;
    d.bursts = {{0, count, count}};
    d.startLifetime = {lifetime * 0.6f, lifetime};
    d.startSpeed = speed;
    d.startSize = size;
    d.startRotation = {0, 360};
    d.angularVelocity = {-180, 180};
    d.startColor = color;
    d.shape = engine::ParticleSystem::Shape::Circle;
    d.radius = 0.15f;
    d.colorOverLifetime = {{0, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 0.8f}}, {1, {1, 1, 1, 0}}};
    d.sizeOverLifetime = {{0, 0.6f}, {0.3f, 1}, {1, 0.7f}};
    d.sprite = Sprite::Load(sprite);
    return d;
}

engine::Prefab ParticlePrefab(std::string name, engine::ParticleSystem::Def def) {
    return engine::Prefab(name, [name, def](SceneObject* parent) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->AddComponent<engine::ParticleSystem>(def);
        return o;
    });
}

SceneObject* BuildPenguin(SceneObject* parent) {
    SceneObject* root = SceneObject::Create("Penguin", parent);
    root->SetTag("Enemy");
    root->SetLayer(layers::kCharacters);
    engine::Rigidbody2D* body = AddMovedBody(root);
    AddTrigger(root, kCharacterRadius);

    SceneObject* feet = SceneObject::Create("Feet", root);
    SpriteRenderer* feetSprite = AddSprite(feet, "world/penguin_feet.svg", "Characters", 10);
    feet->AddComponent<engine::Animator>(PenguinFeetAnimation());
    SceneObject* bodyObject = SceneObject::Create("Body", root);
    SpriteRenderer* bodySprite = AddSprite(bodyObject, "world/penguin_body_upright.svg", "Characters", 11);
    SceneObject* downedHair = SceneObject::Create("Downed Hair", root);
    SpriteRenderer* downedHairSprite =
        AddSprite(downedHair, "world/penguin_hair_downed.svg", "Characters", 12);
    SceneObject* arm = SceneObject::Create("Arm", root);
    SpriteRenderer* armSprite = AddSprite(arm, "world/penguin_arm.svg", "Characters", 13);
    SceneObject* head = SceneObject::Create("Head", root);
    AddSprite(head, "world/penguin_head.svg", "Characters", 14);
    SceneObject* hair = SceneObject::Create("Hair", head);
    SpriteRenderer* hairSprite = AddSprite(hair, "world/penguin_hair.svg", "Characters", 15);

    SceneObject* launch = SceneObject::Create("Launch Point", root);
    launch->transform().SetLocalPosition({0, kLaunchAhead, 0});
    SceneObject* launchA = SceneObject::Create("Launch Point A", root);
    launchA->transform().SetLocalPosition({0, kLaunchAhead, 0});
    launchA->transform().SetLocalEulerAngles({0, 0, kSliderSpreadDegrees});
    SceneObject* launchB = SceneObject::Create("Launch Point B", root);
    launchB->transform().SetLocalPosition({0, kLaunchAhead, 0});
    launchB->transform().SetLocalEulerAngles({0, 0, -kSliderSpreadDegrees});

    SceneObject* big = SceneObject::Create("Big Snowball", root);
    big->transform().SetLocalPosition({0, 0.55f, 0});
    big->SetLayer(layers::kPenguinSnowball);
    SpriteRenderer* bigSprite = AddSprite(big, "world/big_snowball.svg", "Characters", 16);
    AddTrigger(big, kBigSnowballRadius);
    big->AddComponent<engine::Animator>(BigSnowballAnimation());
    big->AddComponent<BigSnowball>(BigSnowball::Def{bigSprite});
    big->SetActive(false);

    EnemyView::Def d;
    d.launchPoint = launch;
    d.launchPointA = launchA;
    d.launchPointB = launchB;
    d.uprightBody = Sprite::Load("world/penguin_body_upright.svg");
    d.fallenBody = Sprite::Load("world/penguin_body_fallen.svg");
    d.head = head;
    d.downedHair = downedHair;
    d.snowball = big;
    d.body = bodyObject;
    d.hairSprite = hairSprite;
    d.downHairSprite = downedHairSprite;
    d.bodySprite = bodySprite;
    d.throwingArm = armSprite;
    d.feet = feetSprite;
    d.rigidbody = body;
    root->AddComponent<EnemyView>(std::move(d));
    downedHair->SetActive(false);
    return root;
}

SceneObject* BuildSnowball(SceneObject* parent) {
    SceneObject* o = SceneObject::Create("Snowball", parent);
    AddMovedBody(o);
    AddTrigger(o, kSnowballRadius);
    SpriteRenderer* sprite = AddSprite(o, "world/snowball.svg", "Characters", 30);
    o->AddComponent<engine::Animator>(SnowballAnimation("ImpactEnd"));
    SnowballView::Def d;
    d.moveSpeed = kSnowballSpeed;
    d.spriteRenderer = sprite;
    d.links.scoredOnPenguin = ShowScorePopup;
    o->AddComponent<SnowballView>(d);
    return o;
}

SceneObject* BuildDrop(SceneObject* parent, const char* name, const char* tag, const char* sprite,
                       float radius) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->SetTag(tag);
    o->SetLayer(layers::kDrops);
    AddMovedBody(o);
    AddTrigger(o, radius);
    AddSprite(o, sprite, "Default", 5);
    o->AddComponent<engine::Animator>(DropAnimation());
    return o;
}

SceneObject* BuildSplash(SceneObject* parent) {
    SceneObject* o = SceneObject::Create("Splash", parent);
    AddSprite(o, "world/splash_0.svg", "Effects", 0);
    o->AddComponent<engine::Animator>(SplashAnimation());
    o->AddComponent<Splash>();
    return o;
}

GameplayPrefabs MakePrefabs() {
    GameplayPrefabs p;
    p.penguin = engine::Prefab("Penguin", BuildPenguin);
    p.snowball = engine::Prefab("Snowball", BuildSnowball);
    p.fishDrop = engine::Prefab("Fish Drop", [](SceneObject* parent) {
        return BuildDrop(parent, "Fish Drop", "FishDrop", "world/fish.svg", kFishRadius);
    });
    p.heartDrop = engine::Prefab("Heart Drop", [](SceneObject* parent) {
        return BuildDrop(parent, "Heart Drop", "HeartDrop", "world/heart.svg", kHeartRadius);
    });
    p.splash = engine::Prefab("Splash", BuildSplash);
    // Effects: a puff where a penguin appears, snow spray where a snowball bursts, flakes where a pile
    // regrows, and ice chips where someone steps on weak ice.
    p.spawnPuff = ParticlePrefab(
        "Spawn Puff", Burst("world/puff.svg", 12, {0.6f, 1.6f}, {0.25f, 0.5f}, 0.6f, engine::Color::White()));
    p.snowballHit = ParticlePrefab("Snowball Hit", Burst("world/snow_flake.svg", 10, {1.0f, 2.4f},
                                                         {0.1f, 0.2f}, 0.45f, engine::Color::White()));
    p.snowballSpawn = ParticlePrefab(
        "Snowball Spawn",
        Burst("world/sparkle.svg", 6, {0.3f, 0.9f}, {0.12f, 0.22f}, 0.7f, engine::Color::FromRgb(0xCFE8F7)));
    p.iceBreak = ParticlePrefab("Ice Break", Burst("world/ice_shard.svg", 8, {0.8f, 1.8f}, {0.12f, 0.24f},
                                                   0.5f, engine::Color::FromRgb(0x9ED0EC)));
    return p;
}

}  // namespace

const GameplayPrefabs& Prefabs() {
    static const GameplayPrefabs prefabs = MakePrefabs();
    return prefabs;
}

void SetUpArenaCollisionMatrix() {
    using engine::Physics2D;
    const int all[] = {0,
                       layers::kPlayerSnowball,
                       layers::kPenguinSnowball,
                       layers::kCharacters,
                       layers::kIce,
                       layers::kWater,
                       layers::kDrops,
                       layers::kScenery};
    // Start from "nothing meets", then allow the pairs the game reacts to.
    for (int a : all)
        for (int b : all)
            Physics2D::IgnoreLayerCollision(a, b, true);
    auto meet = [](int a, int b) { Physics2D::IgnoreLayerCollision(a, b, false); };
    for (int l : all)
        meet(layers::kCharacters, l);  // walkers meet everything, each other included
    meet(layers::kPlayerSnowball, layers::kScenery);
    meet(layers::kPenguinSnowball, layers::kScenery);
    meet(layers::kDrops, layers::kIce);
    meet(0, 0);
}

engine::AnimatorControllerPtr PlayerFeetAnimation() {
    auto idle = Clip("Idle", 1, true);
    idle->sprites.push_back({"", {{0, Sprite::Load("world/player_feet.svg")}}});
    idle->transforms.push_back({"", AnimationClip::Property::Scale, {{0, {1, 1, 1}}}});
    auto walk = Clip("Walk", 0.25f, true);
    walk->sprites.push_back({"",
                             {{0, Sprite::Load("world/player_feet_step_a.svg")},
                              {0.125f, Sprite::Load("world/player_feet_step_b.svg")}}});
    walk->transforms.push_back({"", AnimationClip::Property::Scale, {{0, {1, 1, 1}}}});
    auto slide = Clip("Slide", 1, true);
    // Feet tucked in under the body while sliding (scale, so the hit flash tint stays the game's).
    slide->sprites.push_back({"", {{0, Sprite::Load("world/player_feet.svg")}}});
    slide->transforms.push_back({"", AnimationClip::Property::Scale, {{0, {0.6f, 0.6f, 1}}}});
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Walking", AnimatorController::ParameterType::Bool},
                     {"isSliding", AnimatorController::ParameterType::Bool}};
    c->states = {{"Idle", idle}, {"Walk", walk}, {"Slide", slide}};
    using Mode = AnimatorController::ConditionMode;
    c->transitions = {{"Idle", "Slide", {{"isSliding", Mode::If}}},
                      {"Walk", "Slide", {{"isSliding", Mode::If}}},
                      {"Slide", "Idle", {{"isSliding", Mode::IfNot}}},
                      {"Idle", "Walk", {{"Walking", Mode::If}}},
                      {"Walk", "Idle", {{"Walking", Mode::IfNot}}}};
    return c;
}

engine::AnimatorControllerPtr PlayerBodyAnimation() {
    auto idle = Clip("Idle", 1, true);
    idle->transforms.push_back({"", AnimationClip::Property::Scale, {{0, {1, 1, 1}}}});
    auto slide = Clip("Slide", 0.15f, false);
    slide->transforms.push_back(
        {"", AnimationClip::Property::Scale, {{0, {1, 1, 1}}, {0.15f, {1.1f, 0.9f, 1}}}});
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"isSliding", AnimatorController::ParameterType::Bool}};
    c->states = {{"Idle", idle}, {"Slide", slide}};
    using Mode = AnimatorController::ConditionMode;
    c->transitions = {{"Idle", "Slide", {{"isSliding", Mode::If}}},
                      {"Slide", "Idle", {{"isSliding", Mode::IfNot}}}};
    return c;
}

engine::AnimatorControllerPtr PlayerArmAnimation() {
    auto idle = Clip("Idle", 1, true);
    idle->transforms.push_back({"", AnimationClip::Property::Rotation, {{0, {0, 0, 0}}}});
    // The throw: the mitten swings up in front of the face and back.
    auto toss = Clip("Throw", 0.3f, false);
    toss->transforms.push_back(
        {"", AnimationClip::Property::Rotation, {{0, {0, 0, 0}}, {0.1f, {0, 0, 60}}, {0.3f, {0, 0, 0}}}});
    auto slide = Clip("Slide", 0.15f, false);
    slide->transforms.push_back(
        {"", AnimationClip::Property::Rotation, {{0, {0, 0, 0}}, {0.15f, {0, 0, -25}}}});
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Throw", AnimatorController::ParameterType::Trigger},
                     {"isSliding", AnimatorController::ParameterType::Bool}};
    c->states = {{"Idle", idle}, {"Throw", toss}, {"Slide", slide}};
    using Mode = AnimatorController::ConditionMode;
    AnimatorController::Transition back{"Throw", "Idle", {}};
    back.hasExitTime = true;
    c->transitions = {{"Idle", "Throw", {{"Throw", Mode::If}}},
                      back,
                      {"Idle", "Slide", {{"isSliding", Mode::If}}},
                      {"Slide", "Idle", {{"isSliding", Mode::IfNot}}}};
    return c;
}

}  // namespace floe
