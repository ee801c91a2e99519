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
    SDL_Texture* sdl() const { return _texture; }
    bool valid() const { return _texture != nullptr; }
    // Size in texels.
    int width() const { return _width; }
    int height() const { return _height; }
    // Every texel fully opaque: drawn at full alpha it needs no blending.
    bool opaque() const { return _opaque; }
    // Unique for the device's lifetime (an SDL pointer can be reused), and counts changes of the texels.
    uint64_t serial() const { return _serial; }
    uint64_t version() const { return _version; }

  private:
    friend class RenderDevice;
    struct Owner;
    Texture(SDL_Texture* texture, int width, int height, std::shared_ptr<Owner> owner);

    SDL_Texture* _texture;
    int _width;
    int _height;
    bool _opaque = false;
    // Modulations this texture was drawn with so far (RenderDevice keeps them on; see DrawTexture).
    mutable uint8_t _modsSeen = 0;
    uint64_t _serial = 0;
    uint64_t _version = 0;
    std::shared_ptr<Owner> _owner;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
