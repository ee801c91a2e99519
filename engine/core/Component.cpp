#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_object) _object->MarkLayoutDirty();
    if (Engine* e = Engine::Current()) e->OnComponentEnabledChanged(this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop namespaces: logs read "PlayerController.Update ()".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current()->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current()->routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Current()->routines().StopAll(this);
}

void Component::Destroy(Component* component) {
    if (component && Engine::Current()) Engine::Current()->QueueDestroy(component);
}

void ComponentHooks::TriggerEnter(Component& c, Collider2D& other) {
    detail::GuardedCall(c, "OnTriggerEnter2D", [&] { c.OnTriggerEnter2D(other); });
}
void ComponentHooks::TriggerStay(Component& c, Collider2D& other) {
    detail::GuardedCall(c, "OnTriggerStay2D", [&] { c.OnTriggerStay2D(other); });
}
void ComponentHooks::TriggerExit(Component& c, Collider2D& other) {
    detail::GuardedCall(c, "OnTriggerExit2D", [&] { c.OnTriggerExit2D(other); });
}

}  // namespace engine
