#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "tests/support/TestSupport.h"
#include "tools/art_bake/BakePlan.h"
#include "tools/art_sizes/BotSession.h"
#include "tools/art_sizes/DrawnSizes.h"

namespace floe::test {
namespace {

using art::BakePlan;

// What a seeded bot session records is what the baker reads: every size the game drew a file at comes
// back as one of its levels, and each is a raster size of the game's own buckets for that drawing.
TEST(ArtSizes, TheSizesASessionDrawsAreTheLevelsTheBakerMakes) {
    TempDir dir;
    art::DrawnSizes drawn;
    std::string why;
    ASSERT_TRUE(art::RunBotSession({540, 960, 1, 8, (dir.path() / "data").string()}, drawn, &why)) << why;
    ASSERT_TRUE(drawn.sizes().count("ui/logo.svg")) << "the loader's logo is drawn first";
    const std::string file = (dir.path() / "drawn.json").string();
    ASSERT_TRUE(drawn.Write(file, &why)) << why;

    BakePlan plan;
    ASSERT_TRUE(plan.ReadDrawnSizes(file, &why)) << why;
    plan.SetReferenceView("540x960");
    std::map<std::string, BakePlan::DocumentSize> documents;
    for (const auto& [name, views] : drawn.sizes()) {
        const engine::Vector2 size = engine::Sprite::Load(name)->documentSize();
        documents[name] = {size.x, size.y};
    }
    plan.SetDocumentSizes(documents);
    for (const auto& [name, views] : drawn.sizes()) {
        ASSERT_EQ(views.size(), 1u) << name;
        const auto& sizes = views.at("540x960");
        EXPECT_EQ(plan.LevelsFor(name), std::vector<BakePlan::Size>(sizes.begin(), sizes.end())) << name;
        for (const BakePlan::Size& size : sizes)
            EXPECT_EQ(BakePlan::BucketSize(documents[name], BakePlan::BucketAtOrAbove(documents[name], size)),
                      size)
                << name << " at " << size.first << " x " << size.second;
    }
}

}  // namespace
}  // namespace floe::test
