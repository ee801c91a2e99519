#include "tools/malloc_counter/MallocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// The sanitizers own malloc, and the browser's C library (Emscripten's) has no __libc_ entry points to
// forward to: those builds count operator new instead.
#if defined(__SANITIZE_ADDRESS__) || defined(FLOE_SANITIZE_BUILD) || defined(__EMSCRIPTEN__)
#define FLOE_COUNT_OPERATOR_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLOE_COUNT_OPERATOR_NEW 1
#endif
#endif

namespace {
// Constant-initialised: the C library allocates before any constructor of ours has run.
constinit std::atomic<uint64_t> g_allocations{0};

inline void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

namespace floe {

uint64_t MallocCounter::count() {
    return g_allocations.load(std::memory_order_relaxed);
}

#ifndef FLOE_COUNT_OPERATOR_NEW

MallocCounter::Level MallocCounter::level() {
    return Level::Malloc;
}

}  // namespace floe

// glibc lets a program replace its allocator by defining these functions; its own entry points stay
// reachable under the __libc_ names, so the counter only counts and the memory is glibc's as before.
extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* p);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);

void* malloc(size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* calloc(size_t count, size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
    // Shrinking to nothing frees; anything else may take new memory.
    if (size != 0 || !p) Count();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) noexcept {
    Count();
    return __libc_valloc(size);
}
void* pvalloc(size_t size) noexcept {
    Count();
    return __libc_pvalloc(size);
}
}  // extern "C"

#else  // the sanitizer or the browser's C library owns malloc: count the C++ allocations only

MallocCounter::Level MallocCounter::level() {
    return Level::OperatorNew;
}

}  // namespace floe

namespace {
void* CountedNew(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* CountedNewAligned(std::size_t size, std::align_val_t align) {
    Count();
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return CountedNew(size);
}
void* operator new[](std::size_t size) {
    return CountedNew(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return CountedNewAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return CountedNewAligned(size, align);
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

#endif

const char* floe::MallocCounter::levelName() {
    return level() == Level::Malloc ? "malloc" : "operator new";
}
