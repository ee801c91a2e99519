#include "engine/platform/Rijndael256.h"

#include <cstring>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr uint8_t XTime(uint8_t b) {
    return static_cast<uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1b : 0));
}

constexpr uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b) {
        if (b & 1) product ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

constexpr uint8_t Rotl(uint8_t b, int n) {
    return static_cast<uint8_t>((b << n) | (b >> (8 - n)));
}

struct Tables {
    std::array<uint8_t, 256> sbox{};
    std::array<uint8_t, 256> inverse{};
};

// The S-box is the multiplicative inverse in GF(2^8) followed by the affine map; deriving it here
// spares 512 hand-copied constants.
constexpr Tables MakeTables() {
    Tables t;
    for (int x = 0; x < 256; ++x) {
        uint8_t inv = 0;
        if (x != 0) {
            // x^254 = x^-1 in GF(2^8).
            uint8_t power = static_cast<uint8_t>(x);
            inv = 1;
            for (int e = 254; e; e >>= 1) {
                if (e & 1) inv = Mul(inv, power);
                power = Mul(power, power);
            }
        }
        uint8_t s =
            static_cast<uint8_t>(inv ^ Rotl(inv, 1) ^ Rotl(inv, 2) ^ Rotl(inv, 3) ^ Rotl(inv, 4) ^ 0x63);
        t.sbox[x] = s;
        t.inverse[s] = static_cast<uint8_t>(x);
    }
    return t;
}

constexpr Tables kTables = MakeTables();
static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x53] == 0xed && kTables.sbox[0xff] == 0x16);

constexpr size_t kColumns = 8;
// Row r moves left by kShift[r] columns; these are Rijndael's offsets for an eight-column block.
constexpr int kShift[4] = {0, 1, 3, 4};

using State = Rijndael256::Block;

void AddRoundKey(State& s, const State& k) {
    for (size_t i = 0; i < s.size(); ++i)
        s[i] ^= k[i];
}

void SubBytes(State& s, const std::array<uint8_t, 256>& box) {
    for (uint8_t& b : s)
        b = box[b];
}

void ShiftRows(State& s, bool inverse) {
    State old = s;
    for (size_t r = 1; r < 4; ++r)
        for (size_t c = 0; c < kColumns; ++c) {
            size_t from = inverse ? (c + kColumns - kShift[r]) % kColumns : (c + kShift[r]) % kColumns;
            s[r + 4 * c] = old[r + 4 * from];
        }
}

void MixColumns(State& s) {
    for (size_t c = 0; c < kColumns; ++c) {
        uint8_t* a = &s[4 * c];
        uint8_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
        a[0] = static_cast<uint8_t>(Mul(a0, 2) ^ Mul(a1, 3) ^ a2 ^ a3);
        a[1] = static_cast<uint8_t>(a0 ^ Mul(a1, 2) ^ Mul(a2, 3) ^ a3);
        a[2] = static_cast<uint8_t>(a0 ^ a1 ^ Mul(a2, 2) ^ Mul(a3, 3));
        a[3] = static_cast<uint8_t>(Mul(a0, 3) ^ a1 ^ a2 ^ Mul(a3, 2));
    }
}

void InvMixColumns(State& s) {
    for (size_t c = 0; c < kColumns; ++c) {
        uint8_t* a = &s[4 * c];
        uint8_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
        a[0] = static_cast<uint8_t>(Mul(a0, 14) ^ Mul(a1, 11) ^ Mul(a2, 13) ^ Mul(a3, 9));
        a[1] = static_cast<uint8_t>(Mul(a0, 9) ^ Mul(a1, 14) ^ Mul(a2, 11) ^ Mul(a3, 13));
        a[2] = static_cast<uint8_t>(Mul(a0, 13) ^ Mul(a1, 9) ^ Mul(a2, 14) ^ Mul(a3, 11));
        a[3] = static_cast<uint8_t>(Mul(a0, 11) ^ Mul(a1, 13) ^ Mul(a2, 9) ^ Mul(a3, 14));
    }
}

}  // namespace

Rijndael256::Rijndael256(const Key& key) {
    // Key expansion over 4-byte words; Nk = 8, so every fourth word of a period gets an extra SubWord.
    constexpr size_t kNk = kKeySize / 4;
    constexpr size_t kTotalWords = kColumns * (kRounds + 1);
    std::array<std::array<uint8_t, 4>, kTotalWords> w{};
    for (size_t i = 0; i < kNk; ++i)
        std::memcpy(w[i].data(), &key[4 * i], 4);
    uint8_t rcon = 1;
    for (size_t i = kNk; i < kTotalWords; ++i) {
        std::array<uint8_t, 4> t = w[i - 1];
        if (i % kNk == 0) {
            t = {kTables.sbox[t[1]], kTables.sbox[t[2]], kTables.sbox[t[3]], kTables.sbox[t[0]]};
            t[0] ^= rcon;
            rcon = XTime(rcon);
        } else if (i % kNk == 4) {
            for (uint8_t& b : t)
                b = kTables.sbox[b];
        }
        for (size_t j = 0; j < 4; ++j)
            w[i][j] = static_cast<uint8_t>(w[i - kNk][j] ^ t[j]);
    }
    for (size_t round = 0; round <= kRounds; ++round)
        for (size_t c = 0; c < kColumns; ++c)
            std::memcpy(&_roundKeys[round][4 * c], w[round * kColumns + c].data(), 4);
}

std::optional<Rijndael256> Rijndael256::FromBytes(std::span<const uint8_t> key) {
    if (key.size() != kKeySize) return std::nullopt;
    Key k;
    std::memcpy(k.data(), key.data(), kKeySize);
    return Rijndael256(k);
}

void Rijndael256::EncryptBlock(const uint8_t* in, uint8_t* out) const {
    State s;
    std::memcpy(s.data(), in, kBlockSize);
    AddRoundKey(s, _roundKeys[0]);
    for (int round = 1; round <= kRounds; ++round) {
        SubBytes(s, kTables.sbox);
        ShiftRows(s, false);
        if (round != kRounds) MixColumns(s);
        AddRoundKey(s, _roundKeys[round]);
    }
    std::memcpy(out, s.data(), kBlockSize);
}

void Rijndael256::DecryptBlock(const uint8_t* in, uint8_t* out) const {
    State s;
    std::memcpy(s.data(), in, kBlockSize);
    AddRoundKey(s, _roundKeys[kRounds]);
    for (int round = kRounds - 1; round >= 0; --round) {
        ShiftRows(s, true);
        SubBytes(s, kTables.inverse);
        AddRoundKey(s, _roundKeys[round]);
        if (round != 0) InvMixColumns(s);
    }
    std::memcpy(out, s.data(), kBlockSize);
}

std::vector<uint8_t> Rijndael256::EncryptCbc(std::span<const uint8_t> plain, const Block& iv) const {
    std::vector<uint8_t> out((plain.size() + kBlockSize - 1) / kBlockSize * kBlockSize, 0);
    if (!plain.empty()) std::memcpy(out.data(), plain.data(), plain.size());
    Block chain = iv;
    for (size_t at = 0; at < out.size(); at += kBlockSize) {
        for (size_t i = 0; i < kBlockSize; ++i)
            chain[i] ^= out[at + i];
        EncryptBlock(chain.data(), chain.data());
        std::memcpy(&out[at], chain.data(), kBlockSize);
    }
    return out;
}

std::optional<std::vector<uint8_t>> Rijndael256::DecryptCbc(std::span<const uint8_t> cipher, const Block& iv,
                                                            std::string* error) const {
    if (cipher.size() % kBlockSize != 0) {
        if (error)
            *error =
                fmt::format("Rijndael-256: cipher text of {} bytes is not a whole number of 32-byte blocks",
                            cipher.size());
        return std::nullopt;
    }
    std::vector<uint8_t> out(cipher.size());
    Block chain = iv;
    for (size_t at = 0; at < cipher.size(); at += kBlockSize) {
        DecryptBlock(&cipher[at], &out[at]);
        for (size_t i = 0; i < kBlockSize; ++i)
            out[at + i] ^= chain[i];
        std::memcpy(chain.data(), &cipher[at], kBlockSize);
    }
    return out;
}

void Rijndael256::StripZeroPadding(std::vector<uint8_t>& bytes) {
    while (!bytes.empty() && bytes.back() == 0)
        bytes.pop_back();
}

}  // namespace engine
