#pragma once
// The engine's own log stream. Engine code reports problems here (a missing asset, a component that threw);
// listeners such as the game's exception logger subscribe to it. Warnings and worse also go to stderr so a
// player starting the game from a terminal sees them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogKind { Log = 0, Warning = 1, Error = 2, Exception = 3 };

struct LogEvent {
    LogKind kind;
    std::string_view message;
    std::string_view stackTrace;
};

class Log {
  public:
    using Listener = std::function<void(const LogEvent&)>;

    static void Write(LogKind kind, std::string_view message, std::string_view stackTrace = {});
    static void Info(std::string_view message) { Write(LogKind::Log, message); }
    static void Warning(std::string_view message) { Write(LogKind::Warning, message); }
    static void Error(std::string_view message) { Write(LogKind::Error, message); }
    static void Exception(std::string_view message, std::string_view stackTrace) {
        Write(LogKind::Exception, message, stackTrace);
    }

    // Returns an id for Unsubscribe.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);

    // Errors and exceptions written since start-up (or since ResetCounters).
    static int ErrorCount();
    // Of those, the exceptions.
    static int ExceptionCount();
    static void ResetCounters();
    // Whether Log-level lines are echoed to stderr too (warnings and worse always are).
    static void SetEchoInfo(bool echo);
    static void SetEchoToStderr(bool echo);
};

}  // namespace engine
