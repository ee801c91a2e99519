#pragma once
// The rolling log file Debug.dat in the persistent data folder. Each message becomes one dated line
// ("12/17/2024 5:12:03 PM - LogError: ..."); once the file holds _maxMessages lines the oldest goes, so a
// tester's device keeps what happened just before a problem. A file that cannot be created, read or
// written costs one line on stderr, followed there by the dated line it could not take; never a crash.

#include <ctime>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace floe {

class DebugFile final : public engine::Component {
  public:
    enum class LogType { Log = 0, LogWarning = 1, LogError = 2, LogException = 3 };

    struct Def {
        int maxMessages = 15;  // lines the file may hold before old ones are dropped
    };

    DebugFile() : DebugFile(Def{}) {}
    explicit DebugFile(const Def& def);
    ~DebugFile() override;

    int maxMessages() const { return _maxMessages; }

    // Appends one line for `message` at level `log`; a message with line breaks takes several lines.
    // Does nothing while the component is disabled.
    void Log(std::string_view message, LogType log);

    // " - Log: ", " - LogWarning: ", " - LogError: ", " - LogException: ".
    static std::string_view Marker(LogType log);
    // Persistent data folder + "/Debug.dat".
    static std::string FilePath();
    // "12/17/2024 5:12:03 PM": month/day/year, 12-hour clock without a leading zero, AM/PM.
    static std::string DateTimeText(const std::tm& local);
    static std::string NowText();

  private:
    int _maxMessages;
};

}  // namespace floe
