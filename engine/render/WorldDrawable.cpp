#include "engine/render/WorldDrawable.h"

#include <algorithm>

#include "engine/core/EngineList.h"

namespace engine {

namespace {
std::vector<WorldDrawable*>& Shown() {
    std::vector<WorldDrawable*>& shown = EngineList<WorldDrawable>::Of();
    // Room for a busy scene up front, so that objects coming into view mid-run allocate nothing.
    if (shown.capacity() < 1024) shown.reserve(1024);
    return shown;
}
// Process-wide: only breaks ties in draw order, so counting on across engines does no harm.
uint64_t nextIndex = 0;
}  // namespace

WorldDrawable::WorldDrawable() : _creationIndex(nextIndex++) {}

WorldDrawable::~WorldDrawable() {
    HideDrawable();
}

void WorldDrawable::ShowDrawable() {
    if (_shown) return;
    _shown = true;
    Shown().push_back(this);
}

void WorldDrawable::HideDrawable() {
    if (!_shown) return;
    _shown = false;
    auto& s = Shown();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

size_t WorldDrawable::shownCount() {
    return Shown().size();
}

void WorldDrawable::Sorted(std::vector<WorldDrawable*>& out) {
    out.assign(Shown().begin(), Shown().end());
    std::sort(out.begin(), out.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
        int la = a->sortingLayerIndex(), lb = b->sortingLayerIndex();
        if (la != lb) return la < lb;
        int oa = a->sortingOrder(), ob = b->sortingOrder();
        if (oa != ob) return oa < ob;
        return a->_creationIndex < b->_creationIndex;
    });
}

}  // namespace engine
