/*
 * Wraps an SDL_Texture that, given an Owner, is listed in its live set until destruction, when
 * deferDestroy decides between queueing the SDL texture on released and destroying it at once.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/render/TextureOwner.h"

namespace engine {

Texture::Texture(SDL_Texture* texture, int width, int height, std::shared_ptr<Owner> owner)
    : _texture(texture), _width(width), _height(height), _owner(std::move(owner)) {
    if (_owner) {
        _owner->live.insert(this);
        _serial = _owner->nextSerial++;
    }
}

Texture::~Texture() {
    if (_owner) _owner->live.erase(this);
    if (!_texture) return;
    if (_owner && _owner->deferDestroy)
        _owner->released.push_back(_texture);
    else
        SDL_DestroyTexture(_texture);
}

}  // namespace engine
