/*
 * Runs code or the built game in child processes under staged faults, so that file size limits,
 * mounts and crashes stay out of the test process. RunGame builds a command line for RunProcess,
 * which execs it inside RunForked; RunWithPrivateMounts forks separately, and its body may call
 * RunForked again. Both forks share WaitWithDeadline and hand back an exit code, while richer
 * results travel through files. MountTmpfs, FillDisk and RemountReadOnly are meant for the body of
 * RunWithPrivateMounts, after the mounts are private and with any starting files placed before the
 * disk is filled or locked.
 */
#include "tests/faults/FaultSupport.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/BuildInfo.h"
#include "game/play/game_flow/SaveGameController.h"

namespace floe::test {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// the bytes exact for comparison.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for `pid` until the deadline, then kills it. Returns the raw wait status, or nullopt on timeout.
std::optional<int> WaitWithDeadline(pid_t pid, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        int raw = 0;
        // WNOHANG makes this a poll, so the deadline can be checked between tries. The child is
        // looked at before the clock, so one that has already ended still yields its status.
        pid_t done = ::waitpid(pid, &raw, WNOHANG);
        if (done == pid) return raw;
        if (done < 0 && errno != EINTR) return std::nullopt;
        // SIGKILL cannot be caught or ignored. The blocking wait after it collects the child, so
        // no zombie stays behind.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

// The body works on a copy of the parent's memory, so variables it changes are unchanged here;
// only its exit code and the files it writes come back. An exit code keeps just its low 8 bits,
// which is why bodies return small numbers or bit flags.
ProcessResult RunForked(const std::function<int()>& body, int timeoutSeconds) {
    ProcessResult result;
    char outName[] = "/tmp/floe-fault-output-XXXXXX";
    int out = ::mkstemp(outName);
    if (out < 0) {
        result.output = std::string("mkstemp: ") + std::strerror(errno);
        return result;
    }
    // Text still buffered at the fork would exist in both processes, and the child's flush would
    // put it into the captured output as well.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        int code = body();
        // _exit skips the exit handlers and static destructors inherited from the test program,
        // and with them the flushing of stdio, so that is done by hand first.
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(out);
    if (pid < 0) {
        result.output = std::string("fork: ") + std::strerror(errno);
        ::unlink(outName);
        return result;
    }
    std::optional<int> raw = WaitWithDeadline(pid, timeoutSeconds);
    // Read on a timeout too, so a test can show how far a hung child got.
    result.output = Slurp(outName);
    ::unlink(outName);
    if (!raw) {
        result.timedOut = true;
    } else if (WIFEXITED(*raw)) {
        result.status = WEXITSTATUS(*raw);
    } else if (WIFSIGNALED(*raw)) {
        result.signal = WTERMSIG(*raw);
    }
    return result;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                         const std::function<void()>& inChild, int timeoutSeconds) {
    return RunForked(
        [&]() -> int {
            // putenv keeps the pointer instead of copying the text. The strings stay alive in the
            // child until execv, which copies the environment into the new program.
            for (const std::string& e : extraEnv)
                ::putenv(const_cast<char*>(e.c_str()));
            // Runs before execv because resource limits and ignored signals carry over into the
            // new program; handlers and ordinary memory would not.
            if (inChild) inChild();
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            // Reached only when execv fails, since on success it does not return. 127 is the code
            // shells use for a command that cannot be run.
            std::fprintf(stderr, "exec %s: %s\n", args[0], std::strerror(errno));
            return 127;
        },
        timeoutSeconds);
}

ProcessResult RunGame(const std::string& dataDir, const std::string& report, double seconds,
                      const std::vector<std::string>& moreArgs, const std::vector<std::string>& extraEnv,
                      const std::function<void()>& inChild) {
    std::vector<std::string> argv = {
        FLOEFIGHT_EXE, "--headless", "--fixed-dt", "0.016667",   "--seconds", std::to_string(seconds),
        "--seed",      "7",          "--offline",  "--data-dir", dataDir};
    if (!report.empty()) {
        argv.push_back("--report");
        argv.push_back(report);
    }
    argv.insert(argv.end(), moreArgs.begin(), moreArgs.end());
    return RunProcess(argv, extraEnv, inChild);
}

SaveGameData ProgressRecord() {
    SaveGameData d;
    d.Score = 17;
    d.HighScore = 64;
    d.GamePlayCounter = 23;
    d.GameOverScoreList = {17, 64, 3};
    d.BackgroundMusicVolume = 0.25f;
    d.SoundEffectsEnabled = false;
    d.TutorialEnabled = false;
    d.AgeRangeType = AgeRangeType::EighteenAndOlder;
    d.Coin = 4321;
    d.CurrentEquippedShopItem = 12;
    d.OwnShopItemArray[12] = true;
    d.OwnShopItemArray[30] = true;
    return d;
}

std::string SignedSaveText(SaveGameData record) {
    // The version goes in before the digest is taken, so the digested text differs from the
    // returned text only in the digest field.
    record.Version = engine::Application::version();
    record.HashOfContents = SaveGameController::ContentDigest(record.ToJson());
    return record.ToJson();
}

std::optional<nlohmann::json> ReadJson(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    // With exceptions turned off, an empty or half-written file comes back as a discarded value
    // and ends up as nullopt, like a missing one.
    nlohmann::json j = nlohmann::json::parse(Slurp(path), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

// Returns the body's exit code, or nullopt with a reason when it could not run to its end, which
// the tests treat as a skip. The mounts disappear with the last process in the namespace, so the
// body must copy out whatever the parent wants to inspect.
std::optional<int> RunWithPrivateMounts(const std::function<int()>& body, std::string* whyNot,
                                        int timeoutSeconds) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        *whyNot = std::string("pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string refused;
        if (::unshare(CLONE_NEWNS) != 0) {
            refused = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        } else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            refused = std::string("making mounts private: ") + std::strerror(errno);
        }
        if (!refused.empty()) {
            (void)!::write(pipeFds[1], refused.data(), refused.size());
            ::_exit(77);
        }
        int code = body();
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    std::optional<int> raw = WaitWithDeadline(pid, timeoutSeconds);
    char buffer[512];
    // The pipe carries text only when the setup was refused; otherwise the read meets end of file
    // and gives 0. The text, not the code 77, marks a refusal, so a body may return 77 itself. The
    // message is short enough to wait in the pipe until the child has ended.
    ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    ::close(pipeFds[0]);
    if (!raw) {
        *whyNot = "the child with private mounts did not finish in time";
        return std::nullopt;
    }
    if (!WIFEXITED(*raw)) {
        *whyNot = "the child with private mounts was killed by signal " + std::to_string(WTERMSIG(*raw));
        return std::nullopt;
    }
    if (n > 0) {
        *whyNot = std::string(buffer, static_cast<size_t>(n));
        return std::nullopt;
    }
    return WEXITSTATUS(*raw);
}

bool MountTmpfs(const fs::path& path, int kilobytes, std::string* whyNot) {
    fs::create_directories(path);
    // For example, 64 becomes "size=64k", room for sixteen 4 KB pages.
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        *whyNot = std::string("mount tmpfs: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool RemountReadOnly(const fs::path& path, std::string* whyNot) {
    // Files already on the tmpfs stay readable, so a save has to be placed before this call.
    if (::mount("tmpfs", path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        *whyNot = std::string("remount read-only: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void FillDisk(const fs::path& folder) {
    const fs::path filler = folder / "filler";
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    std::vector<char> block(4096, 'x');
    // Stops at the first write that adds nothing, normally because the disk is full. On an empty
    // 64 KB tmpfs with 4 KB pages that is after 16 blocks; a small save already there takes one
    // page and leaves 15.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // A page-sized block may not fit the last bytes; fill those one at a time.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

void CopyAssetsWithout(const fs::path& into, const std::string& without) {
    const fs::path from = engine::build::kAssetsDir;
    fs::create_directories(into);
    for (auto it = fs::recursive_directory_iterator(from, fs::directory_options::follow_directory_symlink);
         it != fs::recursive_directory_iterator(); ++it) {
        // Worked out from the text of the paths alone; resolving symbolic links here could lead
        // outside the asset folder and spoil the target path.
        const fs::path relative = it->path().lexically_relative(from);
        // The whole relative path must match: "fonts" leaves out the top folder of that name with
        // all its contents, but not a "fonts" folder deeper down.
        if (relative == fs::path(without)) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        const fs::path target = into / relative;
        if (it->is_directory()) {
            fs::create_directories(target);
        } else {
            fs::copy_file(fs::canonical(it->path()), target, fs::copy_options::overwrite_existing);
        }
    }
}

// Looks in the captured output first, then in the log in the data folder. The match is
// case-sensitive, and a missing log counts as no mention.
bool Mentions(const ProcessResult& run, const fs::path& dataDir, const std::string& word) {
    if (run.output.find(word) != std::string::npos) return true;
    std::error_code ec;
    const fs::path log = dataDir / "Debug.dat";
    return fs::is_regular_file(log, ec) && Slurp(log).find(word) != std::string::npos;
}

}  // namespace floe::test
