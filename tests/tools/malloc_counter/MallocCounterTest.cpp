/*
 * Checks that a process-wide allocation counter rises for heap calls made from C, C++, SDL and
 * other threads, and stays put when nothing is allocated. Each test reads the count before and
 * after an action and compares the difference, so the absolute value doesn't matter.
 */
#include "tools/malloc_counter/MallocCounter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace floe {
namespace {

// Keeps the compiler from folding a malloc and its free away.
void* volatile g_sink = nullptr;
// Returns its argument, so it can wrap an allocation right inside the call that frees it.
template <typename T>
T* Keep(T* p) {
    g_sink = p;
    return p;
}

class MallocCounterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (MallocCounter::level() != MallocCounter::Level::Malloc)
            GTEST_SKIP() << "this build counts " << MallocCounter::levelName()
                         << " only: the sanitizer owns malloc";
    }
};

// Every way into the heap counts, whoever calls it: the C library, SDL, C++.
TEST_F(MallocCounterTest, CountsAllocationsMadeInsideCLibrariesAndCpp) {
    struct Case {
        const char* what;
        std::function<void()> allocate;
    };
    const Case cases[] = {
        {"an SDL surface (SDL_malloc inside libSDL2)",
         [] { SDL_FreeSurface(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888)); }},
        {"SDL_strdup", [] { SDL_free(Keep(SDL_strdup("floe"))); }},
        {"strdup inside the C library", [] { std::free(Keep(strdup("floe"))); }},
        {"calloc", [] { std::free(Keep(std::calloc(4, 8))); }},
        {"realloc", [] { std::free(Keep(std::realloc(nullptr, 64))); }},
        {"aligned_alloc", [] { std::free(Keep(std::aligned_alloc(64, 128))); }},
        {"posix_memalign",
         [] {
             void* p = nullptr;
             // On failure there is nothing to free, and the unchanged count then fails the case.
             if (posix_memalign(&p, 32, 96) == 0) std::free(Keep(p));
         }},
        {"operator new", [] { delete static_cast<std::string*>(Keep(new std::string(64, 'x'))); }},
    };
    for (const Case& c : cases) {
        const uint64_t before = MallocCounter::count();
        c.allocate();
        // At least one, not exactly one, because a single call such as creating a surface may
        // allocate several blocks.
        EXPECT_GE(MallocCounter::count() - before, 1u) << c.what;
    }
}

TEST_F(MallocCounterTest, CountsOtherThreadsAndNothingWhenNothingIsAllocated) {
    const uint64_t before = MallocCounter::count();
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    // Publishing the address keeps the compiler from dropping the memset as unused work.
    g_sink = buffer;
    EXPECT_EQ(MallocCounter::count(), before) << "stack work is no allocation";

    // The main thread waits in join meanwhile, so what the worker sees is its own malloc.
    uint64_t seenByWorker = 0;
    std::thread worker([&seenByWorker] {
        const uint64_t start = MallocCounter::count();
        std::free(Keep(std::malloc(32)));
        seenByWorker = MallocCounter::count() - start;
    });
    worker.join();
    EXPECT_GE(seenByWorker, 1u) << "a worker thread's malloc counts";
}

}  // namespace
}  // namespace floe
