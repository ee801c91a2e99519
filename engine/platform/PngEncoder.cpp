#include "engine/platform/PngEncoder.h"

#include "engine/platform/ImageLibrary.h"

namespace engine {

bool PngEncoder::Encode(SDL_Surface* surface, std::string& out) {
    const ImageLibrary* image = ImageLibrary::Get();
    if (!image) {
        SDL_SetError("PNG writing (SDL_image) is not available");
        return false;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ops) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ops->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ops, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ops->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(ops->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* ops) -> int {
        SDL_FreeRW(ops);
        return 0;
    };
    return image->save_png_rw(surface, rw, 1) == 0;
}

}  // namespace engine
