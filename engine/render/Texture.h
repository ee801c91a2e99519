#pragma once
// A GPU (or software) texture made by the RenderDevice. Shared by whoever draws it; the device releases
// every texture it made when it goes away, so a Texture held past the device is simply empty.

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

  private:
    friend class RenderDevice;
    struct Owner;
    Texture(SDL_Texture* texture, int width, int height, std::shared_ptr<Owner> owner);

    SDL_Texture* texture_;
    int width_;
    int height_;
    std::shared_ptr<Owner> owner_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
