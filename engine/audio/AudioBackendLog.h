#pragma once
// OpenAL Soft and the ALSA library under it write their own complaints straight to stderr: a machine
// without a sound card gets a screenful on every launch and on every attempt to reopen the output.
// The game says what matters in one line of its own, so their chatter is turned off before OpenAL is
// first called, unless the player asks for it (the game's --verbose, or ALSOFT_LOGLEVEL set by hand).

namespace engine {

class AudioBackendLog {
  public:
    // Call before the first OpenAL call of the process; later calls change nothing OpenAL has read.
    // `verbose`: leave both libraries as they are.
    static void Configure(bool verbose);
    // Whether the libraries were silenced by this process.
    static bool silenced() { return _silenced; }

  private:
    static inline bool _silenced = false;
};

}  // namespace engine
