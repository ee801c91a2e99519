#pragma once
// Owns the frames of running routines and resumes them when their wait is over.

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait; returns an empty handle if it finished already.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t runningCount() const;

    // The frame's routine phase.
    void Tick();
    void Clear();

  private:
    struct Entry {
        uint64_t id = 0;
        Component* owner = nullptr;
        Routine::Handle handle{};
        uint64_t parentId = 0;  // a routine waiting for this one
        int64_t suspendedFrame = 0;
        bool dead = false;
    };
    friend class Routine;
    RoutineHandle StartChild(Routine::Handle child, Routine::Handle parent);
    Entry* FindByHandle(Routine::Handle h);
    Entry* Find(uint64_t id);
    void Resume(size_t index);
    void Kill(Entry& e);
    void Compact();

    std::vector<Entry> _entries;
    uint64_t _nextId = 1;
    std::vector<uint64_t> _runningStack;
};

}  // namespace engine
