#pragma once
// A GPU (or software) texture made by the RenderDevice. Shared by whoever draws it; the device releases
// every texture it made when it goes away, so a Texture held past the device is simply empty.

#include <cstdint>
#include <memory>

struct SDL_Texture;

namespace engine {

class Texture {
  public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // nullptr once the device that made it is gone.
    SDL_Texture* sdl() const { return texture_; }
    bool valid() const { return texture_ != nullptr; }
    // Size in texels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Every texel fully opaque: drawn at full alpha it needs no blending.
    bool opaque() const { return opaque_; }
    // Unique for the device's lifetime (an SDL pointer can be reused), and counts changes of the texels.
    uint64_t serial() const { return serial_; }
    uint64_t version() const { return version_; }

  private:
    friend class RenderDevice;
    struct Owner;
    Texture(SDL_Texture* texture, int width, int height, std::shared_ptr<Owner> owner);

    SDL_Texture* texture_;
    int width_;
    int height_;
    bool opaque_ = false;
    uint64_t serial_ = 0;
    uint64_t version_ = 0;
    std::shared_ptr<Owner> owner_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
