/*
 * Listens to the log stream and passes exceptions on to the file and screen logs of the same
 * object. Awake finds both targets and subscribes; OnLogMessage checks that they still live before
 * it writes. The subscription must end before this component does, because its callback holds a
 * raw `this`.
 */
#include "game/kit/diagnostics/DebugException.h"

#include <string>

#include "game/kit/util/StringExtension.h"

namespace floe {

// Covers a component deleted without OnDestroy; after OnDestroy the id is 0 and this does nothing.
DebugException::~DebugException() {
    Unsubscribe();
}

void DebugException::Awake() {
    if (!enabled()) return;
    _debugFile = GetComponent<DebugFile>();
    for (const auto& component : sceneObject()->components()) {
        if (component->isDestroyed()) continue;
        // The sink is found by interface, so its component address is kept beside it for the later
        // liveness check.
        if (auto* screen = dynamic_cast<DebugScreenSink*>(component.get())) {
            _debugScreen = screen;
            _debugScreenComponent = component.get();
            break;
        }
    }
    _subscription = engine::Log::Subscribe([this](const engine::LogEvent& event) { OnLogMessage(event); });
}

void DebugException::OnDestroy() {
    Unsubscribe();
}

void DebugException::Unsubscribe() {
    if (_subscription == 0) return;
    engine::Log::Unsubscribe(_subscription);
    _subscription = 0;
}

bool DebugException::OnThisObject(const engine::Component* component) const {
    if (!component) return false;
    for (const auto& c : sceneObject()->components())
        if (c.get() == component) return !c->isDestroyed();
    return false;
}

void DebugException::OnLogMessage(const engine::LogEvent& event) {
    if (event.kind != engine::LogKind::Exception) return;
    // Either companion may have been destroyed on its own since creation.
    if (_debugFile && !OnThisObject(_debugFile)) _debugFile = nullptr;
    if (_debugScreen && !OnThisObject(_debugScreenComponent)) {
        _debugScreen = nullptr;
        _debugScreenComponent = nullptr;
    }

    // Cut once for both targets: "Load(a) at 3" becomes "Load(a)".
    const std::string firstFrame = StringExtension::RemoveEverythingAfterFirst(event.stackTrace, ")");
    if (_debugFile) {
        _debugFile->Log(event.message, DebugFile::LogType::LogException);
        _debugFile->Log(firstFrame, DebugFile::LogType::LogException);
    }
    if (_debugScreen) {
        _debugScreen->LogException(event.message);
        _debugScreen->LogException(firstFrame);
    }
}

}  // namespace floe
