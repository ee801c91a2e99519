/*
 * Passes messages to one cached DebugFile and keeps the error count beside it in a single shared
 * state. BoundFile searches only when the cache is marked stale, which the created and gone
 * notices do, as does its own check for a destroyed file.
 */
#include "game/kit/diagnostics/Debug.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"

namespace floe {

namespace {

struct FacadeState {
    DebugFile* debugFile = nullptr;
    bool searched = false;  // a search happened and nothing has appeared or gone since
    int errors = 0;
};

FacadeState& State() {
    static FacadeState state;
    return state;
}

DebugFile* BoundFile() {
    FacadeState& s = State();
    if (s.debugFile && s.debugFile->isDestroyed())
        s.searched = false;  // queued for destruction: find another
    if (!s.searched) {
        engine::Engine* e = engine::Engine::Current();
        s.debugFile = e ? e->FindObjectOfType<DebugFile>() : nullptr;
        // Set even when nothing was found, so messages without a DebugFile do not each repeat the
        // search.
        s.searched = true;
    }
    return s.debugFile;
}

}  // namespace

void Debug::Write(std::string_view text, DebugFile::LogType type) {
    if (!engine::Application::isPlaying()) return;
    if (DebugFile* file = BoundFile()) file->Log(text, type);
}

int Debug::ErrorCount() {
    return State().errors;
}
void Debug::ResetErrorCount() {
    State().errors = 0;
}

void Debug::OnDebugFileCreated() {
    // A file already bound stays bound when a second one appears.
    if (!State().debugFile) State().searched = false;
}

void Debug::OnDebugFileGone(const DebugFile* file) {
    FacadeState& s = State();
    // The loss of a file that is not the bound one leaves the cache as it is.
    if (s.debugFile == file) {
        s.debugFile = nullptr;
        s.searched = false;
    }
}

void Debug::CountError() {
    ++State().errors;
}

}  // namespace floe
