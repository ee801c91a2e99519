#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/render/TextureOwner.h"

namespace engine {

Texture::Texture(SDL_Texture* texture, int width, int height, std::shared_ptr<Owner> owner)
    : texture_(texture), width_(width), height_(height), owner_(std::move(owner)) {
    if (owner_) {
        owner_->live.insert(this);
        serial_ = owner_->nextSerial++;
    }
}

Texture::~Texture() {
    if (owner_) owner_->live.erase(this);
    if (!texture_) return;
    if (owner_ && owner_->deferDestroy)
        owner_->released.push_back(texture_);
    else
        SDL_DestroyTexture(texture_);
}

}  // namespace engine
