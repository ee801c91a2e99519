// A frame of world sprites at phone resolution with the software renderer, next to a bare SDL clear and
// present in the same run; the ratio says what drawing the world costs over presenting at all.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kSprites = 200;

struct Session {
    Session() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        engine::GameWindow::Def def;
        def.headless = true;
        def.width = kWidth;
        def.height = kHeight;
        window = engine::GameWindow::Create(def);
    }
    ~Session() {
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::unique_ptr<engine::GameWindow> window;
};

// 200 sprites that are 64 x 64 pixels on screen, each turned and tinted differently.
void BM_SpriteFrame(benchmark::State& state) {
    Session s;
    if (!s.window) return state.SkipWithError("no headless surface");
    engine::Renderer renderer(*s.window);
    engine::Engine engine;
    engine.AddModule(&renderer);
    auto* cam = engine::SceneObject::Create("Main Camera");
    cam->AddComponent<engine::Camera>(engine::Camera::Def{.orthographicSize = 9.6f});  // 100 px per unit
    engine::SpritePtr sprite =
        engine::Sprite::Load(std::string(engine::build::kSourceDir) + "/tests/data/render/blue_disc.svg",
                             {.worldSize = engine::Vector2{0.64f, 0.64f}});
    for (int i = 0; i < kSprites; ++i) {
        auto* o = engine::SceneObject::Create("Sprite");
        o->transform().SetPosition({-5 + (i % 16) * 0.66f, -9 + (i / 16) * 1.4f});
        o->transform().SetEulerAngles({0, 0, i * 7.0f});
        float t = static_cast<float>(i) / kSprites;
        o->AddComponent<engine::SpriteRenderer>(engine::SpriteRenderer::Def{
            .sprite = sprite, .color = engine::Color{1, 1 - t, 0.5f + t / 2, 0.9f}});
    }
    for (auto _ : state)
        engine.Tick(1.0f / 60.0f);
    engine.RemoveModule(&renderer);
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_SpriteFrame)->Unit(benchmark::kMillisecond);

// A menu screen over the bare frame: one canvas scaled from 540 x 960 to 1080 x 1920 with 30 images (ten
// nine-sliced panels, ten flat rectangles, five bars and five clocks filled part way) and 10 labels. With
// the argument 1 one label (a score) gets new text every frame, as a counter does while it counts.
void BM_CanvasFrame(benchmark::State& state) {
    Session s;
    if (!s.window) return state.SkipWithError("no headless surface");
    engine::Renderer renderer(*s.window);
    engine::Engine engine;
    engine.AddModule(&renderer);
    auto* cam = engine::SceneObject::Create("Main Camera");
    cam->AddComponent<engine::Camera>(engine::Camera::Def{.orthographicSize = 9.6f});

    auto* root = engine::SceneObject::CreateWithRect("Canvas");
    root->AddComponent<engine::Canvas>();
    engine::CanvasScaler::Def scaler;
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {540, 960};
    scaler.matchWidthOrHeight = 0.5f;
    root->AddComponent<engine::CanvasScaler>(scaler);
    std::string art = std::string(engine::build::kSourceDir) + "/tests/data/ui_engine/";
    engine::SpritePtr panel = engine::Sprite::Load(art + "rounded_panel.svg");
    engine::SpritePtr disc = engine::Sprite::Load(art + "heart_disc.svg");
    auto place = [&](const char* name, int i, engine::Vector2 size) {
        auto* o = engine::SceneObject::CreateWithRect(name, root);
        engine::RectTransform* rt = o->rectTransform();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition({-180.0f + (i % 4) * 120, 400.0f - (i / 4) * 80});
        return o;
    };
    for (int i = 0; i < 30; ++i) {
        engine::Image::Def d;
        d.color = engine::Color{1, 1 - i / 60.0f, 1, 1};
        engine::Vector2 size{110, 70};
        if (i < 10) {
            d.sprite = panel, d.type = engine::Image::Type::Sliced, d.border = {24, 24, 24, 24};
        } else if (i >= 20 && i < 25) {
            d.type = engine::Image::Type::Filled, d.fillAmount = 0.2f * (i - 19);
        } else if (i >= 25) {
            d.sprite = disc, d.type = engine::Image::Type::Filled, size = {70, 70};
            d.fillMethod = engine::Image::FillMethod::Radial360, d.fillAmount = 0.15f * (i - 24);
        }
        place("Image", i, size)->AddComponent<engine::Image>(d);
    }
    std::vector<engine::Text*> labels;
    for (int i = 0; i < 10; ++i) {
        engine::Text::Def d;
        d.text = i == 0 ? "Score <b>0</b>" : "Label <#F2A541FF>" + std::to_string(i) + "</color> fish";
        d.fontSize = 28;
        d.alignment = engine::TextAnchor::MiddleCenter;
        labels.push_back(place("Label", i * 3, {220, 60})->AddComponent<engine::Text>(d));
    }
    bool counting = state.range(0) == 1;
    int score = 0;
    for (auto _ : state) {
        if (counting) labels[0]->SetText("Score <b>" + std::to_string(++score) + "</b>");
        engine.Tick(1.0f / 60.0f);
    }
    engine.RemoveModule(&renderer);
    state.counters["images"] = 30;
    state.counters["labels"] = 10;
}
BENCHMARK(BM_CanvasFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What every frame costs anyway: clear the target and present it.
void BM_BareClearAndPresent(benchmark::State& state) {
    Session s;
    if (!s.window) return state.SkipWithError("no headless surface");
    SDL_Renderer* r = s.window->renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 27, 79, 122, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
}
BENCHMARK(BM_BareClearAndPresent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Prints each frame's time and then their ratio.
    struct Reporter : benchmark::ConsoleReporter {
        double sprites = 0, bare = 0, canvas = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& r : runs) {
                std::string name = r.benchmark_name();
                if (name.find("BM_SpriteFrame") == 0) sprites = r.GetAdjustedRealTime();
                if (name.find("BM_BareClearAndPresent") == 0) bare = r.GetAdjustedRealTime();
                if (name == "BM_CanvasFrame/0") canvas = r.GetAdjustedRealTime();
            }
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.sprites > 0 && reporter.bare > 0)
        std::printf("200 sprites: %.3f ms, bare clear+present: %.3f ms, ratio %.1f\n", reporter.sprites,
                    reporter.bare, reporter.sprites / reporter.bare);
    if (reporter.canvas > 0 && reporter.bare > 0)
        std::printf("canvas of 30 images and 10 labels: %.3f ms, ratio to the bare frame %.1f\n",
                    reporter.canvas, reporter.canvas / reporter.bare);
    benchmark::Shutdown();
    return 0;
}
