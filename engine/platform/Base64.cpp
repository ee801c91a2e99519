#include "engine/platform/Base64.h"

#include <fmt/format.h>

#include "engine/platform/CryptoLibrary.h"

namespace engine {

namespace {

int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// OpenSSL's decoder tolerates whitespace and reports padding only as a byte count, so the shape is
// checked here first and OpenSSL does the arithmetic.
bool Validate(std::string_view text, size_t& padding, std::string* error) {
    if (text.size() % 4 != 0)
        return Fail(error, fmt::format("base64: length {} is not a multiple of 4", text.size()));
    padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    if (padding > 2) return Fail(error, "base64: more than two '=' at the end");
    for (size_t i = 0; i + padding < text.size(); ++i)
        if (Value(text[i]) < 0) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            return Fail(error, fmt::format("base64: character 0x{:02x} at offset {} is not allowed", c, i));
        }
    return true;
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return out;
    // Without the library nothing is encoded; Get has said why in the log.
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    if (!crypto) return std::string();
    int written = crypto->encode_block(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text, std::string* error) {
    size_t padding = 0;
    if (!Validate(text, padding, error)) return std::nullopt;
    if (text.empty()) return std::vector<uint8_t>{};
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    if (!crypto) {
        Fail(error, "base64: libcrypto is not available");
        return std::nullopt;
    }
    std::vector<uint8_t> out(text.size() / 4 * 3);
    int written = crypto->decode_block(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (written < 0 || static_cast<size_t>(written) < padding) {
        Fail(error, "base64: OpenSSL could not decode the text");
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as zero bytes.
    out.resize(static_cast<size_t>(written) - padding);
    return out;
}

}  // namespace engine
