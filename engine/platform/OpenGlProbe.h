#pragma once
// Finds out in a short child process whether this display's OpenGL is usable or only a software one
// (Mesa's llvmpipe, as under Xvfb or on a machine without a GPU driver). Making an OpenGL renderer to
// look at it loads the driver, and llvmpipe's threads and some 68 MB stay in the process for good even
// once that renderer is destroyed; in a child they go when it exits. The child is this game started
// with a hidden option (or any command that prints the same answer); it runs beside the game, so the
// first frame never waits for it. A child that crashes, hangs past its time or answers nonsense counts
// as "no usable OpenGL".

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace engine {

class OpenGlProbe {
  public:
    enum class Finding {
        Pending,     // the child has not answered yet
        UsableGl,    // an accelerated renderer worth keeping
        SoftwareGl,  // OpenGL is a software rasteriser: SDL's own software renderer is cheaper
        NoGl,        // no accelerated renderer at all
        Failed,      // the child crashed, hung, could not start or answered nonsense: treated as NoGl
    };

    // The option that makes the game answer as the probe's child, and nothing else.
    static constexpr const char* kChildOption = "--probe-opengl";

    // Starts `command` (argv; the first word a path). Never nullptr: a child that cannot start is a
    // probe that has Failed. The child is killed once `timeoutSeconds` have passed without an answer.
    static std::unique_ptr<OpenGlProbe> Start(const std::vector<std::string>& command, double timeoutSeconds);
    ~OpenGlProbe();
    OpenGlProbe(const OpenGlProbe&) = delete;
    OpenGlProbe& operator=(const OpenGlProbe&) = delete;

    // Looks at the child without blocking: its finding, or Pending while it runs within its time.
    Finding Poll();
    // Blocks until the child has answered or its time is up.
    Finding Wait();
    // The OpenGL renderer's name, or what went wrong, for the log.
    const std::string& detail() const { return _detail; }

    // The child's side: makes a hidden window and an accelerated renderer, prints one answer line on
    // stdout ("usable NAME", "software NAME" or "none WHY") and ends the process.
    [[noreturn]] static void AnswerAndExit();
    // Whether `renderer` is OpenGL drawn by a software rasteriser.
    static bool IsSoftwareGl(SDL_Renderer* renderer);
    // The finding an answer line stands for (Failed for anything else), with its detail.
    static Finding ParseAnswer(const std::string& text, std::string* detail);

  private:
    OpenGlProbe() = default;
    void ReadAvailable();
    void Finish();
    void Fail(const std::string& why);

    pid_t _pid = -1;
    int _fd = -1;  // the read end of the child's stdout
    std::chrono::steady_clock::time_point _deadline;
    double _timeoutSeconds = 0;
    std::string _answer;
    std::string _detail;
    Finding _finding = Finding::Pending;
};

}  // namespace engine
