#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween::Tween(const Sequence& sequence) : TweenHandle(static_cast<const TweenRef&>(sequence)) {}

namespace {

void Adopt(detail::TweenCore* sequence, detail::TweenCore* child, float at) {
    if (child->loops < 0) {
        Log::Warning("A tween with endless loops was put in a sequence; it plays once there");
        child->loops = 1;
    }
    const float place = at + child->delay;
    const float length = child->FullDuration();
    child->delay = 0;
    child->delayDone = true;
    child->parent = sequence;
    sequence->children.push_back({child, place, length});
    sequence->duration = std::max(sequence->duration, place + length);
    sequence->manager->Adopt(child);
}

void ShiftChildren(detail::TweenCore* sequence, float seconds) {
    for (auto& c : sequence->children)
        c.at += seconds;
    sequence->duration += seconds;
}

}  // namespace

detail::TweenCore* Sequence::Editable() const {
    detail::TweenCore* s = Resolve();
    if (!s) return nullptr;
    if (s->started) {
        Log::Error("A sequence cannot be changed once it has started playing");
        return nullptr;
    }
    return s;
}

Sequence Sequence::Place(const TweenRef& tween, float atSeconds, bool prepend) const {
    detail::TweenCore* s = Editable();
    if (!s) return *this;
    detail::TweenCore* t = tween.Resolve();
    if (!t) {
        Log::Warning("A tween that has already ended was added to a sequence; it was left out");
        return *this;
    }
    bool cycle = false;
    for (const detail::TweenCore* p = s; p; p = p->parent)
        cycle = cycle || p == t;
    if (cycle || !t->isRoot() || t->started) {
        Log::Error(cycle ? "A sequence cannot hold itself"
                         : "A tween that is already playing or in a sequence cannot be added to a sequence");
        return *this;
    }
    if (prepend) {
        ShiftChildren(s, t->delay + t->FullDuration());
        Adopt(s, t, 0);
        s->lastInsertAt = 0;
    } else {
        Adopt(s, t, atSeconds);
        s->lastInsertAt = atSeconds;
    }
    return *this;
}

Sequence Sequence::Append(const TweenRef& tween) const {
    detail::TweenCore* s = Resolve();
    return Place(tween, s ? s->duration : 0, false);
}

Sequence Sequence::Prepend(const TweenRef& tween) const {
    return Place(tween, 0, true);
}

Sequence Sequence::Join(const TweenRef& tween) const {
    detail::TweenCore* s = Resolve();
    return Place(tween, s ? s->lastInsertAt : 0, false);
}

Sequence Sequence::Insert(float atSeconds, const TweenRef& tween) const {
    return Place(tween, detail::ValidSeconds(atSeconds, "place in a sequence"), false);
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (detail::TweenCore* s = Editable()) {
        s->lastInsertAt = s->duration;
        s->duration += detail::ValidSeconds(seconds, "interval");
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (detail::TweenCore* s = Editable()) {
        ShiftChildren(s, detail::ValidSeconds(seconds, "interval"));
        s->lastInsertAt = 0;
    }
    return *this;
}

Sequence Sequence::AddCallback(float atSeconds, detail::Callback callback) const {
    detail::TweenCore* s = Editable();
    if (!s || !callback) return *this;
    const float at = atSeconds < 0 ? s->duration : detail::ValidSeconds(atSeconds, "callback place");
    detail::TweenCore* node = s->manager->Create(detail::NodeKind::Callback);
    node->onComplete = std::move(callback);
    Adopt(s, node, at);
    s->lastInsertAt = at;
    return *this;
}

}  // namespace engine
