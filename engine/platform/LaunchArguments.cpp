#include "engine/platform/LaunchArguments.h"

namespace engine {

namespace {
LaunchArguments& Current() {
    // Process-wide: the command line is parsed once and holds for every engine of the run.
    static LaunchArguments current;
    return current;
}
}  // namespace

const LaunchArguments& LaunchArguments::current() {
    return Current();
}
void LaunchArguments::Set(LaunchArguments args) {
    Current() = std::move(args);
}

}  // namespace engine
