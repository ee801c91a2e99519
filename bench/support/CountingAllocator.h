#pragma once
// Counts every heap allocation the program makes by replacing the global operator new. Include it from
// exactly one source file of a benchmark executable (the replacement operators must be defined once).

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace floe::bench {

inline std::atomic<size_t> g_allocations{0};

inline size_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

inline void* CountedAllocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

inline void* CountedAllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace floe::bench

void* operator new(std::size_t size) {
    return floe::bench::CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return floe::bench::CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return floe::bench::CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return floe::bench::CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return floe::bench::CountedAllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return floe::bench::CountedAllocateAligned(size, align);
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
