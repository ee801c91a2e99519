/*
 * Looks up the current engine's clock on every call, so no reference is kept across engines here.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

const TimeState& Time::R() {
    static const State atRest{};
    Engine* engine = Engine::Current();
    return engine ? engine->time() : atRest;
}

TimeState* Time::W() {
    Engine* engine = Engine::Current();
    return engine ? &engine->time() : nullptr;
}

}  // namespace engine
