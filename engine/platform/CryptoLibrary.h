#pragma once
// OpenSSL's libcrypto, opened at run time rather than linked into the game: its four thousand symbols
// were bound before main() at every launch, for a save digest and the feed's base64 that are first
// needed after the first frame. The browser build links it (browser/CryptoLibrary.cpp).

// The plain SHA-256 functions keep their state on the caller's stack (engine/platform/Sha256.cpp).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <string>

namespace engine {

struct CryptoLibrary {
    // Starts opening the library (once per process) and returns at once.
    static void LoadInBackground();
    // The opened library, waiting for the load (starting it if nobody did); nullptr (logged once) when
    // libcrypto cannot be opened or lacks a function the game calls.
    static const CryptoLibrary* Get();
    // Opens `soname` and finds every function below in it; the error names what failed. The loads
    // above open libcrypto's ABI name.
    static CryptoLibrary Open(const char* soname, std::string* error);

    decltype(&SHA256_Init) sha256_init = nullptr;
    decltype(&SHA256_Update) sha256_update = nullptr;
    decltype(&SHA256_Final) sha256_final = nullptr;
    decltype(&EVP_EncodeBlock) encode_block = nullptr;
    decltype(&EVP_DecodeBlock) decode_block = nullptr;
};

}  // namespace engine
