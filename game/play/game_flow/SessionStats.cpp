/*
 * Keeps the session's tallies in one function-local static, reached through static calls. A run's
 * length is the game clock at RunEnded minus the clock at the latest RunStarted or RunContinued,
 * so one of those two must come first.
 */
#include "game/play/game_flow/SessionStats.h"

#include "engine/core/Time.h"
#include "game/play/game_flow/WorldController.h"

namespace floe {

namespace {
struct State {
    std::vector<int32_t> scores;
    std::vector<float> runSeconds;
    bool started = false;
    float firstRunStart = 0;
    float runStart = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SessionStats::RunEnded(int32_t score) {
    S().scores.push_back(score);
    S().runSeconds.push_back(engine::Time::time() - S().runStart);
}

void SessionStats::RunStarted() {
    S().runStart = engine::Time::time();
    // Later runs move only runStart, so the warm-up is counted once, from the first run, until
    // Reset.
    if (S().started) return;
    S().started = true;
    S().firstRunStart = engine::Time::time();
}

void SessionStats::RunContinued() {
    S().runStart = engine::Time::time();
}

const std::vector<int32_t>& SessionStats::Scores() {
    return S().scores;
}
const std::vector<float>& SessionStats::RunSeconds() {
    return S().runSeconds;
}
int SessionStats::RunsEnded() {
    return static_cast<int>(S().scores.size());
}

bool SessionStats::InMeasuredPlay(float warmUpSeconds) {
    WorldController* world = WorldController::Instance();
    return S().started && world && world->GamePlaying() &&
           engine::Time::time() - S().firstRunStart >= warmUpSeconds;
}

// References handed out earlier by Scores and RunSeconds stay valid but then show empty lists.
void SessionStats::Reset() {
    S() = State{};
}

}  // namespace floe
