// max_len: 16384
// needs: engine/platform/WebView.h
// The custom banner's HTML straight into the game's web view: litehtml lays the page out through our
// container (fonts, boxes, borders, pictures from data: addresses) and it is painted into the view's
// texture by the software renderer. The first byte picks the page scale. Whatever the page, the frame
// completes (no crash, leak or hang) and the laid-out page has a size. Pages nested deeper or holding more
// elements than the web view's bounds are refused before the HTML engine sees them; the seeds reach there.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/web/WebView.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/HeadlessSession.h"

using floe::fuzz::FuzzSupport;
using floe::fuzz::HeadlessSession;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    HeadlessSession& session = HeadlessSession::Get(false);
    static engine::WebView* view = [] {
        auto* v = engine::SceneObject::Create("Web View")->AddComponent<engine::WebView>();
        v->SetFrame({0, 0, 270, 480});
        v->Show(false, engine::WebView::Edge::None, 0);
        return v;
    }();
    static constexpr float kScales[] = {0.5f, 1.0f, 1.5f, 3.0f};
    view->SetPageScale(kScales[data[0] % 4]);
    const std::string page(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool loaded = view->LoadHTMLString(page, (data[0] & 4) ? "https://floefight.invalid/ads/" : "");
    FuzzSupport::Check(loaded == view->hasPage(), "a load that says one thing and holds another", page);
    session.Tick();
    FuzzSupport::Check(view->contentWidth() >= 0 && view->contentHeight() >= 0, "a page with a negative size",
                       page);
    return 0;
}
