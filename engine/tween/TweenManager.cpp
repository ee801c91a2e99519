#include "engine/tween/TweenManager.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace {
constexpr size_t kInitialCapacity = 256;
}

TweenManager::TweenManager() : _id(_nextId++) {
    _all.reserve(kInitialCapacity);
    _free.reserve(kInitialCapacity);
    _roots.reserve(kInitialCapacity);
}

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Own<TweenManager>() : nullptr;
}

TweenManager* TweenManager::Existing() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindOwned<TweenManager>() : nullptr;
}

void TweenManager::Reserve(size_t count) {
    _all.reserve(count);
    _free.reserve(count);
    while (_all.size() < count) {
        _all.push_back(std::make_unique<detail::TweenCore>());
        detail::TweenCore* core = _all.back().get();
        core->slot = static_cast<uint32_t>(_all.size() - 1);
        core->manager = this;
        _free.push_back(core);
    }
}

detail::TweenCore* TweenManager::Create(detail::NodeKind kind) {
    detail::TweenCore* core;
    if (!_free.empty()) {
        core = _free.back();
        _free.pop_back();
    } else {
        _all.push_back(std::make_unique<detail::TweenCore>());
        core = _all.back().get();
        core->slot = static_cast<uint32_t>(_all.size() - 1);
        core->manager = this;
    }
    core->kind = kind;
    _roots.push_back({core, core->rootSerial});
    ++_liveRoots;
    return core;
}

detail::TweenCore* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= _all.size()) return nullptr;
    detail::TweenCore* core = _all[slot].get();
    return core->generation == generation ? core : nullptr;
}

void TweenManager::Adopt(detail::TweenCore* node) {
    ++node->rootSerial;
    if (!node->killed) --_liveRoots;
    _dirty = true;
}

void TweenManager::NoteKilled(detail::TweenCore* node) {
    if (node->isRoot()) --_liveRoots;
    _dirty = true;
}

bool TweenManager::IsLiveRoot(const Entry& e) const {
    return e.core->rootSerial == e.serial && !e.core->killed;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    if (_updating) return;  // a callback ticking the engine again must not run tweens inside their own step
    _updating = true;
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = _roots[i];
        if (!IsLiveRoot(e)) continue;
        detail::TweenCore* core = e.core;
        const float dt = core->independentUpdate ? unscaledDt : scaledDt;
        if (!(dt > 0) || !core->isPlaying()) continue;
        try {
            core->Advance(dt);
            if (!core->killed && core->complete && core->autoKill) core->Kill(false);
        } catch (const std::exception& ex) {
            Log::Exception(std::string("A tween stopped: ") + ex.what(), "TweenManager.Update ()");
            core->Kill(false);
        } catch (...) {
            Log::Exception("A tween stopped: unknown exception", "TweenManager.Update ()");
            core->Kill(false);
        }
    }
    _updating = false;
    if (_dirty) Sweep();
}

void TweenManager::Sweep() {
    _dirty = false;
    size_t out = 0;
    for (size_t i = 0; i < _roots.size(); ++i) {
        const Entry e = _roots[i];
        if (e.core->rootSerial != e.serial) continue;  // adopted by a sequence, or already recycled
        if (e.core->killed) {
            Recycle(e.core);
            continue;
        }
        _roots[out++] = e;
    }
    _roots.resize(out);
}

void TweenManager::Recycle(detail::TweenCore* core) {
    for (const auto& child : core->children)
        Recycle(child.node);
    ++core->rootSerial;
    if (!core->killed) ++core->generation;
    core->Reset();
    _free.push_back(core);
}

void TweenManager::KillLinked(const SceneObject* object) {
    if (!object || _liveRoots == 0) return;
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = _roots[i];
        if (IsLiveRoot(e) && e.core->LinkedTo(object)) e.core->Kill(false);
    }
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = _roots[i];
        if (!IsLiveRoot(e)) continue;
        e.core->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = _roots[i];
        if (!IsLiveRoot(e) || !e.core->Involves(target)) continue;
        e.core->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Complete(const void* target) {
    if (!target) return 0;
    int done = 0;
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = _roots[i];
        if (!IsLiveRoot(e) || e.core->complete || e.core->loops < 0 || !e.core->Involves(target)) continue;
        e.core->Complete();
        ++done;
    }
    return done;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (const Entry& e : _roots)
        if (IsLiveRoot(e) && e.core->isPlaying() && e.core->Involves(target)) return true;
    return false;
}

}  // namespace engine
