/*
 * Checks a cipher with 32-byte blocks and 32-byte keys in two ways: single blocks against fixed
 * answers, and CBC mode against libmcrypt on the same pseudo-random input. Hex and Array turn hex
 * text and byte vectors into the fixed-size arrays the cipher takes, and McryptCbc supplies the
 * second opinion for both directions. The remaining tests pin down how CBC blocks depend on each
 * other and which key and cipher text lengths are refused. The tests share no state, so they can
 * run in any order.
 */
#include <gtest/gtest.h>
#include <mcrypt.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Rijndael256.h"

using engine::Rijndael256;

namespace {

// Reads two digits at a time, so "2b7e" gives 0x2b, 0x7e. A last unpaired digit is dropped, and
// std::stoi throws if a pair does not start with a hex digit.
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

template <size_t N>
std::array<uint8_t, N> Array(const std::vector<uint8_t>& bytes) {
    // A wrong length fails the test without stopping it, so the copy below is bounded by the
    // shorter of the two sizes and bytes not supplied stay zero.
    std::array<uint8_t, N> out{};
    EXPECT_EQ(bytes.size(), N);
    std::memcpy(out.data(), bytes.data(), std::min(N, bytes.size()));
    return out;
}

// libmcrypt's "rijndael-256" in CBC mode, an implementation independent of ours. It only touches whole
// blocks, so zero padding is the caller's job, as it is for the feed server.
std::vector<uint8_t> McryptCbc(bool encrypt, std::vector<uint8_t> data, const Rijndael256::Key& key,
                               const Rijndael256::Block& iv) {
    // Rounds up to whole blocks: 33 bytes become (33 + 31) / 32 * 32 = 64, while 32 stay 32.
    // Cipher text passed in for decryption is already whole blocks and keeps its size.
    data.resize((data.size() + 31) / 32 * 32, 0);
    if (data.empty()) return data;
    MCRYPT td =
        mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
    EXPECT_TRUE(td != MCRYPT_FAILED);
    EXPECT_EQ(mcrypt_enc_get_block_size(td), 32);
    // The library takes non-const pointers, so it gets copies of the key and IV. The data is
    // likewise worked on in place, in this function's own by-value copy.
    std::vector<uint8_t> k(key.begin(), key.end()), v(iv.begin(), iv.end());
    EXPECT_EQ(mcrypt_generic_init(td, k.data(), 32, v.data()), 0);
    int rc = encrypt ? mcrypt_generic(td, data.data(), static_cast<int>(data.size()))
                     : mdecrypt_generic(td, data.data(), static_cast<int>(data.size()));
    EXPECT_EQ(rc, 0);
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    return data;
}

}  // namespace

// Single-block known answers. The first two are Brian Gladman's Rijndael vectors for a 256-bit block and
// key (also in Bouncy Castle's RijndaelTest); the rest are NESSIE's Rijndael-256-256 set, where
// "iterations" re-encrypts the output that many times.
TEST(Rijndael256, PublishedKnownAnswers) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
        int iterations;
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
         "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
         "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a", 1},
        {"8000000000000000000000000000000000000000000000000000000000000000",
         "0000000000000000000000000000000000000000000000000000000000000000",
         "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277", 1},
        {"8000000000000000000000000000000000000000000000000000000000000000",
         "0000000000000000000000000000000000000000000000000000000000000000",
         "16990d2f01f21a61678538bd10f1f231a1dcb8d4e73cddf6a33b5b5fa2368e14", 1000},
        {"4000000000000000000000000000000000000000000000000000000000000000",
         "0000000000000000000000000000000000000000000000000000000000000000",
         "1f00b4dd622c0b2951f25970b0ed47a65f513112daca242b5292ca314917bf94", 1},
        {"0000000000000000000000000000000000000000000000000000000000000000",
         "8000000000000000000000000000000000000000000000000000000000000000",
         "159a08e46e616e6e9978502010daff922eb362e77dcaaf02eaeb7354eb8b8dba", 1},
        {"0000000000000000000000000000000000000000000000000000000000000000",
         "1000000000000000000000000000000000000000000000000000000000000000",
         "db462eec713d4cc89607dca35c4fe6e8d618c8bdacd3dd1c0a1b14e6ca8c23c6", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cipher);
        Rijndael256 cipher(Array<32>(Hex(c.key)));
        auto block = Array<32>(Hex(c.plain));
        // Input and output are the same buffer, so each round feeds the next and the cipher must
        // cope with the two overlapping. Decrypting as many times must lead back to the plain
        // block.
        for (int i = 0; i < c.iterations; ++i)
            cipher.EncryptBlock(block.data(), block.data());
        EXPECT_EQ(block, Array<32>(Hex(c.cipher)));
        for (int i = 0; i < c.iterations; ++i)
            cipher.DecryptBlock(block.data(), block.data());
        EXPECT_EQ(block, Array<32>(Hex(c.plain)));
    }
}

TEST(Rijndael256, CbcMatchesLibmcryptWithZeroPadding) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Every call
    // draws on the one generator, so reordering the cases changes their keys and data.
    std::mt19937 rng(20240611);
    auto randomBytes = [&](size_t n) {
        std::vector<uint8_t> out(n);
        for (uint8_t& b : out)
            b = static_cast<uint8_t>(rng());
        return out;
    };
    struct Case {
        size_t plainLength;
        size_t cipherLength;
    };
    // A plain text of exactly 32 bytes gains no extra block, and an empty one yields no cipher
    // text at all.
    const Case cases[] = {{0, 0}, {1, 32}, {31, 32}, {32, 32}, {33, 64}, {100, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plainLength);
        auto key = Array<32>(randomBytes(32));
        auto iv = Array<32>(randomBytes(32));
        // Non-zero plain bytes so the padding is visible after decryption.
        std::vector<uint8_t> plain = randomBytes(c.plainLength);
        // Zero padding records no length, so a plain text ending in a zero byte would lose it in
        // StripZeroPadding and the last comparison would fail. Setting the low bit rules that out.
        for (uint8_t& b : plain)
            b |= 1;

        Rijndael256 cipher(key);
        std::vector<uint8_t> ours = cipher.EncryptCbc(plain, iv);
        EXPECT_EQ(ours.size(), c.cipherLength);
        EXPECT_EQ(ours, McryptCbc(true, plain, key, iv));

        auto back = cipher.DecryptCbc(ours, iv);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, McryptCbc(false, ours, key, iv));
        std::vector<uint8_t> padded = plain;
        padded.resize(c.cipherLength, 0);
        EXPECT_EQ(*back, padded);
        Rijndael256::StripZeroPadding(*back);
        EXPECT_EQ(*back, plain);
    }
}

TEST(Rijndael256, ChainsEveryBlockOnTheOneBefore) {
    // Two equal plain blocks must not give equal cipher blocks, and a wrong IV spoils only the first block.
    Rijndael256 cipher(Array<32>(Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")));
    Rijndael256::Block iv{};
    // Makes this IV differ from the all-zero one used below. Decryption XORs the IV into the first
    // block only, so there byte 5 comes out as 'x' ^ 0x42 = 0x3a, and the second block depends on
    // the first cipher block instead.
    iv[5] = 0x42;
    std::vector<uint8_t> plain(64, 'x');
    auto sealed = cipher.EncryptCbc(plain, iv);
    EXPECT_NE(std::vector<uint8_t>(sealed.begin(), sealed.begin() + 32),
              std::vector<uint8_t>(sealed.begin() + 32, sealed.end()));

    auto wrongIv = cipher.DecryptCbc(sealed, Rijndael256::Block{});
    ASSERT_TRUE(wrongIv);
    EXPECT_NE(std::vector<uint8_t>(wrongIv->begin(), wrongIv->begin() + 32), std::vector<uint8_t>(32, 'x'));
    EXPECT_EQ(std::vector<uint8_t>(wrongIv->begin() + 32, wrongIv->end()), std::vector<uint8_t>(32, 'x'));
}

// Keys that are too short or too long are both refused, not padded or cut. Cipher text must be
// whole blocks, and the error text has to name the block size.
TEST(Rijndael256, RefusesMalformedKeysAndCipherText) {
    EXPECT_FALSE(Rijndael256::FromBytes(std::vector<uint8_t>(16, 1)));
    EXPECT_FALSE(Rijndael256::FromBytes(std::vector<uint8_t>(33, 1)));
    auto cipher = Rijndael256::FromBytes(std::vector<uint8_t>(32, 1));
    ASSERT_TRUE(cipher);
    for (size_t length : {1u, 31u, 33u, 63u}) {
        std::string error;
        EXPECT_FALSE(cipher->DecryptCbc(std::vector<uint8_t>(length, 7), Rijndael256::Block{}, &error))
            << length;
        EXPECT_NE(error.find("32-byte"), std::string::npos);
    }
    // Empty cipher text is zero whole blocks, so it succeeds with an empty result, which callers
    // can tell apart from a refusal.
    auto empty = cipher->DecryptCbc({}, Rijndael256::Block{});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}
