#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

const std::string kNoState;

SceneObject* FindTarget(SceneObject* root, const std::string& path) {
    return path.empty() ? root : root->FindChild(path);
}

Vector3 Sample(const std::vector<AnimationClip::VectorKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return Vector3::Lerp(keys[i - 1].value, keys[i].value, f);
        }
    }
    return keys.back().value;
}

Color Sample(const std::vector<AnimationClip::ColorKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return Color::Lerp(keys[i - 1].color, keys[i].color, f);
        }
    }
    return keys.back().color;
}

const SpritePtr* Sample(const std::vector<AnimationClip::SpriteKey>& keys, float t) {
    const SpritePtr* shown = &keys.front().sprite;
    for (const auto& k : keys)
        if (k.time <= t) shown = &k.sprite;
    return shown;
}

}  // namespace

Animator::Animator(const Def& def)
    : _controller(def.controller), _useUnscaledTime(def.useUnscaledTime), _speed(def.speed) {}

void Animator::Awake() {
    Compile();
}

void Animator::Unknown(std::string_view what, std::string_view name) const {
    std::string key = std::string(what) + ":" + std::string(name);
    if (std::find(_reported.begin(), _reported.end(), key) != _reported.end()) return;
    _reported.push_back(key);
    Log::Warning("Animator on '" + sceneObject()->name() + "' has no " + std::string(what) + " '" +
                 std::string(name) + "'");
}

void Animator::Prepare() {
    if (!_tablesBuilt) BuildTables();
}

void Animator::Compile() {
    _compiled = true;
    _state = -1;
    Prepare();
    if (!_controller || _controller->states.empty()) return;
    int first = _controller->defaultState.empty() ? 0 : FindState(_controller->defaultState);
    if (first < 0) {
        Unknown("state", _controller->defaultState);
        first = 0;
    }
    Enter(first);
    ApplyPose();
}

void Animator::BuildTables() {
    _tablesBuilt = true;
    _transitions.clear();
    _values.clear();
    if (!_controller) return;
    for (const auto& p : _controller->parameters)
        _values.push_back(p.type == AnimatorController::ParameterType::Bool && p.defaultValue);
    for (const auto& t : _controller->transitions) {
        CompiledTransition c;
        c.from = t.from == AnimatorController::kAnyState ? -1 : FindState(t.from);
        c.to = FindState(t.to);
        if ((c.from < 0 && t.from != AnimatorController::kAnyState) || c.to < 0) {
            Unknown("state", c.to < 0 ? t.to : t.from);
            continue;
        }
        bool ok = true;
        for (const auto& cond : t.conditions) {
            int p = FindParameter(cond.parameter);
            if (p < 0) {
                Unknown("parameter", cond.parameter);
                ok = false;
            }
            c.conditions.emplace_back(p, cond.mode);
        }
        if (!ok) continue;
        c.hasExitTime = t.hasExitTime;
        c.exitTime = t.exitTime;
        c.canTransitionToSelf = t.canTransitionToSelf;
        _transitions.push_back(std::move(c));
    }
    // Any-state transitions are looked at first, each group in the order given.
    std::stable_partition(_transitions.begin(), _transitions.end(),
                          [](const CompiledTransition& t) { return t.from < 0; });
    if (_controller->states.empty()) return;
    // Room for the targets of the largest state, so that entering states during play allocates nothing.
    size_t transforms = 0, sprites = 0, colors = 0, events = 0;
    for (const auto& state : _controller->states) {
        if (!state.clip) continue;
        transforms = std::max(transforms, state.clip->transforms.size());
        sprites = std::max(sprites, state.clip->sprites.size());
        colors = std::max(colors, state.clip->colors.size());
        events += state.clip->events.size();
    }
    _transformTargets.reserve(transforms);
    _spriteTargets.reserve(sprites);
    _colorTargets.reserve(colors);
    // A listener for each event, as the object's own components add them when first woken.
    _listeners.reserve(events);
}

int Animator::FindParameter(std::string_view name) const {
    if (!_controller) return -1;
    const auto& ps = _controller->parameters;
    for (size_t i = 0; i < ps.size(); ++i)
        if (ps[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindState(std::string_view name) const {
    if (!_controller) return -1;
    const auto& ss = _controller->states;
    for (size_t i = 0; i < ss.size(); ++i)
        if (ss[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    Prepare();  // set before the object was first woken: the tables hold the value from now on
    int p = FindParameter(name);
    if (p < 0) return Unknown("parameter", name);
    _values[static_cast<size_t>(p)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int p = FindParameter(name);
    if (p < 0) {
        Unknown("parameter", name);
        return false;
    }
    if (static_cast<size_t>(p) >= _values.size()) {
        const auto& parameter = _controller->parameters[static_cast<size_t>(p)];
        return parameter.type == AnimatorController::ParameterType::Bool && parameter.defaultValue;
    }
    return _values[static_cast<size_t>(p)];
}

void Animator::SetTrigger(std::string_view name) {
    Prepare();  // set before the object was first woken: the tables hold the value from now on
    int p = FindParameter(name);
    if (p < 0) return Unknown("parameter", name);
    _values[static_cast<size_t>(p)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    Prepare();  // set before the object was first woken: the tables hold the value from now on
    int p = FindParameter(name);
    if (p < 0) return Unknown("parameter", name);
    _values[static_cast<size_t>(p)] = false;
}

void Animator::Play(std::string_view stateName) {
    if (!_compiled) Compile();
    int s = FindState(stateName);
    if (s < 0) return Unknown("state", stateName);
    Enter(s);
    ApplyPose();
}

const std::string& Animator::currentStateName() const {
    return _controller && _state >= 0 ? _controller->states[static_cast<size_t>(_state)].name : kNoState;
}

float Animator::normalizedTime() const {
    if (!_controller || _state < 0) return 0;
    const auto& clip = _controller->states[static_cast<size_t>(_state)].clip;
    if (!clip || clip->length <= 0) return 1;
    return static_cast<float>(_loops) + _stateTime / clip->length;
}

int Animator::AddEventListener(std::string eventName, std::function<void()> listener) {
    _listeners.push_back({_nextListenerId, std::move(eventName), std::move(listener)});
    return _nextListenerId++;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void Animator::Enter(int state) {
    _state = state;
    _stateTime = 0;
    _loops = 0;
    _transformTargets.clear();
    _spriteTargets.clear();
    _colorTargets.clear();
    const auto& clip = _controller->states[static_cast<size_t>(state)].clip;
    if (!clip) return;
    // Found again while missing: a child may be added after the animator woke.
    _transformTargets.assign(clip->transforms.size(), nullptr);
    _spriteTargets.assign(clip->sprites.size(), nullptr);
    _colorTargets.assign(clip->colors.size(), nullptr);
}

void Animator::ResolveTargets(const AnimationClip& clip) {
    SceneObject* root = sceneObject();
    auto renderer = [root](const std::string& path) -> SpriteRenderer* {
        SceneObject* o = FindTarget(root, path);
        return o ? o->GetComponent<SpriteRenderer>() : nullptr;
    };
    for (size_t i = 0; i < clip.transforms.size(); ++i) {
        if (_transformTargets[i]) continue;
        SceneObject* o = FindTarget(root, clip.transforms[i].target);
        if (o)
            _transformTargets[i] = &o->transform();
        else
            Unknown("child", clip.transforms[i].target);
    }
    for (size_t i = 0; i < clip.sprites.size(); ++i) {
        if (_spriteTargets[i]) continue;
        _spriteTargets[i] = renderer(clip.sprites[i].target);
        if (!_spriteTargets[i]) Unknown("sprite renderer on", clip.sprites[i].target);
    }
    for (size_t i = 0; i < clip.colors.size(); ++i) {
        if (_colorTargets[i]) continue;
        _colorTargets[i] = renderer(clip.colors[i].target);
        if (!_colorTargets[i]) Unknown("sprite renderer on", clip.colors[i].target);
    }
}

void Animator::FireBetween(float from, float to, bool includeEnd) {
    const auto& clip = _controller->states[static_cast<size_t>(_state)].clip;
    int state = _state;
    for (const auto& ev : clip->events) {
        if (!(ev.time >= from && (ev.time < to || (includeEnd && ev.time <= to)))) continue;
        // Listeners may add or remove listeners, switch state or deactivate the object.
        for (size_t i = 0; i < _listeners.size(); ++i) {
            if (_listeners[i].name != ev.name || !_listeners[i].fn) continue;
            std::function<void()> fn = _listeners[i].fn;
            fn();
            if (_state != state || !isActiveAndEnabled()) return;
        }
    }
}

void Animator::Advance(float dt) {
    const auto& state = _controller->states[static_cast<size_t>(_state)];
    const AnimationClip* clip = state.clip.get();
    float step = dt * state.speed * _speed;
    if (!clip || clip->length <= 0 || step <= 0) return;
    int entered = _state;
    if (!clip->loop) {
        if (_stateTime >= clip->length) return;
        float next = std::min(_stateTime + step, clip->length);
        float from = _stateTime;
        _stateTime = next;
        FireBetween(from, next, next >= clip->length);
        return;
    }
    float next = _stateTime + step;
    // A very long step (a stalled frame) passes each event at most a few times, not thousands.
    for (int guard = 0; next >= clip->length && guard < 4; ++guard) {
        float from = _stateTime;
        _stateTime = 0;
        ++_loops;
        next -= clip->length;
        FireBetween(from, clip->length, false);
        if (_state != entered || !isActiveAndEnabled()) return;
    }
    next = std::fmod(next, clip->length);
    float from = _stateTime;
    _stateTime = next;
    FireBetween(from, next, false);
}

bool Animator::TryTransition() {
    for (const CompiledTransition& t : _transitions) {
        if (t.from >= 0 && t.from != _state) continue;
        if (t.from < 0 && t.to == _state && !t.canTransitionToSelf) continue;
        bool holds = true;
        for (const auto& [p, mode] : t.conditions) {
            bool v = _values[static_cast<size_t>(p)];
            if ((mode == AnimatorController::ConditionMode::If) != v) holds = false;
        }
        if (holds && t.hasExitTime && normalizedTime() < t.exitTime - 1e-5f) holds = false;
        if (!holds) continue;
        for (const auto& [p, mode] : t.conditions)
            if (_controller->parameters[static_cast<size_t>(p)].type ==
                AnimatorController::ParameterType::Trigger)
                _values[static_cast<size_t>(p)] = false;
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::ApplyPose() {
    if (!_controller || _state < 0) return;
    const auto& clip = _controller->states[static_cast<size_t>(_state)].clip;
    if (!clip) return;
    ResolveTargets(*clip);
    float t = _stateTime;
    for (size_t i = 0; i < clip->transforms.size() && i < _transformTargets.size(); ++i) {
        const auto& c = clip->transforms[i];
        Transform* target = _transformTargets[i];
        if (!target || c.keys.empty()) continue;
        Vector3 v = Sample(c.keys, t);
        switch (c.property) {
            case AnimationClip::Property::Position:
                target->SetLocalPosition(v);
                break;
            case AnimationClip::Property::Rotation:
                target->SetLocalEulerAngles(v);
                break;
            case AnimationClip::Property::Scale:
                target->SetLocalScale(v);
                break;
        }
    }
    for (size_t i = 0; i < clip->sprites.size() && i < _spriteTargets.size(); ++i) {
        if (_spriteTargets[i] && !clip->sprites[i].keys.empty())
            _spriteTargets[i]->SetSprite(*Sample(clip->sprites[i].keys, t));
    }
    for (size_t i = 0; i < clip->colors.size() && i < _colorTargets.size(); ++i) {
        if (_colorTargets[i] && !clip->colors[i].keys.empty())
            _colorTargets[i]->SetColor(Sample(clip->colors[i].keys, t));
    }
}

void Animator::Evaluate(float dt) {
    if (!_compiled) Compile();
    if (!_controller || _state < 0) return;
    Advance(dt);
    if (!sceneObject()->activeInHierarchy()) return;  // an event listener put the object away
    TryTransition();
    ApplyPose();
}

void Animator::LateUpdate() {
    Evaluate(_useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine
