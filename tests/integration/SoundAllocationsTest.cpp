// Sound in steady live play allocates nothing at the malloc level, the OpenAL mixer's thread and the
// music's decoder included: the game scene as the game builds it, the bot playing, frames paced to the
// wall clock so that the music streams and the effects sound as long as a player hears them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "game/play/audio/AudioController.h"
#include "game/play/game_flow/WorldController.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/TestSupport.h"
#include "tools/malloc_counter/MallocCounter.h"

namespace floe::test {
namespace {

bool Playing() {
    const WorldController* world = WorldController::Instance();
    return world && world->GamePlaying();
}

// Frames of 1/60 s, each when the wall clock has reached it.
class PacedGame {
  public:
    explicit PacedGame(InProcessGame& game) : _game(game), _next(std::chrono::steady_clock::now()) {}
    void Tick() {
        _next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(_next);
        _game.Tick();
    }

  private:
    InProcessGame& _game;
    std::chrono::steady_clock::time_point _next;
};

int EffectsSounding(const AudioController& audio) {
    int sounding = 0;
    for (const engine::AudioSource* s : audio.SoundEffectSources())
        sounding += s->isPlaying() ? 1 : 0;
    return sounding;
}

// Not met yet, for reasons outside the sound: a save (at every fish) hashes through libcrypto, which
// allocates for each digest; a pooled object's animator builds its tables when first woken; and the
// controller adds an effect source whenever all of its sources are busy, up to its limit. What is left of
// the sound itself is a clip meeting a source for the first time (bufferBinds). Run it with
// --gtest_also_run_disabled_tests; the sound alone is held to it in GameSoundTest.
TEST(SoundAllocations, DISABLED_SteadyPlayOfMusicAndEffectsAllocatesNothing) {
    if (MallocCounter::level() != MallocCounter::Level::Malloc)
        GTEST_SKIP() << "this build counts " << MallocCounter::levelName()
                     << " only (the sanitizer owns malloc); OpenAL's allocations cannot be seen";
    TempDir dir;
    InProcessGame game(dir.path(), {.autoplay = true, .seed = 3});
    ASSERT_TRUE(game.error().empty()) << game.error();
    for (int i = 0; i < 120 * 60 && !Playing(); ++i)
        game.Tick();
    ASSERT_TRUE(Playing()) << "the bot did not start a run within two minutes";
    AudioController* audio = AudioController::Instance();
    ASSERT_NE(audio, nullptr);
    engine::AudioDevice* device = engine::AudioDevice::Current();
    ASSERT_TRUE(device && device->isOpen());

    // Warm-up in real time: every effect the run plays has met a source of its own.
    PacedGame paced(game);
    for (int i = 0; i < 8 * 60; ++i)
        paced.Tick();

    const engine::AudioSource* music = nullptr;
    for (const engine::AudioSource* s : audio->BackgroundMusicSources())
        if (s->isPlaying()) music = s;
    ASSERT_NE(music, nullptr) << "no track plays";
    const float musicFrom = music->time();
    const int64_t rebinds = device->bufferBinds();
    int framesWithEffects = 0, frames = 0;
    const uint64_t before = MallocCounter::count();
    for (int i = 0; i < 12 * 60 && Playing() && music->isPlaying(); ++i, ++frames) {
        paced.Tick();
        framesWithEffects += EffectsSounding(*audio) > 0 ? 1 : 0;
    }
    const uint64_t made = MallocCounter::count() - before;
    ASSERT_GT(frames, 5 * 60) << "the run or the track ended too soon to judge";
    ASSERT_GT(framesWithEffects, frames / 10) << "too few effects played to judge";
    ASSERT_GT(music->time() - musicFrom, 4.0f) << "the music did not stream meanwhile";
    EXPECT_EQ(made, 0u) << "allocations over " << frames << " frames of play";
    EXPECT_EQ(device->bufferBinds(), rebinds) << "effects were bound anew to their sources";
}

}  // namespace
}  // namespace floe::test
