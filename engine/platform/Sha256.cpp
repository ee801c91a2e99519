#include "engine/platform/Sha256.h"

// The save's digest is taken at every fish picked up, in a frame of play. OpenSSL 3's EVP interface makes
// a context and a provider's digest state on the heap for each digest; its plain SHA-256 functions, which
// it marks deprecated in favour of EVP, keep their state on the caller's stack.
#include <stdexcept>

#include "engine/platform/CryptoLibrary.h"

namespace engine {

Sha256::Digest Sha256::Hash(std::span<const uint8_t> bytes) {
    static_assert(std::tuple_size_v<Digest> == SHA256_DIGEST_LENGTH);
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    if (!crypto) throw std::runtime_error("SHA-256: libcrypto is not available");
    SHA256_CTX ctx;
    Digest digest{};
    if (crypto->sha256_init(&ctx) != 1 || crypto->sha256_update(&ctx, bytes.data(), bytes.size()) != 1 ||
        crypto->sha256_final(digest.data(), &ctx) != 1)
        throw std::runtime_error("SHA-256: OpenSSL digest failed");
    return digest;
}

Sha256::Digest Sha256::Hash(std::string_view bytes) {
    return Hash(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string Sha256::HexDigest(std::span<const uint8_t> bytes) {
    return ToHex(Hash(bytes));
}

std::string Sha256::HexDigest(std::string_view bytes) {
    return ToHex(Hash(bytes));
}

std::array<char, 64> Sha256::HexDigestChars(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const Digest digest = Hash(bytes);
    std::array<char, 64> out{};
    for (size_t i = 0; i < digest.size(); ++i) {
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 0x0f];
    }
    return out;
}

std::string Sha256::ToHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}

}  // namespace engine
