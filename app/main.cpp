#include <cstdio>

#include "engine/platform/BuildInfo.h"

int main() {
    std::printf("Floe Fight %s\n", engine::build::kVersion);
    return 0;
}
