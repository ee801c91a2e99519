#include "engine/render/BakedArt.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteArt.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/ImageCompare.h"

namespace floe::test {
namespace {

using engine::BakedArt;
using engine::Rect;

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kMagenta = 0xFF00FF;

// A width x height picture of one colour (0xAARRGGBB).
SDL_Surface* Solid(int width, int height, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return s;
}

uint32_t PixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Collects the error lines logged while it lives.
class ErrorLines {
  public:
    ErrorLines() {
        _id = engine::Log::Subscribe([this](const engine::LogEvent& e) {
            if (e.kind == engine::LogKind::Error) lines.emplace_back(e.message);
        });
    }
    ~ErrorLines() { engine::Log::Unsubscribe(_id); }
    std::vector<std::string> lines;

  private:
    int _id;
};

// A baked folder of a 10 x 10 drawing with three levels of different colours, so a picture tells which
// level it was made from; each test may damage a level's file.
class BakedFolder : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Save("levels.10x10.png", Solid(10, 10, 0xFF000000 | kRed));
        Save("levels.20x20.png", Solid(20, 20, 0xFF000000 | kBlue));
        Save("levels.40x40.png", Solid(40, 40, 0xFF000000 | kGreen));
        WriteFile(_dir.path() / "manifest.json", R"({"format": 1, "sprites": {
            "baked/levels.svg": {"size": [10, 10], "levels": [
                {"width": 40, "height": 40, "file": "levels.40x40.png"},
                {"width": 10, "height": 10, "file": "levels.10x10.png"},
                {"width": 20, "height": 20, "file": "levels.20x20.png"}]}}})");
    }
    void TearDown() override {
        engine::SpriteArt::UseSvg();
        engine::Sprite::ReleaseUnused();
        RenderFixture::TearDown();
    }
    void Save(const std::string& name, SDL_Surface* s) {
        ASSERT_TRUE(SaveImage(s, (_dir.path() / name).string()));
        SDL_FreeSurface(s);
    }
    std::shared_ptr<const BakedArt> Open() {
        std::string why;
        auto art = BakedArt::Open(_dir.str(), &why);
        EXPECT_TRUE(art) << why;
        return art;
    }
    // The colour (0xRRGGBB) of the middle of a size x size picture of the whole drawing.
    static uint32_t MiddleOf(const BakedArt& art, int size) {
        std::string why;
        SDL_Surface* s = art.Render("baked/levels.svg", Rect{0, 0, 10, 10}, size, size, &why);
        if (!s) return 0xDEAD;
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        const uint32_t c = PixelAt(s, size / 2, size / 2) & 0xFFFFFF;
        SDL_FreeSurface(s);
        return c;
    }

    TempDir _dir;
};

// The exact level when there is one; else the nearest finer level shrunk; only past the finest level
// is a picture blown up.
TEST_F(BakedFolder, APictureComesFromTheLeastFineLevelThatIsFineEnough) {
    auto art = Open();
    ASSERT_TRUE(art);
    struct Case {
        int size;
        uint32_t colour;
    };
    const Case cases[] = {{4, kRed},    {10, kRed},   {11, kBlue}, {20, kBlue},
                          {21, kGreen}, {40, kGreen}, {64, kGreen}};
    for (const Case& c : cases)
        EXPECT_EQ(MiddleOf(*art, c.size), c.colour) << c.size << " x " << c.size;
}

// A level of the asked-for size is the baked raster itself, to the pixel; a shrunk one keeps straight
// alpha (half-clear white stays white, not grey) and a part of the drawing comes from its own place,
// clear where it reaches past the drawing.
TEST_F(BakedFolder, ExactLevelsArePixelExactAndShrinkingKeepsColoursAndPlaces) {
    SDL_Surface* pattern = SDL_CreateRGBSurfaceWithFormat(0, 16, 12, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            reinterpret_cast<uint32_t*>(static_cast<Uint8*>(pattern->pixels) + y * pattern->pitch)[x] =
                static_cast<uint32_t>((x * 16) << 24 | (y * 20) << 16 | (x * 9) << 8 | ((x + y) % 2) * 255);
    ASSERT_TRUE(SaveImage(pattern, (_dir.path() / "pattern.png").string()));
    // Opaque white columns between clear black ones: shrunk by half, every pixel is white at half alpha.
    SDL_Surface* stripes = Solid(32, 32, 0x00000000);
    for (int x = 0; x < 32; x += 2) {
        SDL_Rect column{x, 0, 1, 32};
        SDL_FillRect(stripes, &column, 0xFFFFFFFF);
    }
    Save("soft.png", stripes);
    SDL_Surface* halves = Solid(40, 20, 0xFF000000 | kRed);
    SDL_Rect right{20, 0, 20, 20};
    SDL_FillRect(halves, &right, 0xFF000000 | kBlue);
    Save("halves.png", halves);
    WriteFile(_dir.path() / "manifest.json", R"({"format": 1, "sprites": {
        "pattern.svg": {"size": [8, 6], "levels": [{"width": 16, "height": 12, "file": "pattern.png"}]},
        "soft.svg": {"size": [32, 32], "levels": [{"width": 32, "height": 32, "file": "soft.png"}]},
        "halves.svg": {"size": [40, 20], "levels": [{"width": 40, "height": 20, "file": "halves.png"}]}}})");
    auto art = Open();
    ASSERT_TRUE(art);
    std::string why;

    SDL_Surface* exact = art->Render("pattern.svg", Rect{0, 0, 8, 6}, 16, 12, &why);
    ASSERT_TRUE(exact) << why;
    ImageCompareResult same =
        CompareImages(exact, pattern, {.channelTolerance = 0, .maxDifferingFraction = 0});
    EXPECT_TRUE(same.match) << same.message;
    SDL_FreeSurface(exact);
    SDL_FreeSurface(pattern);

    SDL_Surface* soft = art->Render("soft.svg", Rect{0, 0, 32, 32}, 16, 16, &why);
    ASSERT_TRUE(soft) << why;
    const uint32_t p = PixelAt(soft, 6, 6);
    EXPECT_NEAR(static_cast<int>(p >> 24), 0x80, 2);
    EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << std::hex << p;
    SDL_FreeSurface(soft);

    SDL_Surface* right_half = art->Render("halves.svg", Rect{20, 0, 20, 20}, 7, 7, &why);
    ASSERT_TRUE(right_half) << why;
    EXPECT_EQ(PixelAt(right_half, 3, 3) & 0xFFFFFF, kBlue);
    SDL_FreeSurface(right_half);

    // A region reaching past the drawing is clear there, as librsvg leaves it.
    SDL_Surface* beyond = art->Render("halves.svg", Rect{20, 0, 40, 20}, 8, 4, &why);
    ASSERT_TRUE(beyond) << why;
    EXPECT_EQ(PixelAt(beyond, 1, 2), 0xFF000000 | kBlue);
    EXPECT_EQ(PixelAt(beyond, 6, 2) >> 24, 0u);
    SDL_FreeSurface(beyond);
}

// A damaged or missing level is logged once and the next best level stands in; with none readable the
// sprite is drawn as the placeholder, and nothing is logged again frame after frame.
TEST_F(BakedFolder, UnreadableLevelsAreLoggedOnceAndTheNextBestStandsIn) {
    WriteFile(_dir.path() / "levels.20x20.png", "\x89PNG but not really");
    std::filesystem::remove(_dir.path() / "levels.40x40.png");
    auto art = Open();
    ASSERT_TRUE(art);
    ErrorLines errors;
    EXPECT_EQ(MiddleOf(*art, 15), kRed) << "only the coarse level is left";
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_NE(errors.lines[0].find("levels.20x20.png"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[1].find("levels.40x40.png"), std::string::npos) << errors.lines[1];
    EXPECT_EQ(MiddleOf(*art, 30), kRed);
    EXPECT_EQ(errors.lines.size(), 2u) << "each unreadable file is reported once";

    // The same through the game's drawing, with every level damaged.
    WriteFile(_dir.path() / "levels.10x10.png", "");
    ASSERT_TRUE(engine::SpriteArt::UseBaked(_dir.str()));
    MakeCamera();
    engine::SpriteRenderer* s = MakeSprite(
        "baked", {0, 0}, {.sprite = engine::Sprite::Load("baked/levels.svg", {.pixelsPerUnit = 10})});
    ASSERT_TRUE(s->sprite()->loaded()) << "its size is in the manifest";
    const size_t before = errors.lines.size();
    for (int frame = 0; frame < 3; ++frame) {
        Tick();
        SDL_Surface* picture = Draw();
        EXPECT_TRUE(ColorNear(At(picture, {0, 0}), kMagenta, 0));
        SDL_FreeSurface(picture);
    }
    EXPECT_EQ(errors.lines.size(), before + 3) << "each of the three files once, in this new set";
}

// A level decoded ahead is the one a raster of that size reads, and rasters of it decode nothing until
// it is let go. A damaged level is passed over as rasters pass it.
TEST_F(BakedFolder, ALevelDecodedAheadIsReadWithoutADecodeUntilLetGo) {
    const std::string name = "baked/levels.svg";
    struct Case {
        int size;
        uint32_t colour;
        size_t bytes;  // of the level held ahead
    };
    const Case cases[] = {{8, kRed, 10 * 10 * 4},
                          {15, kBlue, 20 * 20 * 4},
                          {20, kBlue, 20 * 20 * 4},
                          {64, kGreen, 40 * 40 * 4}};
    for (const Case& c : cases) {
        auto art = Open();
        ASSERT_TRUE(art);
        ASSERT_TRUE(art->Warm(name, c.size, c.size));
        EXPECT_EQ(art->TimesDecoded(name), 1) << c.size;
        EXPECT_EQ(art->warmBytes(), c.bytes) << c.size;
        EXPECT_EQ(MiddleOf(*art, c.size), c.colour) << c.size;
        EXPECT_EQ(MiddleOf(*art, c.size - 1), c.colour) << c.size << ": the frame's other size of it";
        EXPECT_EQ(art->TimesDecoded(name), 1) << c.size << ": a raster decoded the level again";
        EXPECT_EQ(art->warmBytes(), c.bytes) << c.size << ": let go before its time";
        art->ReleaseWarm();
        EXPECT_EQ(art->warmBytes(), 0u) << c.size;
    }

    auto art = Open();
    ASSERT_TRUE(art->Warm(name, 15, 15));
    art->ReleaseWarm();
    EXPECT_EQ(art->warmBytes(), 0u);
    EXPECT_EQ(MiddleOf(*art, 15), kBlue);
    EXPECT_EQ(art->TimesDecoded(name), 2) << "a level let go is decoded when drawn";

    WriteFile(_dir.path() / "levels.20x20.png", "\x89PNG but not really");
    ErrorLines errors;
    art = Open();
    EXPECT_TRUE(art->Warm(name, 15, 15));
    EXPECT_EQ(errors.lines.size(), 1u) << "the damaged level is reported";
    EXPECT_EQ(art->warmBytes(), 40u * 40 * 4) << "the next best level stands in";
    EXPECT_EQ(MiddleOf(*art, 15), kGreen);
    EXPECT_EQ(errors.lines.size(), 1u) << "reported once";
    EXPECT_FALSE(art->Warm("baked/none.svg", 15, 15));
    std::filesystem::remove(_dir.path() / "levels.10x10.png");
    std::filesystem::remove(_dir.path() / "levels.40x40.png");
    art = Open();
    EXPECT_FALSE(art->Warm(name, 15, 15)) << "no level can be read";
    EXPECT_EQ(art->warmBytes(), 0u);
}

// Sprites loaded while baked art is in use take their size from the manifest and draw its pixels; a
// file the manifest lacks is reported and drawn as the placeholder; back on SVG, sprites are SVG again.
TEST_F(BakedFolder, SpritesTakeTheirSizeAndPixelsFromTheBakedArtInUse) {
    ASSERT_TRUE(engine::SpriteArt::UseBaked(_dir.str()));
    MakeCamera(engine::Color::Black());
    ErrorLines errors;
    engine::SpritePtr baked = engine::Sprite::Load("baked/levels.svg");
    ASSERT_TRUE(baked->loaded());
    EXPECT_TRUE(baked->baked());
    EXPECT_FLOAT_EQ(baked->worldSize().x, 0.1f) << "10 px at 100 px per unit";
    MakeSprite("levels", {0, 0}, {.sprite = engine::Sprite::Load("baked/levels.svg", {.pixelsPerUnit = 5})});
    engine::SpritePtr missing = engine::Sprite::Load("baked/not_baked.svg");
    EXPECT_FALSE(missing->loaded());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("not_baked.svg"), std::string::npos) << errors.lines[0];
    Tick();
    SDL_Surface* picture = Draw();
    // Two units across at 100 px per unit: 200 px, so the finest (green) level is blown up.
    EXPECT_TRUE(ColorNear(At(picture, {0.5f, 0.5f}), kGreen, 0));
    SDL_FreeSurface(picture);

    engine::SpriteArt::UseSvg();
    engine::SpritePtr svg = engine::Sprite::Load(DataFile("red_square.svg"));
    EXPECT_TRUE(svg->loaded());
    EXPECT_FALSE(svg->baked());
    EXPECT_FALSE(engine::Sprite::Load("baked/levels.svg")->baked()) << "a sprite of the other source";
}

// A manifest is checked before anything is drawn from it; the message names the key at fault.
TEST(BakedArtManifest, AMalformedManifestIsRefusedWithTheKeyAtFault) {
    struct Case {
        const char* text;
        const char* names;
    };
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {R"({"format": 2, "sprites": {}})", "'format'"},
        {R"({"format": 1})", "'sprites'"},
        {R"({"format": 1, "sprites": {"a.svg": {"size": [0, 4], "levels": []}}})", "sprites.a.svg.size"},
        {R"({"format": 1, "sprites": {"a.svg": {"size": [4, 4], "levels": []}}})", "sprites.a.svg.levels"},
        {R"({"format": 1, "sprites": {"a.svg": {"size": [4, 4], "levels": [{"width": 4, "height": 4.5,
            "file": "a.png"}]}}})",
         "sprites.a.svg.levels[0]"},
        {R"({"format": 1, "sprites": {"a.svg": {"size": [4, 4], "levels": [{"width": 4, "height": 4,
            "file": "../../etc/a.png"}]}}})",
         "inside the folder"},
        {R"({"format": 1, "sprites": {"a.svg": {"size": [4, 4], "levels": [{"width": 4, "height": 4,
            "file": "/etc/a.png"}]}}})",
         "inside the folder"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(BakedArt::Parse("/tmp", c.text, &why)) << c.text;
        EXPECT_NE(why.find(c.names), std::string::npos) << c.text << " -> " << why;
    }
    std::string why;
    EXPECT_FALSE(engine::SpriteArt::UseBaked("/no/such/folder"));
    EXPECT_FALSE(BakedArt::Open("/no/such/folder", &why));
    EXPECT_NE(why.find("/no/such/folder/manifest.json"), std::string::npos) << why;
}

}  // namespace
}  // namespace floe::test
