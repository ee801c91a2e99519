#include "engine/render/OverlayDrawer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<OverlayDrawer*>& Drawers() {
    static std::vector<OverlayDrawer*> drawers;
    return drawers;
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
    std::stable_sort(out.begin(), out.end(), [](const OverlayDrawer* a, const OverlayDrawer* b) {
        return a->overlaySortOrder() < b->overlaySortOrder();
    });
}

}  // namespace engine
