#include "engine/platform/CryptoLibrary.h"

namespace engine {

// The page's module has libcrypto linked in: nothing to open.
void CryptoLibrary::LoadInBackground() {}

const CryptoLibrary* CryptoLibrary::Get() {
    static const CryptoLibrary linked{
        &SHA256_Init, &SHA256_Update, &SHA256_Final, &EVP_EncodeBlock, &EVP_DecodeBlock,
    };
    return &linked;
}

CryptoLibrary CryptoLibrary::Open(const char*, std::string* error) {
    if (error) error->clear();
    return *Get();
}

}  // namespace engine
