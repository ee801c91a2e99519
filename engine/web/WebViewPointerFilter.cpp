#include "engine/web/WebViewPointerFilter.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/platform/Input.h"

namespace engine {

namespace {

constexpr int64_t kMouse = -1;

struct Claim {
    int priority = 0;
    uint64_t order = 0;  // later filters win ties
    Rect area;
    bool whole = false;
    std::vector<WebViewPointerFilter::Event> queue;
};

// Everything the SDL callback touches, behind one lock: SDL may call it on the thread that queues an
// event. The SDL filter itself is set and read without this lock held, since SDL calls the filter
// with its own lock held and the two must not be taken in opposite orders.
struct Registry {
    std::mutex mutex;
    std::map<uint64_t, Claim> claims;
    std::map<int64_t, uint64_t> captures;  // pointer -> claim id (0 once the claim is gone)
    bool touchMouseCaptured = false;       // SDL's mouse events made from touches
    uint64_t nextId = 1;
    SDL_EventFilter previous = nullptr;
    void* previousData = nullptr;
};

Registry& R() {
    static Registry* r = new Registry;  // outlives static destructors that may still push events
    return *r;
}

bool Empty(const Rect& r) {
    return r.width <= 0 || r.height <= 0;
}

// The claim a press at `p` lands on; 0 for none. Lock held.
uint64_t ClaimAt(Registry& r, Vector2 p) {
    uint64_t best = 0;
    const Claim* bestClaim = nullptr;
    for (auto& [id, c] : r.claims) {
        if (!c.whole && (Empty(c.area) || !c.area.Contains(p))) continue;
        if (!bestClaim || c.priority > bestClaim->priority ||
            (c.priority == bestClaim->priority && c.order > bestClaim->order)) {
            best = id;
            bestClaim = &c;
        }
    }
    return best;
}

// The highest whole-view claim; 0 for none. Lock held.
uint64_t TopWholeClaim(Registry& r) {
    uint64_t best = 0;
    const Claim* bestClaim = nullptr;
    for (auto& [id, c] : r.claims)
        if (c.whole && (!bestClaim || c.priority > bestClaim->priority ||
                        (c.priority == bestClaim->priority && c.order > bestClaim->order))) {
            best = id;
            bestClaim = &c;
        }
    return best;
}

bool AnyWhole(Registry& r) {
    return TopWholeClaim(r) != 0;
}

void Queue(Registry& r, uint64_t id, WebViewPointerFilter::Event e) {
    auto it = r.claims.find(id);
    if (it != r.claims.end()) it->second.queue.push_back(e);
}

// Returns whether the event goes on to the game. Lock held.
bool Route(Registry& r, const SDL_Event& e) {
    using Type = WebViewPointerFilter::Event::Type;
    const Letterbox& box = Input::letterbox();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            Vector2 p = box.WindowToView(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            uint64_t id = ClaimAt(r, p);
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                // The finger's own events carry the press; this copy only has to stay away from Input.
                if (id) r.touchMouseCaptured = true;
                return id == 0 && !r.touchMouseCaptured;
            }
            if (r.captures.count(kMouse)) return false;  // a second button of a taken press
            if (!id) return true;
            r.captures[kMouse] = id;
            Queue(r, id, {Type::Down, p, kMouse});
            return false;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                bool taken = r.touchMouseCaptured;
                r.touchMouseCaptured = false;
                return !taken;
            }
            auto it = r.captures.find(kMouse);
            if (it == r.captures.end()) return true;
            Vector2 p = box.WindowToView(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            Queue(r, it->second, {Type::Up, p, kMouse});
            r.captures.erase(it);
            return false;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return !r.touchMouseCaptured && !AnyWhole(r);
            auto it = r.captures.find(kMouse);
            if (it != r.captures.end()) {
                Vector2 p = box.WindowToView(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                Queue(r, it->second, {Type::Move, p, kMouse});
                return false;
            }
            return !AnyWhole(r);
        }
        case SDL_MOUSEWHEEL:
            return !AnyWhole(r);
        case SDL_FINGERDOWN: {
            Vector2 p = box.NormalizedToView(e.tfinger.x, e.tfinger.y);
            uint64_t id = ClaimAt(r, p);
            if (!id) return true;
            r.captures[e.tfinger.fingerId] = id;
            Queue(r, id, {Type::Down, p, e.tfinger.fingerId});
            return false;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = r.captures.find(e.tfinger.fingerId);
            if (it == r.captures.end()) return e.type == SDL_FINGERUP || !AnyWhole(r);
            Vector2 p = box.NormalizedToView(e.tfinger.x, e.tfinger.y);
            Queue(r, it->second, {e.type == SDL_FINGERUP ? Type::Up : Type::Move, p, e.tfinger.fingerId});
            if (e.type == SDL_FINGERUP) r.captures.erase(it);
            return false;
        }
        case SDL_KEYDOWN: {
            if (!AnyWhole(r)) return true;
            SDL_Scancode k = e.key.keysym.scancode;
            if ((k == SDL_SCANCODE_ESCAPE || k == SDL_SCANCODE_AC_BACK) && !e.key.repeat)
                Queue(r, TopWholeClaim(r), {Type::Back, {}, 0});
            return false;
        }
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return !AnyWhole(r);
        default:
            return true;
    }
}

int SDLCALL OnEvent(void* /*data*/, SDL_Event* event) {
    Registry& r = R();
    SDL_EventFilter previous;
    void* previousData;
    {
        std::lock_guard lock(r.mutex);
        if (!Route(r, *event)) return 0;
        previous = r.previous;
        previousData = r.previousData;
    }
    return previous ? previous(previousData, event) : 1;
}

// SDL forgets its filter when its event loop stops (SDL_Quit), so this is checked whenever a filter
// starts claiming.
void EnsureInstalled() {
    SDL_EventFilter current = nullptr;
    void* data = nullptr;
    if (SDL_GetEventFilter(&current, &data) && current == OnEvent) return;
    {
        std::lock_guard lock(R().mutex);
        R().previous = current;
        R().previousData = data;
    }
    SDL_SetEventFilter(OnEvent, nullptr);
}

void UninstallIfUnused() {
    SDL_EventFilter previous;
    void* previousData;
    {
        std::lock_guard lock(R().mutex);
        if (!R().claims.empty()) return;
        previous = R().previous;
        previousData = R().previousData;
        R().previous = nullptr;
        R().previousData = nullptr;
        R().captures.clear();
        R().touchMouseCaptured = false;
    }
    SDL_EventFilter current = nullptr;
    void* data = nullptr;
    if (SDL_GetEventFilter(&current, &data) && current == OnEvent) SDL_SetEventFilter(previous, previousData);
}

}  // namespace

WebViewPointerFilter::WebViewPointerFilter(int priority) {
    std::lock_guard lock(R().mutex);
    _id = R().nextId++;
    Claim c;
    c.priority = priority;
    c.order = _id;
    R().claims[_id] = c;
}

WebViewPointerFilter::~WebViewPointerFilter() {
    {
        std::lock_guard lock(R().mutex);
        R().claims.erase(_id);
        // A press this filter took still has to end away from the game.
        for (auto& [pointer, owner] : R().captures)
            if (owner == _id) owner = 0;
    }
    UninstallIfUnused();
}

void WebViewPointerFilter::SetArea(Rect area) {
    {
        std::lock_guard lock(R().mutex);
        Claim& c = R().claims[_id];
        c.area = area;
        c.whole = false;
    }
    if (!Empty(area)) EnsureInstalled();
}

void WebViewPointerFilter::ClaimWholeView() {
    {
        std::lock_guard lock(R().mutex);
        R().claims[_id].whole = true;
    }
    EnsureInstalled();
}

void WebViewPointerFilter::Clear() {
    std::lock_guard lock(R().mutex);
    Claim& c = R().claims[_id];
    c.area = {};
    c.whole = false;
}

bool WebViewPointerFilter::claimsWholeView() const {
    std::lock_guard lock(R().mutex);
    return R().claims[_id].whole;
}

void WebViewPointerFilter::TakeEvents(std::vector<Event>& out) {
    std::lock_guard lock(R().mutex);
    auto& q = R().claims[_id].queue;
    out.insert(out.end(), q.begin(), q.end());
    q.clear();
}

bool WebViewPointerFilter::WouldTake(Vector2 viewPoint) {
    std::lock_guard lock(R().mutex);
    return ClaimAt(R(), viewPoint) != 0;
}

}  // namespace engine
