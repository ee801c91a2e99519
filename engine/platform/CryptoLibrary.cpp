#include "engine/platform/CryptoLibrary.h"

#include "engine/platform/BackgroundLoad.h"
#include "engine/platform/RuntimeLibrary.h"

namespace engine {

namespace {

// The library by its ABI name, as the linker would have recorded it.
constexpr const char* kSoname = "libcrypto.so.3";

CryptoLibrary OpenGameLibrary(std::string* error) {
    return CryptoLibrary::Open(kSoname, error);
}

// Never destroyed, like the library it opens: a digest may still be taken while statics are destroyed
// at exit.
BackgroundLoad<CryptoLibrary>& Load() {
    static auto* load = new BackgroundLoad<CryptoLibrary>(&OpenGameLibrary, "SHA-256 and base64 (libcrypto)");
    return *load;
}

}  // namespace

CryptoLibrary CryptoLibrary::Open(const char* soname, std::string* error) {
    CryptoLibrary c;
    RuntimeLibrary lib(soname);
    lib.Find("SHA256_Init", c.sha256_init)
        .Find("SHA256_Update", c.sha256_update)
        .Find("SHA256_Final", c.sha256_final)
        .Find("EVP_EncodeBlock", c.encode_block)
        .Find("EVP_DecodeBlock", c.decode_block);
    if (error) *error = lib.error();
    return lib.ok() ? c : CryptoLibrary{};
}

void CryptoLibrary::LoadInBackground() {
    Load().Start();
}

const CryptoLibrary* CryptoLibrary::Get() {
    return Load().Get();
}

}  // namespace engine
