/*
 * Plays the assembled gameplay scene frame by frame and checks its rules: ammunition, hits,
 * penguin behaviour, slides, ice, drops, camera and the ways a run ends. A test places the player,
 * penguins, snowballs or drops, lets time pass with Tick or RunFor so that movement and contacts
 * are worked out, then reads the outcome from the player, the world or the objects themselves.
 * Placing alone has no effect on play until a tick follows. Snowballs, penguins and drops come
 * from the shared pools, and timing margins are kept small so that a rule is seen just before and
 * just after it acts.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/play/gameplay/CameraMovement.h"
#include "game/play/gameplay/IceCrack.h"
#include "game/play/gameplay/SnowballView.h"
#include "game/play/gameplay/Snowpile.h"
#include "tests/game/play/gameplay/GameplayFixture.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using floe::EnemyType;
using floe::EnemyView;
using floe::GameStateType;

class GameplayRulesTest : public floe::test::GameplayFixture {
  protected:
    // A snowball thrown by a penguin (layer 7) or the player (layer 6), placed at `at` flying along `dir`.
    SceneObject* Snowball(Vector2 at, Vector2 dir, int layer) {
        // A pooled object counts as taken only once it has left the pool's container. Without the
        // re-parenting below, the next request could hand out this same snowball again.
        SceneObject* o = floe::PoolController::Instance()->GetPooledObject(floe::PoolType::Snowball);
        o->SetActive(true);
        o->SetParent(_arena.ammoContainer, true);
        o->transform().SetPosition({at.x, at.y, 0});
        // The flag given here and the layer set next both tell who threw it, so they have to
        // agree: layer 7 gives true, layer 6 gives false.
        o->GetComponent<floe::SnowballView>()->Setup({dir.x, dir.y, 0}, layer == 7);
        o->SetLayer(layer);
        return o;
    }
    floe::Snowpile* PileAt(size_t i) { return _arena.snowpiles[i]; }
    // Both sides' snowballs share one container, so the layer picks out the penguins' own, and
    // inactive children are left out.
    int PenguinSnowballsInFlight() {
        int n = 0;
        for (auto* c : _arena.ammoContainer->children())
            n += c->activeInHierarchy() && c->layer() == 7 ? 1 : 0;
        return n;
    }
    Vector2 Where(SceneObject* o) { return {o->transform().position().x, o->transform().position().y}; }
};

TEST_F(GameplayRulesTest, PickingUpSnowballsTakesWhatFitsAndLeavesTheRest) {
    struct Case {
        int thrown;  // snowballs thrown first, from the full five
        int pile;
        int handAfter, pileAfter;
    };
    // In the first case two throws leave three of five, so two of the pile's four fit: five in
    // hand, two left. In the last the hand is empty and the pile holds only three, so all three
    // are taken and the hand stays short of five.
    const Case cases[] = {{2, 4, 5, 2}, {5, 5, 5, 0}, {5, 3, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "thrown " << c.thrown << ", pile " << c.pile);
        // Refills the hand, since the throws are counted from a full five and the case before may
        // have ended with fewer.
        _player->PlayerSetup();
        PlacePlayer({0, 0});
        Tick(2);
        for (int i = 0; i < c.thrown; ++i)
            _player->ThrowSnowball();
        floe::Snowpile* pile = PileAt(0);
        // Set while the player is still away, so the pickup sees this count and not the one the
        // pile had before.
        pile->_snowballCount = c.pile;
        PlacePlayer(Where(pile->sceneObject()));
        Tick(3);
        EXPECT_EQ(_player->CurrentAmmo(), c.handAfter);
        EXPECT_EQ(pile->_snowballCount, c.pileAfter);
        // Leaves the pile again, so that the next case arrives at it anew with its own count.
        PlacePlayer({0, 0});
        Tick(3);
    }
}

TEST_F(GameplayRulesTest, ThrowingWithoutSnowballsThrowsNothing) {
    for (int i = 0; i < 5; ++i)
        _player->ThrowSnowball();
    // No tick runs between this count and the next, so no snowball can land or expire in the
    // meantime and a difference could only come from the extra throw.
    const int flying = ActiveChildren(_arena.ammoContainer);
    _player->ThrowSnowball();
    EXPECT_EQ(ActiveChildren(_arena.ammoContainer), flying);
    EXPECT_EQ(_player->CurrentAmmo(), 0);
}

TEST_F(GameplayRulesTest, HitsCostHeartsOutsideInvulnerabilityAndTheThirdEndsTheRun) {
    PlacePlayer({0, 0});
    Tick(2);
    auto hitNow = [&] {
        // Starts one unit to the left and flies right. The 0.3 s that follow are long enough for
        // it to arrive, yet short enough for a second hit to fall within the first one's
        // invulnerability.
        Snowball({-1.0f, 0}, {1, 0}, 7);
        RunFor(0.3f);
    };
    hitNow();
    EXPECT_EQ(_player->CurrentHealth(), 2);
    hitNow();  // still invulnerable from the first
    EXPECT_EQ(_player->CurrentHealth(), 2);
    // Outlasts the invulnerability, so the next hit counts again.
    RunFor(1.0f);
    hitNow();
    EXPECT_EQ(_player->CurrentHealth(), 1);
    RunFor(1.0f);
    hitNow();
    EXPECT_EQ(_player->CurrentHealth(), 0);
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GameOverAnimation);
    // Tells this ending from a fall into the water, which leaves the flag false.
    EXPECT_TRUE(_player->_diedToSnowball);
}

TEST_F(GameplayRulesTest, TheThrowersOwnSnowballsPassThrough) {
    PlacePlayer({0, 0});
    // Five units away a soldier neither approaches nor flees, so it stays on the line y = 5 along
    // which the snowballs are thrown. The player's line, y = 0, is well clear of it.
    EnemyView* penguin = PlacePenguin(EnemyType::Soldier, {0, 5});
    Tick(2);
    Snowball({-1, 0}, {1, 0}, 6);  // the player's own, through the player
    Snowball({-1, 5}, {1, 0}, 7);  // a penguin's, through a penguin
    RunFor(0.5f);
    EXPECT_EQ(_player->CurrentHealth(), 3);
    EXPECT_FALSE(penguin->IsDead());
    Snowball({-1, 5}, {1, 0}, 6);  // the player's, at the penguin
    RunFor(0.5f);
    EXPECT_TRUE(penguin->IsDead());
    EXPECT_EQ(floe::SaveGameController::Instance()->SaveGameData().Score, 1);
}

TEST_F(GameplayRulesTest, SoldierApproachesAtEightFleesAtThreeAndHoldsBetween) {
    struct Case {
        float distance;
        float change;  // sign of the change of distance after a frame
    };
    // With the player at y = -4 the penguins stand at y = 4, -1 and 1.
    const Case cases[] = {{8.0f, -1}, {3.0f, +1}, {5.0f, 0}};
    PlacePlayer({0, -4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EnemyView* penguin = PlacePenguin(EnemyType::Soldier, {0, -4 + c.distance});
        // Measured to the player's fixed place, so only the penguin's own step can change the
        // distance.
        float before = (Where(penguin->sceneObject()) - Vector2{0, -4}).Magnitude();
        Tick();
        float after = (Where(penguin->sceneObject()) - Vector2{0, -4}).Magnitude();
        if (c.change < 0) {
            EXPECT_LT(after, before);
        } else if (c.change > 0) {
            EXPECT_GT(after, before);
        } else {
            EXPECT_NEAR(after, before, 1e-5);
        }
        // Takes this penguin out of play before the next case places its own.
        floe::PoolController::Instance()->ReturnPooledObject(floe::PoolType::Penguin, penguin->sceneObject());
    }
}

TEST_F(GameplayRulesTest, ThrowsComeAfterFiveSecondsAndOneFrameInRange) {
    PlacePlayer({0, -4});
    Tick();
    // Five units from the player: in range to throw, and at the distance a soldier holds, so
    // walking does not disturb the timing.
    EnemyView* penguin = PlacePenguin(EnemyType::Soldier, {0, 1});
    // The countdown runs on from the penguin's last life; it throws in the frame after it drops below 0.
    const float wait = penguin->ThrowTimer();
    float waited = 0;
    // The limit of 12 s makes a penguin that never throws fail the checks below instead of looping
    // for ever.
    while (PenguinSnowballsInFlight() == 0 && waited < 12) {
        Tick();
        waited += floe::test::kStep;
    }
    EXPECT_GT(waited, wait);
    // Time is counted in whole frames. One frame may be needed to carry the countdown below 0 and
    // one more to throw, hence two steps of slack; the small extra absorbs rounding in the sum.
    EXPECT_LE(waited, wait + 2 * floe::test::kStep + 1e-4f);
    EXPECT_FLOAT_EQ(penguin->ThrowTimer(), 5.0f);
    // The next one: five seconds and one frame later. Snowballs that hit come back to the pool, so
    // watch the penguin's own countdown restart instead of counting snowballs.
    waited = 0;
    float last = penguin->ThrowTimer();
    while (waited < 12) {
        Tick();
        waited += floe::test::kStep;
        if (penguin->ThrowTimer() > last) break;  // reset to 5 by a throw
        // Follows the countdown down frame by frame, so the first rise must be a restart.
        last = penguin->ThrowTimer();
    }
    EXPECT_GT(waited, 5.0f);
    EXPECT_LE(waited, 5.0f + 2 * floe::test::kStep + 1e-3f);
}

TEST_F(GameplayRulesTest, SliderThrowsThreeAtOnce) {
    PlacePlayer({0, -4});
    Tick();
    EnemyView* penguin = PlacePenguin(EnemyType::Slider, {0, 1});
    // The extra 0.1 s covers the frame of the throw, and the count comes soon after it, while all
    // three are still in the air.
    RunFor(penguin->ThrowTimer() + 0.1f);
    EXPECT_EQ(PenguinSnowballsInFlight(), 3);
}

TEST_F(GameplayRulesTest, KamikazeBigSnowballHurtsThePlayerAndKnocksOutItsCarrier) {
    PlacePlayer({0, 0});
    // Close enough to reach the player within the 2 s below. One contact has two results: the
    // player loses one heart of three and the carrier is knocked out.
    EnemyView* kamikaze = PlacePenguin(EnemyType::Kamikaze, {0, 2.5f});
    RunFor(2.0f);
    EXPECT_TRUE(kamikaze->IsDead());
    EXPECT_EQ(_player->CurrentHealth(), 2);
}

TEST_F(GameplayRulesTest, KamikazeKnockedOutByASnowballIsHarmlessAndItsBallBursts) {
    PlacePlayer({0, 0});
    Tick();
    // Far enough away for the thrown snowball to arrive before the big one reaches the player.
    EnemyView* kamikaze = PlacePenguin(EnemyType::Kamikaze, {0, 4.0f});
    Tick();
    SceneObject* ball = kamikaze->sceneObject()->FindChild("Big Snowball");
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(ball->activeSelf());
    _player->ThrowSnowball();
    // Stops in the frame of the knock-out, so that the passes below begin while the carrier has
    // only just fallen. The limit ends the wait if the throw misses.
    for (int i = 0; i < 120 && !kamikaze->IsDead(); ++i)
        Tick();
    ASSERT_TRUE(kamikaze->IsDead());
    const int health = _player->CurrentHealth();
    // Walk through the fallen carrier's ball again and again while it lies there, on the far side from
    // the carrier so that nothing it drops is picked up.
    const Vector2 ahead = (Where(ball) - Where(kamikaze->sceneObject())).Normalized();
    const Vector2 at = Where(ball) + ahead * 0.4f;
    for (int touch = 0; touch < 3; ++touch) {
        PlacePlayer(at);
        Tick(2);
        // Moves clear of the ball between touches, so each return is a new contact.
        PlacePlayer({at.x + 2, at.y - 2});
        Tick(2);
    }
    EXPECT_EQ(_player->CurrentHealth(), health);
    RunFor(0.3f);
    // The carrier has to be in play still, or the ball could have gone along with it and the next
    // check would prove nothing about the burst.
    ASSERT_TRUE(kamikaze->sceneObject()->activeSelf()) << "the carrier still lies there";
    EXPECT_FALSE(ball->activeSelf()) << "the ball's burst ends it";
    EXPECT_EQ(ActiveChildren(_arena.dropsContainer), 0) << "no drop rolled by the faded ball";
}

TEST_F(GameplayRulesTest, SlideLastsItsTimeAndIsRefusedOutsidePlay) {
    PlacePlayer({0, 0});
    Tick();
    _player->EnterSlide();
    EXPECT_TRUE(_player->IsSliding());
    RunFor(2.1f);  // the slide is over; its cool-down (1.5 s) ended too
    EXPECT_FALSE(_player->IsSliding());
    _player->EnterSlide();
    EXPECT_TRUE(_player->IsSliding());
    // Lets the second slide and its cool-down run out before the run ends, so the refusal below
    // can come only from the state of the game.
    RunFor(2.1f);
    _world->GameOver();
    RunFor(0.5f);
    _player->EnterSlide();
    EXPECT_FALSE(_player->IsSliding());
    EXPECT_EQ(_player->SlideTimerCooldown(), 0) << "a refused slide starts no cool-down";
}

// The shipped slide outlasts its cool-down, which hides the cool-down; a short slide shows it.
class ShortSlideTest : public GameplayRulesTest {
  protected:
    // A slide of 0.4 s with a cool-down of 1.5 s leaves a gap in which the player no longer slides
    // but may not slide again.
    void TunePlayer(floe::PlayerController::Def& def) override {
        def.slideDuration = 0.4f;
        def.slideCooldown = 1.5f;
    }
};

TEST_F(ShortSlideTest, SlideIsRefusedUntilItsCoolDownRunsOut) {
    PlacePlayer({0, 0});
    Tick();
    _player->EnterSlide();
    ASSERT_TRUE(_player->IsSliding());
    RunFor(0.6f);
    ASSERT_FALSE(_player->IsSliding()) << "the slide is over";
    const float left = _player->SlideTimerCooldown();
    ASSERT_GT(left, 0.5f);
    _player->EnterSlide();
    EXPECT_FALSE(_player->IsSliding()) << "the cool-down is still running";
    // No time has passed since the value was read, so even a restart at the full length would
    // show.
    EXPECT_FLOAT_EQ(_player->SlideTimerCooldown(), left) << "a refused slide does not restart it";
    // The margin of 0.05 s carries the clock past the end of the cool-down despite whole frames
    // and rounding.
    RunFor(left + 0.05f);
    _player->EnterSlide();
    EXPECT_TRUE(_player->IsSliding());
}

TEST_F(GameplayRulesTest, WalkingOffWeakIceCracksItAndDropsCannotRestOnIt) {
    floe::IceCrack* crack = _arena.cracks[0];
    Vector2 at = Where(crack->sceneObject());
    PlacePlayer(at);
    Tick(3);
    EXPECT_EQ(crack->CrackStage(), 0);  // stepping on does not crack it
    // Leaving the patch is what cracks it, one stage for each departure.
    PlacePlayer({0, 0});
    Tick(3);
    EXPECT_EQ(crack->CrackStage(), 1);

    // The first stage is enough for the ice to swallow a drop. The player is back at the origin,
    // so the fish does not vanish by being picked up.
    SceneObject* fish = floe::PoolController::Instance()->GetPooledObject(floe::PoolType::FishDrop);
    fish->SetActive(true);
    fish->SetParent(_arena.dropsContainer, true);
    fish->transform().SetPosition({at.x, at.y, 0});
    Tick(4);
    EXPECT_FALSE(fish->activeSelf());
}

TEST_F(GameplayRulesTest, PilesRegrowAfterFiveSecondsThenEveryThree) {
    floe::Snowpile* pile = PileAt(1);
    pile->LoseSnowballs(5);
    pile->ResetBalls();
    // Two taken from the refilled five leave three, which gives room to watch two balls grow back.
    pile->LoseSnowballs(2);
    const float first = pile->RegenerationTimer();
    // Counted from the moment the timer shows 0, the checks fall at -0.05, +0.05, +2.95 and +3.1
    // s. The first ball is due at 0 and the second at +3, so each is bracketed closely.
    RunFor(first - 0.05f);
    EXPECT_EQ(pile->_snowballCount, 3);
    RunFor(0.1f);
    EXPECT_EQ(pile->_snowballCount, 4);
    RunFor(2.9f);
    EXPECT_EQ(pile->_snowballCount, 4);
    RunFor(0.15f);
    EXPECT_EQ(pile->_snowballCount, 5);
}

TEST_F(GameplayRulesTest, WalkingIntoTheWaterEndsTheRunWithASplash) {
    PlacePlayer({0, 0});
    Tick(2);
    PlacePlayer({20, 0});
    // Just past the edge of the ice on the right.
    PlacePlayer({_arena.floeHalfWidth + 0.3f, 0});
    Tick(3);
    EXPECT_EQ(_world->CurrentGameState(), GameStateType::GameOverAnimation);
    EXPECT_FALSE(_player->_diedToSnowball);
}

TEST_F(GameplayRulesTest, CameraFollowsWithinItsBoundsAndParksOutsidePlay) {
    engine::Transform& cam = _arena.camera->transform();
    // The limits are read from the scene's own markers, so the expected values follow them if they
    // are moved.
    const engine::Vector3 upperLeft =
        _arena.world->FindChild("Camera Bound Upper Left")->transform().position();
    const engine::Vector3 lowerRight =
        _arena.world->FindChild("Camera Bound Lower Right")->transform().position();
    struct Case {
        const char* where;
        Vector2 player;
        Vector2 camera;
    };
    // Each axis is limited by itself. At (5.5, 2) only x goes beyond its bound, so the camera
    // takes the bound's x and keeps the player's y of 2.
    const Case cases[] = {
        {"inside the bounds", {1.0f, -1.5f}, {1.0f, -1.5f}},
        {"right of them", {5.5f, 2.0f}, {lowerRight.x, 2.0f}},
        {"left of them", {-5.0f, -1.0f}, {upperLeft.x, -1.0f}},
        {"above them", {1.0f, 8.0f}, {1.0f, upperLeft.y}},
        {"below them", {-1.0f, -8.0f}, {-1.0f, lowerRight.y}},
    };
    for (const Case& c : cases) {
        PlacePlayer(c.player);
        // One frame is enough: the camera goes straight to its place and does not ease towards it.
        Tick();
        EXPECT_FLOAT_EQ(cam.position().x, c.camera.x) << c.where;
        EXPECT_FLOAT_EQ(cam.position().y, c.camera.y) << c.where;
        EXPECT_FLOAT_EQ(cam.position().z, -10) << c.where;
    }
    // The last case left the camera at x = -1. Being other than 0, it tells a held view from the
    // parked one at the origin.
    const float x = cam.position().x;
    _world->GameOver();
    Tick();
    EXPECT_FLOAT_EQ(cam.position().x, x);  // the end keeps the last live view
    _ui->PopUI();
    _ui->PushUI(floe::UIType::MainMenu);
    Tick();
    EXPECT_FLOAT_EQ(cam.position().x, 0);
    EXPECT_FLOAT_EQ(cam.position().y, 0);
}

TEST_F(GameplayRulesTest, EachLeavingCracksAStageOpeningItsOwnHoleAndStillIceHeals) {
    floe::IceCrack* crack = _arena.cracks[0];
    SceneObject* zone1 = crack->sceneObject()->FindChild("Danger Zone 1");
    SceneObject* zone2 = crack->sceneObject()->FindChild("Danger Zone 2");
    ASSERT_TRUE(zone1 && zone2);
    // On the patch but clear of its widest hole, so the player never falls in.
    const Vector2 onPatch = Where(crack->sceneObject()) + Vector2{1.15f, 0};
    struct Stage {
        int stage;
        bool zone1, zone2;
    };
    // The first hole is open at stage 2 only and the second at stage 3 only, so they are never
    // open together. The fourth departure shows that stage 3 is the last.
    const Stage stages[] = {{1, false, false}, {2, true, false}, {3, false, true}, {3, false, true}};
    for (const Stage& s : stages) {
        PlacePlayer(onPatch);
        Tick(3);
        PlacePlayer({0, 0});
        Tick(3);
        EXPECT_EQ(crack->CrackStage(), s.stage);
        EXPECT_EQ(zone1->activeSelf(), s.zone1) << "stage " << s.stage;
        EXPECT_EQ(zone2->activeSelf(), s.zone2) << "stage " << s.stage;
    }
    // Confirms that the player never fell through an open hole during the four passes.
    ASSERT_EQ(_world->CurrentGameState(), GameStateType::GamePlaying);
    // Left alone, it heals a stage each healing time.
    const float heal = crack->ReformationTimer();
    // Checked 0.1 s before and 0.1 s after the first healing. Two more healing times then bring
    // the total to three, enough for stages 3, 2 and 1 to close.
    RunFor(heal - 0.1f);
    EXPECT_EQ(crack->CrackStage(), 3);
    RunFor(0.2f);
    EXPECT_EQ(crack->CrackStage(), 2);
    EXPECT_TRUE(zone1->activeSelf());
    RunFor(2 * heal);
    EXPECT_EQ(crack->CrackStage(), 0);
    EXPECT_FALSE(zone1->activeSelf() || zone2->activeSelf());
}

TEST_F(GameplayRulesTest, AHeartHealsOnlyBelowFullHealth) {
    PlacePlayer({0, 0});
    Tick(2);
    auto heartOnPlayer = [&] {
        SceneObject* heart = floe::PoolController::Instance()->GetPooledObject(floe::PoolType::HeartDrop);
        heart->SetActive(true);
        heart->SetParent(_arena.dropsContainer, true);
        heart->transform().SetPosition({0, 0, 0});
        Tick(3);
        EXPECT_FALSE(heart->activeSelf()) << "picked up";
    };
    const int full = _player->CurrentHealth();
    // At full health the heart is used up all the same, but adds nothing.
    heartOnPlayer();
    EXPECT_EQ(_player->CurrentHealth(), full);
    Snowball({-1.0f, 0}, {1, 0}, 7);
    RunFor(0.3f);
    ASSERT_EQ(_player->CurrentHealth(), full - 1);
    heartOnPlayer();
    EXPECT_EQ(_player->CurrentHealth(), full);
}

TEST_F(GameplayRulesTest, TheGameOverTextTellsHowTheRunEnded) {
    PlacePlayer({0, 0});
    Tick(2);
    for (int hit = 0; hit < 3; ++hit) {
        Snowball({-1.0f, 0}, {1, 0}, 7);
        // Long enough for the invulnerability to pass between hits and, after the third, for the
        // closing animation to reach GameOver, where the text is read.
        RunFor(1.5f);
    }
    ASSERT_EQ(_world->CurrentGameState(), GameStateType::GameOver);
    EXPECT_EQ(_deathText->text(), "Ouch, you got hit by too many snowballs!");

    // The HUD has to be on top before the new run starts, because the start animation's timer
    // stands still under other screens.
    _ui->PushUI(floe::UIType::Game);
    _world->StartGame();
    RunFor(1.0f);
    ASSERT_EQ(_world->CurrentGameState(), GameStateType::GamePlaying);
    // A second ending in the same scene also shows that the text is set anew and not left over
    // from the first.
    PlacePlayer({_arena.floeHalfWidth + 0.3f, 0});
    RunFor(1.6f);
    ASSERT_EQ(_world->CurrentGameState(), GameStateType::GameOver);
    EXPECT_EQ(_deathText->text(), "Splash! You fell off the ice!");
}

}  // namespace
