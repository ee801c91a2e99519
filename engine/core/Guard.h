#pragma once
// Runs a component hook so that an exception ends that call only: it is written to the log stream as an
// exception with a one-frame trace ("PlayerController.Update () (at Player)") and the frame goes on.

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine::detail {

inline void ReportHookException(const Component& c, const char* hook, const char* what) {
    std::string trace =
        c.TypeName() + "." + hook + " () (at " + (c.sceneObject() ? c.sceneObject()->name() : "?") + ")";
    Log::Exception(what, trace);
}

template <class Fn>
void GuardedCall(const Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportHookException(c, hook, e.what());
    } catch (...) {
        ReportHookException(c, hook, "unknown exception");
    }
}

}  // namespace engine::detail
