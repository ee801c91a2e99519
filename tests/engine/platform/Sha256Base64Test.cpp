#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/platform/Sha256.h"
#include "tools/malloc_counter/MallocCounter.h"

using engine::Base64;
using engine::Sha256;

TEST(Sha256, KnownDigests) {
    struct Case {
        std::string input;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // Bytes that are not text, including NUL (digest from coreutils sha256sum).
        {std::string("\0\xff", 2), "06eb7d6a69ee19e5fbdf749018d3d2abfa04bcbd1365db312eb86dc7169389b8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 20));
        std::string hex = Sha256::HexDigest(c.input);
        EXPECT_EQ(hex, c.hex);
        EXPECT_EQ(Sha256::ToHex(Sha256::Hash(c.input)), hex);
    }
}

// The save's digest is taken at every fish picked up, in a frame of play.
TEST(Sha256, ADigestTakesNothingFromTheHeap) {
    if (floe::MallocCounter::level() != floe::MallocCounter::Level::Malloc)
        GTEST_SKIP() << "this build counts " << floe::MallocCounter::levelName() << " only";
    const std::string record(1544, 'r');
    const std::array<char, 64> expected = Sha256::HexDigestChars(record);  // the library's first use
    int same = 0;
    const uint64_t before = floe::MallocCounter::count();
    for (int i = 0; i < 100; ++i)
        same += Sha256::HexDigestChars(record) == expected ? 1 : 0;
    EXPECT_EQ(floe::MallocCounter::count() - before, 0u);
    EXPECT_EQ(same, 100);
}

TEST(Base64, EncodesAndRoundTripsEveryLengthAndByte) {
    EXPECT_EQ(Base64::Encode(std::string_view("")), "");
    EXPECT_EQ(Base64::Encode(std::string_view("f")), "Zg==");
    EXPECT_EQ(Base64::Encode(std::string_view("fo")), "Zm8=");
    EXPECT_EQ(Base64::Encode(std::string_view("foo")), "Zm9v");
    EXPECT_EQ(Base64::Encode(std::string_view("foobar")), "Zm9vYmFy");
    // "+" and "/" come from the standard alphabet, not the URL-safe one.
    EXPECT_EQ(Base64::Encode(std::vector<uint8_t>{0xfb, 0xff, 0xbf}), "+/+/");

    std::vector<uint8_t> bytes;
    for (int n = 0; n < 300; ++n) {
        std::string text = Base64::Encode(bytes);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        auto back = Base64::Decode(text);
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, bytes) << n;
        bytes.push_back(static_cast<uint8_t>(n * 37 + 11));
    }
}

TEST(Base64, RejectsMalformedTextWithAReason) {
    const char* bad[] = {
        "Zg=",         // length not a multiple of 4
        "Zg",          // unpadded
        "Z===",        // three padding characters
        "Zm9v\nYmFy",  // line break
        "Zm9v YmE=",   // space
        "Zm-_",        // URL-safe alphabet
        "Zg==Zm8=",    // padding in the middle
        "=Zm8",        // padding at the start
        "Zm\x80v",     // a byte outside ASCII
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Base64::Decode(text, &error));
        EXPECT_NE(error.find("base64"), std::string::npos);
        EXPECT_FALSE(Base64::Decode(text));  // no error sink needed
    }
    auto empty = Base64::Decode("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}
