#include "engine/platform/OpenGlProbe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace engine {

namespace {

// More than any answer line; a child that writes on and on is not answering.
constexpr size_t kMaxAnswerBytes = 4096;

// A line of the child's own text fit for the log: printable, short.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= 80) {
            out += "...";
            break;
        }
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return out;
}

}  // namespace

std::unique_ptr<OpenGlProbe> OpenGlProbe::Start(const std::vector<std::string>& command,
                                                double timeoutSeconds) {
    std::unique_ptr<OpenGlProbe> probe(new OpenGlProbe());
    probe->_timeoutSeconds = timeoutSeconds;
    probe->_deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(timeoutSeconds));
    if (command.empty() || command[0].empty()) {
        probe->Fail("no probe command");
        return probe;
    }
#ifdef __EMSCRIPTEN__
    probe->Fail("a page has no child processes");
    return probe;
#endif
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        probe->Fail(std::string("no pipe for its answer: ") + std::strerror(errno));
        return probe;
    }
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The drivers' chatter is not the game's; the answer line says what the log needs.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so a hung child is killed with whatever it started.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        probe->Fail("could not start " + command[0] + ": " + std::strerror(spawned));
        return probe;
    }
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    probe->_pid = pid;
    probe->_fd = fds[0];
    return probe;
}

OpenGlProbe::~OpenGlProbe() {
    if (_pid > 0) {
        killpg(_pid, SIGKILL);
        while (waitpid(_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (_fd >= 0) close(_fd);
}

void OpenGlProbe::ReadAvailable() {
    char buffer[512];
    for (;;) {
        const ssize_t n = read(_fd, buffer, sizeof buffer);
        if (n > 0) {
            _answer.append(buffer, static_cast<size_t>(n));
            if (_answer.size() >= kMaxAnswerBytes) return;
            continue;
        }
        if (n == 0) {  // the child closed its output: nothing more to read
            close(_fd);
            _fd = -1;
        }
        return;  // EAGAIN: all read for now; another error: the exit status tells
    }
}

OpenGlProbe::Finding OpenGlProbe::Poll() {
    if (_finding != Finding::Pending) return _finding;
    if (_fd >= 0) ReadAvailable();
    if (_answer.size() >= kMaxAnswerBytes) {
        Fail("it wrote more than an answer");
        return _finding;
    }
    // Looked at without reaping, so its group can still be killed by the child's own id.
    siginfo_t info{};
    const int looked = waitid(P_PID, static_cast<id_t>(_pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (looked == 0 && info.si_pid == _pid) {
        if (_fd >= 0) ReadAvailable();  // what it wrote just before it ended
        Finish();
    } else if (looked < 0 && errno != EINTR) {
        Fail(std::string("its exit could not be read: ") + std::strerror(errno));
    } else if (std::chrono::steady_clock::now() >= _deadline) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", _timeoutSeconds);
        Fail(std::string("it did not answer within ") + seconds + " s and was stopped");
    }
    return _finding;
}

OpenGlProbe::Finding OpenGlProbe::Wait() {
    while (Poll() == Finding::Pending) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            _deadline - std::chrono::steady_clock::now());
        // Wakes for its output; its exit, after output closed, is looked at every few milliseconds.
        const int waitMs = static_cast<int>(std::clamp<int64_t>(left.count(), 1, _fd >= 0 ? 200 : 5));
        if (_fd >= 0) {
            pollfd p{_fd, POLLIN, 0};
            poll(&p, 1, waitMs);
        } else {
            usleep(static_cast<useconds_t>(waitMs) * 1000);
        }
    }
    return _finding;
}

void OpenGlProbe::Finish() {
    // Whatever the child left running goes with it.
    killpg(_pid, SIGKILL);
    int waitStatus = 0;
    while (waitpid(_pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    _pid = -1;
    if (_fd >= 0) {
        close(_fd);
        _fd = -1;
    }
    if (WIFSIGNALED(waitStatus)) {
        Fail(std::string("it crashed (") + strsignal(WTERMSIG(waitStatus)) + ")");
        return;
    }
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) != 0) {
        Fail("it exited with status " + std::to_string(WEXITSTATUS(waitStatus)));
        return;
    }
    std::string detail;
    const Finding finding = ParseAnswer(_answer, &detail);
    if (finding == Finding::Failed) {
        Fail("it answered '" + Printable(_answer.substr(0, _answer.find('\n'))) + "'");
        return;
    }
    _finding = finding;
    _detail = detail;
}

void OpenGlProbe::Fail(const std::string& why) {
    if (_pid > 0) {
        killpg(_pid, SIGKILL);
        while (waitpid(_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        _pid = -1;
    }
    if (_fd >= 0) {
        close(_fd);
        _fd = -1;
    }
    _finding = Finding::Failed;
    _detail = why;
}

OpenGlProbe::Finding OpenGlProbe::ParseAnswer(const std::string& text, std::string* detail) {
    const size_t end = text.find('\n');
    // One whole line: a child cut off in the middle of it has not answered.
    if (end == std::string::npos) return Finding::Failed;
    const std::string line = text.substr(0, end);
    struct Word {
        const char* word;
        Finding finding;
    };
    static constexpr Word kWords[] = {
        {"usable ", Finding::UsableGl}, {"software ", Finding::SoftwareGl}, {"none ", Finding::NoGl}};
    for (const Word& w : kWords) {
        const size_t n = std::strlen(w.word);
        if (line.size() > n && line.compare(0, n, w.word) == 0) {
            if (detail) *detail = Printable(line.substr(n));
            return w.finding;
        }
    }
    return Finding::Failed;
}

bool OpenGlProbe::IsSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!glGetString) return false;
    const char* name = reinterpret_cast<const char*>(glGetString(0x1F01 /* GL_RENDERER */));
    if (!name) return false;
    return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software");
}

void OpenGlProbe::AnswerAndExit() {
    std::string answer;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        answer = std::string("none SDL's video could not start: ") + SDL_GetError();
    } else if (SDL_Window* window = SDL_CreateWindow("OpenGL probe", SDL_WINDOWPOS_UNDEFINED,
                                                     SDL_WINDOWPOS_UNDEFINED, 64, 64, SDL_WINDOW_HIDDEN);
               !window) {
        answer = std::string("none no window: ") + SDL_GetError();
    } else if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED); !renderer) {
        answer = std::string("none no accelerated renderer: ") + SDL_GetError();
    } else {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        std::string name = info.name ? info.name : "?";
        using GetString = const unsigned char* (*)(unsigned int);
        if (auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* gl = glGetString(0x1F01 /* GL_RENDERER */))
                name += std::string(" on ") + reinterpret_cast<const char*>(gl);
        answer = (IsSoftwareGl(renderer) ? "software " : "usable ") + name;
    }
    std::fputs((answer + "\n").c_str(), stdout);
    std::fflush(stdout);
    // The answer is out; tearing the driver down would only cost time.
    _exit(0);
}

}  // namespace engine
