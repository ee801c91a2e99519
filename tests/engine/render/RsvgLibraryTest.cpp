#include "engine/render/RsvgLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/SvgDocument.h"

namespace floe::test {
namespace {

using engine::RsvgLibrary;

// A library that will not open, or opens without the functions drawing needs, leaves every function
// unset and says which one is missing, so SVG art is reported unavailable instead of called through null.
TEST(RsvgLibrary, ALibraryThatCannotDrawIsRefusedWithItsReason) {
    struct Case {
        const char* soname;
        const char* mentions;
    } const cases[] = {
        {"libfloe-no-such-library.so.1", "libfloe-no-such-library.so.1"},
        {"libz.so.1", "libz.so.1 has no rsvg_handle_new_from_file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        std::string error;
        const RsvgLibrary lib = RsvgLibrary::Open(c.soname, &error);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(lib.handle_new_from_file, nullptr);
        EXPECT_EQ(lib.handle_render_document, nullptr);
        EXPECT_EQ(lib.create, nullptr);
    }
}

// The game's own library: started in the background and asked for at once, the request waits for the
// load and every function is there, cairo's and GLib's found through librsvg's dependencies.
TEST(RsvgLibrary, ARequestMadeWhileItOpensWaitsForIt) {
    RsvgLibrary::LoadInBackground();
    const RsvgLibrary* lib = RsvgLibrary::Get();
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(lib->handle_new_from_file, nullptr);
    EXPECT_NE(lib->object_unref, nullptr);
    EXPECT_NE(lib->surface_destroy, nullptr);
    std::string error;
    const RsvgLibrary again = RsvgLibrary::Open("librsvg-2.so.2", &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(again.handle_render_document, lib->handle_render_document);
}

// Drawn through the opened library: the red square comes out in its own red.
TEST(RsvgLibrary, AnSvgIsReadAndDrawnThroughIt) {
    std::string why;
    auto doc = engine::SvgDocument::Open(std::string(FLOE_TEST_DATA_DIR) + "/render/red_square.svg", &why);
    ASSERT_TRUE(doc) << why;
    EXPECT_GT(doc->size().x, 0);
    uint32_t pixels[8 * 8] = {};
    ASSERT_TRUE(doc->RenderInto({0, 0, doc->size().x, doc->size().y}, 8, 8, pixels, 8 * 4, &why)) << why;
    EXPECT_EQ(pixels[4 * 8 + 4], 0xFFE5484Du);
}

}  // namespace
}  // namespace floe::test
