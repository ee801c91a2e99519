#pragma once
// What this session of play amounted to, for the end-of-session report: the runs that ended, their
// scores and lengths, and whether the game is in the stretch of live play whose frames the report measures.

#include <cstdint>
#include <vector>

namespace floe {

class SessionStats {
  public:
    // Called by the world when a run reaches its game-over screen.
    static void RunEnded(int32_t score);
    // Called by the world each time a run goes live, and when a run goes on after a continue (which
    // ends again with a score of its own).
    static void RunStarted();
    static void RunContinued();
    static const std::vector<int32_t>& Scores();
    // Game seconds from going live to the game-over screen, one per ended run, in the order of Scores.
    static const std::vector<float>& RunSeconds();
    static int RunsEnded();
    // Live play that counts for the per-frame figures: a run is live and the first run began at least
    // `warmUpSeconds` of game time ago.
    static bool InMeasuredPlay(float warmUpSeconds = 60);
    static void Reset();
};

}  // namespace floe
