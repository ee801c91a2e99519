#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/platform/Application.h"
#include "engine/platform/OpenGlProbe.h"
#include "tools/credits_readme/CreditsReadmeCommand.h"

// Every heap allocation of the game, for the report's allocations per frame of live play.
namespace {
std::atomic<uint64_t> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The no-throw forms too, so every allocation and its release come from the same pair (the sanitizers
// check that, and the standard library's temporary buffers use them).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    // The window's OpenGL probe, run in a child so that the driver it loads dies with it; not a
    // player's option, so not in --help.
    if (argc == 2 && std::string(argv[1]) == engine::OpenGlProbe::kChildOption)
        engine::OpenGlProbe::AnswerAndExit();
    std::vector<std::string> args(argv + 1, argv + argc);
    floe::CommandLineResult parsed = floe::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "floefight: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(floe::CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("Floe Fight %s\n", engine::Application::version().c_str());
        return 0;
    }
    if (parsed.options.writeCreditsReadme) {
        // A designers' tool: no window, no game; see project_docs/CreditsReadmeCommand.h.
        return floe::CreditsReadmeCommand::Run(floe::CreditsReadmeCommand::DefaultPaths(), std::cout,
                                               std::cerr);
    }
    return floe::RunHost(parsed.options,
                         floe::GameHostSetup([] { return g_allocations.load(std::memory_order_relaxed); }));
}
