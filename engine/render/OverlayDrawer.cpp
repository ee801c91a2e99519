#include "engine/render/OverlayDrawer.h"

#include <algorithm>

#include "engine/core/EngineList.h"

namespace engine {

namespace {
std::vector<OverlayDrawer*>& Drawers() {
    return EngineList<OverlayDrawer>::Of();
}
}  // namespace

OverlayDrawer::~OverlayDrawer() {
    Unregister(this);
}

void OverlayDrawer::Register(OverlayDrawer* drawer) {
    auto& d = Drawers();
    if (drawer && std::find(d.begin(), d.end(), drawer) == d.end()) d.push_back(drawer);
}

void OverlayDrawer::Unregister(OverlayDrawer* drawer) {
    auto& d = Drawers();
    d.erase(std::remove(d.begin(), d.end(), drawer), d.end());
}

void OverlayDrawer::Sorted(std::vector<OverlayDrawer*>& out) {
    out.assign(Drawers().begin(), Drawers().end());
    // A stable insertion sort: a handful of overlays, sorted every drawn frame, and std::stable_sort
    // would allocate its buffer each time.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->overlaySortOrder() < out[j - 1]->overlaySortOrder(); --j)
            std::swap(out[j], out[j - 1]);
}

}  // namespace engine
