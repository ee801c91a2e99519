#pragma once
// Copies every exception of the engine's log stream into Debug.dat and onto the on-screen log: the
// message, then the first frame of the stack trace (cut after its first ")"). Other log kinds are left
// alone. The DebugFile and on-screen log are those of the same scene object, taken on creation; a
// component disabled at creation never listens.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "game/kit/diagnostics/DebugScreenSink.h"

namespace floe {

class DebugException final : public engine::Component {
  public:
    DebugException() = default;
    ~DebugException() override;

    bool subscribed() const { return _subscription != 0; }
    const DebugFile* debugFile() const { return _debugFile; }
    const DebugScreenSink* debugScreen() const { return _debugScreen; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnLogMessage(const engine::LogEvent& event);
    // Whether `component` is still a live component of this scene object (compared by address only, so
    // a freed one is never touched).
    bool OnThisObject(const engine::Component* component) const;
    void Unsubscribe();

    DebugFile* _debugFile = nullptr;
    DebugScreenSink* _debugScreen = nullptr;
    const engine::Component* _debugScreenComponent = nullptr;
    int _subscription = 0;
};

}  // namespace floe
