#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/platform/Application.h"
#include "engine/platform/OpenGlProbe.h"
#include "tools/credits_readme/CreditsReadmeCommand.h"
#include "tools/malloc_counter/MallocCounter.h"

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
    // The report's allocations per frame count every malloc of the process, SDL's and the other
    // libraries' included.
    floe::HostSetup setup = floe::GameHostSetup([] { return floe::MallocCounter::count(); });
    setup.allocationLevel = floe::MallocCounter::levelName();
    return floe::RunHost(parsed.options, setup);
}
