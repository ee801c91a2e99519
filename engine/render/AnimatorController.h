#pragma once
// The state machine an Animator runs: parameters (bools and triggers), states that each play a clip,
// and transitions between them on parameter conditions and/or the end of a clip. Defined in code by
// the scene builders and shared by every animator that uses it.
//
//   AnimatorController c;
//   c.parameters = {{"Walking", AnimatorController::ParameterType::Bool}};
//   c.states = {{"Idle", idleClip}, {"Walk", walkClip}};
//   c.transitions = {{"Idle", "Walk", {{"Walking", AnimatorController::ConditionMode::If}}},
//                    {"Walk", "Idle", {{"Walking", AnimatorController::ConditionMode::IfNot}}}};

#include <memory>
#include <string>
#include <vector>

#include "engine/render/AnimationClip.h"

namespace engine {

struct AnimatorController {
    // The "from" of a transition that may be taken from whatever state is playing.
    static constexpr const char* kAnyState = "Any State";

    enum class ParameterType { Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        bool defaultValue = false;
    };
    // If: the bool is true, or the trigger is set (and is used up by the transition). IfNot: bool false.
    enum class ConditionMode { If, IfNot };
    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
    };
    struct Transition {
        std::string from;  // a state name, or kAnyState
        std::string to;
        std::vector<Condition> conditions;  // all must hold
        // Also wait until the state has played `exitTime` of its clip (1 = its end; 2 = two loops).
        bool hasExitTime = false;
        float exitTime = 1;
        // For kAnyState transitions: whether one may restart the state that is already playing.
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        AnimationClipPtr clip;  // nullptr: the state poses nothing
        float speed = 1;
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::string defaultState;  // the first state when empty
    // Checked in order each frame, those from kAnyState first; the first that holds is taken.
    std::vector<Transition> transitions;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
