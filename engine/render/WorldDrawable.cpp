#include "engine/render/WorldDrawable.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<WorldDrawable*>& Shown() {
    // Room for a busy scene up front, so that objects coming into view mid-run allocate nothing.
    static std::vector<WorldDrawable*> shown = [] {
        std::vector<WorldDrawable*> v;
        v.reserve(1024);
        return v;
    }();
    return shown;
}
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
