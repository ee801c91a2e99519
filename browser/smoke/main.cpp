// Proves the browser toolchain: every library the game needs from the web-deps prefix links and runs.
// Prints one "smoke: ok ..." line when all checks pass; failures go to stderr (the page's console errors).
// SMOKE_WITH_LITEHTML / SMOKE_WITH_OPENSSL are set by run.sh when the prefix holds those libraries.
#include <SDL.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <emscripten.h>
#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#ifdef SMOKE_WITH_LITEHTML
#include <litehtml.h>
#include "SmokeHtmlContainer.h"
#endif
#ifdef SMOKE_WITH_OPENSSL
#include <openssl/evp.h>
#include <openssl/sha.h>
#endif

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr const char* kFontPath = "/fonts/Quicksand-Regular.ttf";
constexpr int kTextX = 20;
constexpr int kTextY = 120;
#ifdef SMOKE_WITH_LITEHTML
// Only what the page below needs; litehtml ships no default stylesheet of its own.
constexpr const char* kMasterCss = "html,body,div,p{display:block} head,style,script{display:none}";
#endif

struct Smoke {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;
    SDL_Texture* text = nullptr;  // drawn by SDL2_ttf alone when litehtml is not in the prefix
#ifdef SMOKE_WITH_LITEHTML
    std::unique_ptr<SmokeHtmlContainer> container;
    litehtml::context context;
    litehtml::document::ptr document;
#endif
    bool reported = false;
};

Smoke smoke;

bool fail(const std::string& what) {
    std::fprintf(stderr, "smoke: FAIL %s\n", what.c_str());
    return false;
}

// A body dropped for one second under gravity has to have fallen.
bool checkBox2d(float& fallen) {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 10.0f);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.0f);
    for (int i = 0; i < 50; ++i)
        world.Step(0.02f, 8, 3);
    fallen = 10.0f - body->GetPosition().y;
    return fallen > 4.0f || fail(fmt::format("box2d body fell only {} m", fallen));
}

#ifdef SMOKE_WITH_OPENSSL
// SHA-256 of "abc" is the published FIPS 180-2 vector; base64 of its digest closes the loop.
bool checkCrypto(std::string& base64) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>("abc"), 3, digest);
    std::string hex;
    for (unsigned char b : digest)
        hex += fmt::format("{:02x}", b);
    if (hex != "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")
        return fail("sha256(abc) = " + hex);
    unsigned char out[64] = {};
    EVP_EncodeBlock(out, digest, sizeof digest);
    base64 = reinterpret_cast<char*>(out);
    return base64 == "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=" || fail("base64 = " + base64);
}
#else
bool checkCrypto(std::string& base64) {
    base64 = "(no openssl)";
    return true;
}
#endif

bool checkJson() {
    auto j = nlohmann::ordered_json::parse(R"({"Coins":1234567,"Version":"web"})");
    return j.dump() == R"({"Coins":1234567,"Version":"web"})" || fail("json round trip " + j.dump());
}

void frame() {
    SDL_SetRenderDrawColor(smoke.renderer, 0x1B, 0x4F, 0x7A, 0xFF);
    SDL_RenderClear(smoke.renderer);
    SDL_SetRenderDrawColor(smoke.renderer, 0x6D, 0xBE, 0xE5, 0xFF);
    SDL_Rect rect{20, 20, 120, 60};
    SDL_RenderFillRect(smoke.renderer, &rect);
#ifdef SMOKE_WITH_LITEHTML
    litehtml::position clip(0, 0, kWidth, kHeight);
    smoke.document->draw(reinterpret_cast<litehtml::uint_ptr>(smoke.renderer), kTextX, kTextY, &clip);
#else
    int w = 0, h = 0;
    SDL_QueryTexture(smoke.text, nullptr, nullptr, &w, &h);
    SDL_Rect dst{kTextX, kTextY, w, h};
    SDL_RenderCopy(smoke.renderer, smoke.text, nullptr, &dst);
#endif
    SDL_RenderPresent(smoke.renderer);
    if (smoke.reported) return;
    smoke.reported = true;
    float fallen = 0.0f;
    std::string base64;
    // Every check runs, so one failure does not hide another.
    bool ok = checkBox2d(fallen);
    ok = checkCrypto(base64) && ok;
    ok = checkJson() && ok;
    std::string html = "(no litehtml)";
#ifdef SMOKE_WITH_LITEHTML
    if (smoke.container->drawnRuns() == 0) ok = fail("litehtml drew no text");
    html = fmt::format("{}px/{} runs", smoke.document->height(), smoke.container->drawnRuns());
#endif
    if (ok)
        std::printf(
            "%s\n",
            fmt::format("smoke: ok fell={:.2f}m html={} sha256-b64={}", fallen, html, base64).c_str());
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL_Init: ") + SDL_GetError()), 1;
    if (TTF_Init() != 0) return fail(std::string("TTF_Init: ") + TTF_GetError()), 1;
    smoke.window =
        SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    if (!smoke.window) return fail(std::string("SDL_CreateWindow: ") + SDL_GetError()), 1;
    smoke.renderer = SDL_CreateRenderer(smoke.window, -1, 0);
    if (!smoke.renderer) return fail(std::string("SDL_CreateRenderer: ") + SDL_GetError()), 1;
    smoke.font = TTF_OpenFont(kFontPath, 28);
    if (!smoke.font) return fail(std::string("TTF_OpenFont: ") + TTF_GetError()), 1;

    const std::string caption = fmt::format("Floe Fight {}", 1234567);
#ifdef SMOKE_WITH_LITEHTML
    smoke.container = std::make_unique<SmokeHtmlContainer>(smoke.renderer, smoke.font, kWidth);
    smoke.context.load_master_stylesheet(kMasterCss);
    const std::string html = "<html><body><p style=\"color:#FFFFFF\">" + caption + "</p></body></html>";
    smoke.document =
        litehtml::document::createFromString(html.c_str(), smoke.container.get(), &smoke.context);
    if (!smoke.document) return fail("litehtml parsed nothing"), 1;
    if (smoke.document->render(kWidth - 40) <= 0 || smoke.document->height() <= 0)
        return fail("litehtml laid out nothing"), 1;
#else
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(smoke.font, caption.c_str(), SDL_Color{0xFF, 0xFF, 0xFF, 0xFF});
    if (!surface) return fail(std::string("TTF_RenderUTF8_Blended: ") + TTF_GetError()), 1;
    smoke.text = SDL_CreateTextureFromSurface(smoke.renderer, surface);
    SDL_FreeSurface(surface);
    if (!smoke.text) return fail(std::string("SDL_CreateTextureFromSurface: ") + SDL_GetError()), 1;
#endif

    // Returns at once; the browser calls frame() every animation frame from here on.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
