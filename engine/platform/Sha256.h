#pragma once
// SHA-256 digests (the save file's content hash, the device identifier).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
  public:
    using Digest = std::array<uint8_t, 32>;

    static Digest Hash(std::span<const uint8_t> bytes);
    static Digest Hash(std::string_view bytes);
    // The digest as 64 lower-case hexadecimal digits, bytes in digest order, high nibble first.
    static std::string HexDigest(std::span<const uint8_t> bytes);
    static std::string HexDigest(std::string_view bytes);
    // The same 64 digits without a string, for callers that must not allocate.
    static std::array<char, 64> HexDigestChars(std::string_view bytes);
    static std::string ToHex(std::span<const uint8_t> bytes);
};

}  // namespace engine
