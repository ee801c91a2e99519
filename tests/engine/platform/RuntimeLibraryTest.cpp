#include "engine/platform/RuntimeLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/CryptoLibrary.h"
#include "engine/platform/Sha256.h"

namespace floe::test {
namespace {

using engine::RuntimeLibrary;

// The first thing missing is the error, and stays it: a later lookup that fails does not hide it, and
// one that succeeds does not clear it.
TEST(RuntimeLibrary, TheFirstMissingPieceIsTheError) {
    void (*present)() = nullptr;
    void (*absent)() = nullptr;
    void (*alsoAbsent)() = nullptr;
    RuntimeLibrary zlib("libz.so.1");
    EXPECT_TRUE(zlib.ok()) << zlib.error();
    zlib.Find("zlibVersion", present).Find("floe_absent", absent).Find("floe_also_absent", alsoAbsent);
    zlib.Find("zlibVersion", present);
    EXPECT_NE(present, nullptr);
    EXPECT_EQ(absent, nullptr);
    EXPECT_EQ(zlib.error(), "libz.so.1 has no floe_absent");

    RuntimeLibrary missing("libfloe-no-such-library.so.1");
    missing.Find("zlibVersion", present);
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("libfloe-no-such-library.so.1"), std::string::npos) << missing.error();
    EXPECT_EQ(present, nullptr);
}

// libcrypto refused (not there, or without SHA-256) leaves every function unset with the reason.
TEST(CryptoLibrary, ALibraryWithoutTheFunctionsIsRefusedWithItsReason) {
    struct Case {
        const char* soname;
        const char* mentions;
    } const cases[] = {
        {"libfloe-no-such-library.so.1", "libfloe-no-such-library.so.1"},
        {"libz.so.1", "libz.so.1 has no SHA256_Init"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        std::string error;
        const engine::CryptoLibrary lib = engine::CryptoLibrary::Open(c.soname, &error);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(lib.sha256_init, nullptr);
        EXPECT_EQ(lib.decode_block, nullptr);
    }
}

// Started in the background and used at once, the digest waits for the library and is the standard one.
TEST(CryptoLibrary, ADigestTakenWhileItOpensWaitsForIt) {
    engine::CryptoLibrary::LoadInBackground();
    EXPECT_EQ(engine::Sha256::HexDigest(std::string_view("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace floe::test
