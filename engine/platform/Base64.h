#pragma once
// Standard base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks), as the ad feed exchanges it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
  public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view bytes);

    // Strict decoding: the length must be a multiple of 4, only the alphabet above, "=" only at the end
    // (at most two). Anything else yields nullopt and, when `error` is given, a reason for the log.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine
