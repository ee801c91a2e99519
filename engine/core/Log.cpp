#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {

struct LogState {
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    int errors = 0;
    int exceptions = 0;
    bool echoInfo = false;
    bool echo = true;
    int depth = 0;  // guards against a listener that logs from inside its callback
};

LogState& State() {
    static LogState state;
    return state;
}

const char* KindName(LogKind kind) {
    switch (kind) {
        case LogKind::Log:
            return "log";
        case LogKind::Warning:
            return "warning";
        case LogKind::Error:
            return "error";
        case LogKind::Exception:
            return "exception";
    }
    return "log";
}

}  // namespace

void Log::Write(LogKind kind, std::string_view message, std::string_view stackTrace) {
    LogState& s = State();
    if (kind == LogKind::Error || kind == LogKind::Exception) ++s.errors;
    if (kind == LogKind::Exception) ++s.exceptions;
    if (s.echo && (kind != LogKind::Log || s.echoInfo)) {
        std::fprintf(stderr, "floefight %s: %.*s\n", KindName(kind), static_cast<int>(message.size()),
                     message.data());
        if (!stackTrace.empty())
            std::fprintf(stderr, "    at %.*s\n", static_cast<int>(stackTrace.size()), stackTrace.data());
    }
    if (s.depth > 2) return;
    ++s.depth;
    LogEvent event{kind, message, stackTrace};
    // Copy the ids first: a listener may unsubscribe while we walk the list.
    std::vector<int> ids;
    ids.reserve(s.listeners.size());
    for (auto& l : s.listeners)
        ids.push_back(l.first);
    for (int id : ids) {
        for (auto& l : s.listeners) {
            if (l.first == id) {
                Listener copy = l.second;
                copy(event);
                break;
            }
        }
    }
    --s.depth;
}

int Log::Subscribe(Listener listener) {
    LogState& s = State();
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::Unsubscribe(int id) {
    auto& v = State().listeners;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->first == id) {
            v.erase(it);
            return;
        }
    }
}

int Log::ErrorCount() {
    return State().errors;
}
int Log::ExceptionCount() {
    return State().exceptions;
}
void Log::ResetCounters() {
    State().errors = 0;
    State().exceptions = 0;
}
void Log::SetEchoInfo(bool echo) {
    State().echoInfo = echo;
}
void Log::SetEchoToStderr(bool echo) {
    State().echo = echo;
}

}  // namespace engine
