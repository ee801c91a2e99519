#pragma once
// Plays an AnimatorController on its object: game code sets bool parameters and fires triggers, the
// animator follows the transitions, poses the object and its named children from the current state's
// clip, and calls event listeners as playback passes a clip's events. It evaluates after every Update
// (in LateUpdate), in scaled time unless told otherwise, so a paused game freezes its animations.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class SpriteRenderer;

class Animator final : public Component {
  public:
    struct Def {
        AnimatorControllerPtr controller{};
        bool useUnscaledTime = false;
        float speed = 1;
    };
    Animator() : Animator(Def{}) {}
    explicit Animator(const Def& def);
    explicit Animator(AnimatorControllerPtr controller) : Animator(Def{std::move(controller)}) {}

    // Unknown names are logged once per animator and otherwise ignored.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Stays set until a transition uses it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Jumps to a state at its start, without a transition.
    void Play(std::string_view stateName);
    const std::string& currentStateName() const;
    // Clips played in the current state (1.5 = one and a half times).
    float normalizedTime() const;

    // Called when playback passes an event named `eventName`. Returns an id for RemoveEventListener.
    int AddEventListener(std::string eventName, std::function<void()> listener);
    void RemoveEventListener(int id);

    // Advances by `dt` seconds: time, events, one transition at most, then the pose (LateUpdate does
    // this each frame).
    void Evaluate(float dt);

    const AnimatorControllerPtr& controller() const { return _controller; }

    // Builds the animator's tables now rather than when its object is first woken: a pooled object does
    // this when it is made, so its first appearance in play allocates nothing.
    void Prepare();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    struct CompiledTransition {
        int from;  // -1: any state
        int to;
        std::vector<std::pair<int, AnimatorController::ConditionMode>> conditions;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
    };
    struct Listener {
        int id;
        std::string name;
        std::function<void()> fn;
    };
    void Compile();
    void BuildTables();
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    void Enter(int state);
    void Advance(float dt);
    void FireBetween(float from, float to, bool includeEnd);
    bool TryTransition();
    void ApplyPose();
    void ResolveTargets(const AnimationClip& clip);
    void Unknown(std::string_view what, std::string_view name) const;

    AnimatorControllerPtr _controller;
    bool _useUnscaledTime;
    float _speed;
    std::vector<bool> _values;  // one per parameter
    std::vector<CompiledTransition> _transitions;
    int _state = -1;
    float _stateTime = 0;
    int _loops = 0;
    bool _compiled = false;
    bool _tablesBuilt = false;
    // Targets of the current clip's curves, found on entering the state.
    std::vector<Transform*> _transformTargets;
    std::vector<SpriteRenderer*> _spriteTargets;
    std::vector<SpriteRenderer*> _colorTargets;
    std::vector<Listener> _listeners;
    int _nextListenerId = 1;
    mutable std::vector<std::string> _reported;
};

}  // namespace engine
