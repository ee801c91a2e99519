#pragma once
// The set of textures a RenderDevice made, so it can release them all before its SDL renderer goes.

#include <unordered_set>

#include "engine/render/Texture.h"

namespace engine {

struct Texture::Owner {
    std::unordered_set<Texture*> live;
};

}  // namespace engine
