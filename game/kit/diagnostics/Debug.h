#pragma once
// The game's logging facade. Code never writes to the console; it calls Debug::Log, LogWarning or
// LogError with any value that has a text form (text, numbers, anything streamable), optionally with a
// context object that is ignored. Each message becomes a dated line in Debug.dat through the scene's
// DebugFile. Messages are dropped while the application is not playing or when no DebugFile exists.
//
// The DebugFile is found by a scene-wide search at first use and kept; when it is destroyed (a scene
// change, the end of a test) or when none existed, the next message searches again.

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/kit/diagnostics/DebugFile.h"

namespace floe {

class Debug {
  public:
    template <class T>
    static void Log(const T& message) {
        Write(TextOf(message), DebugFile::LogType::Log);
    }
    template <class T, class C>
    static void Log(const T& message, const C& /*context*/) {
        Write(TextOf(message), DebugFile::LogType::Log);
    }
    template <class T>
    static void LogWarning(const T& message) {
        Write(TextOf(message), DebugFile::LogType::LogWarning);
    }
    template <class T, class C>
    static void LogWarning(const T& message, const C& /*context*/) {
        Write(TextOf(message), DebugFile::LogType::LogWarning);
    }
    template <class T>
    static void LogError(const T& message) {
        Write(TextOf(message), DebugFile::LogType::LogError);
    }
    template <class T, class C>
    static void LogError(const T& message, const C& /*context*/) {
        Write(TextOf(message), DebugFile::LogType::LogError);
    }

    // Error and exception messages handed to a DebugFile since start-up (or the last reset), for the
    // end-of-run report.
    static int ErrorCount();
    static void ResetErrorCount();

    // The text form written for a message: text as it is, no text (nullptr) as empty, booleans as
    // "true"/"false", enumerations as their number, anything else as it streams.
    template <class T>
    static std::string TextOf(const T& message) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return {};
        } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, const char*>) {
            return message ? std::string(message) : std::string();
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(message));
        } else if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<long long>(message));
        } else {
            static_assert(
                requires(std::ostream & os) { os << message; },
                "Debug messages need a text form: a string or something that streams");
            std::ostringstream text;
            text << std::boolalpha << message;
            return text.str();
        }
    }

  private:
    friend class DebugFile;
    static void Write(std::string_view text, DebugFile::LogType type);
    // DebugFile tells the facade when one appears or goes away, so the kept reference never dangles.
    static void OnDebugFileCreated();
    static void OnDebugFileGone(const DebugFile* file);
    static void CountError();
};

}  // namespace floe
