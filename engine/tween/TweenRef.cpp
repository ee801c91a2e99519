#include "engine/tween/TweenRef.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenRef::TweenRef(detail::TweenCore* core) {
    if (!core || !core->manager) return;
    _slot = core->slot;
    _generation = core->generation;
    _manager = core->manager->id();
}

detail::TweenCore* TweenRef::Resolve() const {
    if (_manager == 0) return nullptr;
    TweenManager* m = TweenManager::Existing();
    if (!m || m->id() != _manager) return nullptr;
    return m->Resolve(_slot, _generation);
}

bool TweenRef::IsActive() const {
    return Resolve() != nullptr;
}

bool TweenRef::IsPlaying() const {
    const detail::TweenCore* c = Resolve();
    return c && c->isPlaying();
}

bool TweenRef::IsComplete() const {
    const detail::TweenCore* c = Resolve();
    return c && c->complete;
}

float TweenRef::Elapsed(bool includeLoops) const {
    const detail::TweenCore* c = Resolve();
    return c ? c->Elapsed(includeLoops) : 0.0f;
}

float TweenRef::Duration(bool includeLoops) const {
    const detail::TweenCore* c = Resolve();
    if (!c) return 0;
    return includeLoops ? c->FullDuration() : c->duration;
}

int TweenRef::CompletedLoops() const {
    const detail::TweenCore* c = Resolve();
    return c ? c->completedLoops : 0;
}

void TweenRef::Complete() const {
    detail::TweenCore* c = Resolve();
    if (!c) return;
    if (!c->isRoot()) {
        Log::Warning("A tween inside a sequence cannot be completed on its own; complete the sequence");
        return;
    }
    c->Complete();
}

void TweenRef::Kill(bool complete) const {
    if (detail::TweenCore* c = Resolve()) c->Kill(complete);
}

}  // namespace engine
