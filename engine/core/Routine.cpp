#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

namespace {

constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kLargestPooledFrame = 4096;

struct FramePool {
    std::mutex mutex;
    // One list of free frames per size class; each free frame holds the next one's address.
    void* free[kLargestPooledFrame / kFrameGrain] = {};
};

// Never destroyed: a routine owned by a static object may end after every other static is gone.
FramePool& Pool() {
    static FramePool* pool = new FramePool();
    return *pool;
}

// AddressSanitizer sees a reused frame as live memory, so under it frames come and go one by one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t slot = (size + kFrameGrain - 1) / kFrameGrain;
    if (!kPoolFrames || slot == 0 || slot > kLargestPooledFrame / kFrameGrain) return ::operator new(size);
    FramePool& pool = Pool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        if (void* frame = pool.free[slot - 1]) {
            pool.free[slot - 1] = *static_cast<void**>(frame);
            return frame;
        }
    }
    return ::operator new(slot* kFrameGrain);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t slot = (size + kFrameGrain - 1) / kFrameGrain;
    if (!kPoolFrames || slot == 0 || slot > kLargestPooledFrame / kFrameGrain) {
        ::operator delete(frame);
        return;
    }
    FramePool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    *static_cast<void**>(frame) = pool.free[slot - 1];
    pool.free[slot - 1] = frame;
}

}  // namespace detail

namespace {
RoutineWait Wait(WaitKind kind) {
    RoutineWait w;
    w.kind = kind;
    return w;
}
}  // namespace

detail::WaitAwaiter NextFrame() {
    return {Wait(WaitKind::NextFrame)};
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
    RoutineWait w = Wait(WaitKind::ScaledSeconds);
    w.until = static_cast<double>(Time::time()) + seconds;
    return {std::move(w)};
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    RoutineWait w = Wait(WaitKind::RealSeconds);
    w.until = static_cast<double>(Time::unscaledTime()) + seconds;
    return {std::move(w)};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait w = Wait(WaitKind::Condition);
    w.condition = std::move(condition);
    return {std::move(w)};
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    Handle child = Release();
    RoutineHandle started = Engine::Current()->routines().StartChild(child, parent);
    if (!started) return false;  // finished at once: carry on without waiting
    RoutineWait w = Wait(WaitKind::Child);
    w.childId = started.id;
    parent.promise().wait = std::move(w);
    return true;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (Entry& e : _entries)
        if (!e.dead && e.handle) e.handle.destroy();
    _entries.clear();
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
    for (Entry& e : _entries)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}

RoutineScheduler::Entry* RoutineScheduler::FindByHandle(Routine::Handle h) {
    for (Entry& e : _entries)
        if (e.handle == h && !e.dead) return &e;
    return nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const Entry& e : _entries)
        if (e.id == handle.id && !e.dead) return true;
    return false;
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.dead; }));
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    Entry e;
    e.id = _nextId++;
    e.owner = owner;
    e.handle = routine.Release();
    _entries.push_back(std::move(e));
    size_t index = _entries.size() - 1;
    uint64_t id = _entries[index].id;
    Resume(index);
    return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

RoutineHandle RoutineScheduler::StartChild(Routine::Handle child, Routine::Handle parent) {
    Entry* p = FindByHandle(parent);
    Entry e;
    e.id = _nextId++;
    e.owner = p ? p->owner : nullptr;
    e.handle = child;
    e.parentId = p ? p->id : 0;
    _entries.push_back(std::move(e));
    size_t index = _entries.size() - 1;
    uint64_t id = _entries[index].id;
    Resume(index);
    return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Resume(size_t index) {
    uint64_t id = _entries[index].id;
    Routine::Handle h = _entries[index].handle;
    h.promise().wait = RoutineWait();
    _runningStack.push_back(id);
    h.resume();
    _runningStack.pop_back();

    // The vector may have grown while the routine ran; find the entry again.
    Entry* e = nullptr;
    for (Entry& candidate : _entries)
        if (candidate.id == id) e = &candidate;
    if (!e) return;
    if (e->dead) {
        // Stopped from inside its own step: its frame could not be destroyed then.
        if (e->handle) e->handle.destroy();
        e->handle = {};
        return;
    }
    if (h.done()) {
        if (h.promise().error) {
            std::string trace = (e->owner ? e->owner->TypeName() : std::string("Engine")) + ".Routine ()";
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                Log::Exception(ex.what(), trace);
            } catch (...) {
                Log::Exception("unknown exception", trace);
            }
        }
        e->dead = true;
        e->handle.destroy();
        e->handle = {};
        return;
    }
    e->suspendedFrame = Time::frameCount();
}

void RoutineScheduler::Kill(Entry& e) {
    if (e.dead) return;
    uint64_t id = e.id;
    e.dead = true;
    // A frame that is executing (itself, or further down the stack while a child starts) is destroyed
    // when its resume returns.
    bool onStack = std::find(_runningStack.begin(), _runningStack.end(), id) != _runningStack.end();
    if (!onStack && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    for (Entry& child : _entries)
        if (child.parentId == id && !child.dead) Kill(child);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.id)) Kill(*e);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].owner == owner && !_entries[i].dead) Kill(_entries[i]);
}

void RoutineScheduler::Tick() {
    const int64_t frame = Time::frameCount();
    const double now = Time::time();
    const double realNow = Time::unscaledTime();
    size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].dead || _entries[i].suspendedFrame >= frame) continue;
        const RoutineWait& w = _entries[i].handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = true;
                break;
            // A little slack so that 5 steps of 0.02 s do reach 0.1 s despite float rounding.
            case WaitKind::ScaledSeconds:
                ready = now + 1e-5 >= w.until;
                break;
            case WaitKind::RealSeconds:
                ready = realNow + 1e-5 >= w.until;
                break;
            case WaitKind::Condition: {
                bool value = false;
                try {
                    value = w.condition ? w.condition() : true;
                } catch (const std::exception& ex) {
                    Log::Exception(ex.what(), "WaitUntil ()");
                    value = !w.invert;
                }
                ready = w.invert ? !value : value;
                break;
            }
            case WaitKind::Child:
                ready = !IsRunning({w.childId});
                break;
        }
        if (ready) Resume(i);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (!_runningStack.empty()) return;
    _entries.erase(
        std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.dead && !e.handle; }),
        _entries.end());
}

}  // namespace engine
