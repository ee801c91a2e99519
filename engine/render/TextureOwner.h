#pragma once
// The set of textures a RenderDevice made, so it can release them all before its SDL renderer goes.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct Texture::Owner {
    std::unordered_set<Texture*> live;
    uint64_t nextSerial = 1;
    // While a recorded frame still refers to textures, the ones let go wait here until it is drawn.
    bool deferDestroy = false;
    std::vector<SDL_Texture*> released;
};

}  // namespace engine
