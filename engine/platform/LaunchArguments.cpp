#include "engine/platform/LaunchArguments.h"

namespace engine {

namespace {
LaunchArguments& Current() {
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
