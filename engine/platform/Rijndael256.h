#pragma once
// Rijndael with a 256-bit block and a 256-bit key (Nb = 8, Nk = 8, 14 rounds), the cipher the ad feed
// uses. This is not AES: AES fixes the block at 128 bits. No maintained library offers the wide block,
// so it is implemented here; the tests hold it against libmcrypt and published known answers.
//
// CBC with zero padding, as the feed server expects: the plain bytes are extended with 0x00 to the next
// multiple of 32; a length that already is a multiple gets no extra block, and an empty input encrypts
// to an empty output. Trailing zero bytes therefore cannot be told from padding on the way back, which
// is fine for the feed's text; DecryptCbc returns the padded bytes and StripZeroPadding removes them.
//
// Table lookups depend on secret bytes (not constant-time); the feed's data is not secret enough to
// warrant more.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Rijndael256 {
  public:
    static constexpr size_t kBlockSize = 32;
    static constexpr size_t kKeySize = 32;
    static constexpr int kRounds = 14;
    using Block = std::array<uint8_t, kBlockSize>;
    using Key = std::array<uint8_t, kKeySize>;

    explicit Rijndael256(const Key& key);
    // A key of the wrong length gives nullopt (the feed key comes from a settings file).
    static std::optional<Rijndael256> FromBytes(std::span<const uint8_t> key);

    void EncryptBlock(const uint8_t* in, uint8_t* out) const;
    void DecryptBlock(const uint8_t* in, uint8_t* out) const;

    // Zero-padded CBC as described above.
    std::vector<uint8_t> EncryptCbc(std::span<const uint8_t> plain, const Block& iv) const;
    // Cipher text whose length is not a multiple of 32 cannot come from EncryptCbc: nullopt, with a
    // reason in `error` when given.
    std::optional<std::vector<uint8_t>> DecryptCbc(std::span<const uint8_t> cipher, const Block& iv,
                                                   std::string* error = nullptr) const;

    static void StripZeroPadding(std::vector<uint8_t>& bytes);

  private:
    // Round keys 0..14, each laid out like the state (column-major, 4 bytes a column).
    std::array<Block, kRounds + 1> _roundKeys{};
};

}  // namespace engine
