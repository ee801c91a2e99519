#include "game_flow/SessionStats.h"

#include "engine/core/Time.h"
#include "game_flow/WorldController.h"

namespace floe {

namespace {
struct State {
    std::vector<int32_t> scores;
    bool started = false;
    float firstRunStart = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SessionStats::RunEnded(int32_t score) {
    S().scores.push_back(score);
}

void SessionStats::RunStarted() {
    if (S().started) return;
    S().started = true;
    S().firstRunStart = engine::Time::time();
}

const std::vector<int32_t>& SessionStats::Scores() {
    return S().scores;
}
int SessionStats::RunsEnded() {
    return static_cast<int>(S().scores.size());
}

bool SessionStats::InMeasuredPlay(float warmUpSeconds) {
    WorldController* world = WorldController::Instance();
    return S().started && world && world->GamePlaying() &&
           engine::Time::time() - S().firstRunStart >= warmUpSeconds;
}

void SessionStats::Reset() {
    S() = State{};
}

}  // namespace floe
