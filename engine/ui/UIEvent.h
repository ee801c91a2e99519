#pragma once
// A list of callbacks a widget calls when something happens to it (a click, a new value). Listeners may
// add or remove listeners, or destroy the widget's object, while the event is being sent: each call sees
// the list as it was when sending began. A listener that throws is logged and the others still run.

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = ++_lastId;
        _listeners.push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const auto& e) { return e->id == id; });
    }

    void Invoke(Args... args) const {
        if (_listeners.empty()) return;
        // Shared entries: a listener removed mid-send is still safe to call. The usual few are copied
        // onto the stack, so a click allocates nothing; the copy is local because a listener may
        // destroy this event's owner.
        if (_listeners.size() <= kOnStack) {
            std::array<std::shared_ptr<Entry>, kOnStack> snapshot;
            std::copy(_listeners.begin(), _listeners.end(), snapshot.begin());
            Send(snapshot.data(), _listeners.size(), args...);
        } else {
            auto snapshot = _listeners;
            Send(snapshot.data(), snapshot.size(), args...);
        }
    }

  private:
    static constexpr size_t kOnStack = 8;

    struct Entry;
    static void Send(const std::shared_ptr<Entry>* entries, size_t count, Args... args) {
        for (size_t i = 0; i < count; ++i) {
            const auto& e = entries[i];
            if (!e->fn) continue;
            try {
                e->fn(args...);
            } catch (const std::exception& ex) {
                Log::Exception(ex.what(), "UIEvent listener");
            } catch (...) {
                Log::Exception("unknown exception", "UIEvent listener");
            }
        }
    }

    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<std::shared_ptr<Entry>> _listeners;
    int _lastId = 0;
};

}  // namespace engine
