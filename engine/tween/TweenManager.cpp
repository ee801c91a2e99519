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

TweenManager::TweenManager() : id_(nextId_++) {
    all_.reserve(kInitialCapacity);
    free_.reserve(kInitialCapacity);
    roots_.reserve(kInitialCapacity);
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
    all_.reserve(count);
    free_.reserve(count);
    while (all_.size() < count) {
        all_.push_back(std::make_unique<detail::TweenCore>());
        detail::TweenCore* core = all_.back().get();
        core->slot = static_cast<uint32_t>(all_.size() - 1);
        core->manager = this;
        free_.push_back(core);
    }
}

detail::TweenCore* TweenManager::Create(detail::NodeKind kind) {
    detail::TweenCore* core;
    if (!free_.empty()) {
        core = free_.back();
        free_.pop_back();
    } else {
        all_.push_back(std::make_unique<detail::TweenCore>());
        core = all_.back().get();
        core->slot = static_cast<uint32_t>(all_.size() - 1);
        core->manager = this;
    }
    core->kind = kind;
    roots_.push_back({core, core->rootSerial});
    ++liveRoots_;
    return core;
}

detail::TweenCore* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= all_.size()) return nullptr;
    detail::TweenCore* core = all_[slot].get();
    return core->generation == generation ? core : nullptr;
}

void TweenManager::Adopt(detail::TweenCore* node) {
    ++node->rootSerial;
    if (!node->killed) --liveRoots_;
    dirty_ = true;
}

void TweenManager::NoteKilled(detail::TweenCore* node) {
    if (node->isRoot()) --liveRoots_;
    dirty_ = true;
}

bool TweenManager::IsLiveRoot(const Entry& e) const {
    return e.core->rootSerial == e.serial && !e.core->killed;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    if (updating_) return;  // a callback ticking the engine again must not run tweens inside their own step
    updating_ = true;
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = roots_[i];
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
    updating_ = false;
    if (dirty_) Sweep();
}

void TweenManager::Sweep() {
    dirty_ = false;
    size_t out = 0;
    for (size_t i = 0; i < roots_.size(); ++i) {
        const Entry e = roots_[i];
        if (e.core->rootSerial != e.serial) continue;  // adopted by a sequence, or already recycled
        if (e.core->killed) {
            Recycle(e.core);
            continue;
        }
        roots_[out++] = e;
    }
    roots_.resize(out);
}

void TweenManager::Recycle(detail::TweenCore* core) {
    for (const auto& child : core->children)
        Recycle(child.node);
    ++core->rootSerial;
    if (!core->killed) ++core->generation;
    core->Reset();
    free_.push_back(core);
}

void TweenManager::KillLinked(const SceneObject* object) {
    if (!object || liveRoots_ == 0) return;
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = roots_[i];
        if (IsLiveRoot(e) && e.core->LinkedTo(object)) e.core->Kill(false);
    }
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = roots_[i];
        if (!IsLiveRoot(e)) continue;
        e.core->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = roots_[i];
        if (!IsLiveRoot(e) || !e.core->Involves(target)) continue;
        e.core->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Complete(const void* target) {
    if (!target) return 0;
    int done = 0;
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = roots_[i];
        if (!IsLiveRoot(e) || e.core->complete || e.core->loops < 0 || !e.core->Involves(target)) continue;
        e.core->Complete();
        ++done;
    }
    return done;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (const Entry& e : roots_)
        if (IsLiveRoot(e) && e.core->isPlaying() && e.core->Involves(target)) return true;
    return false;
}

}  // namespace engine
