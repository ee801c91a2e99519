#pragma once
// One SVG drawing read from a file: its size for Sprite, its pixels for the RenderDevice. The desktop
// reads and draws it with librsvg (SvgDocument.cpp); the browser build has no SVG renderer
// (browser/SvgDocument.cpp), so its sprites come from art drawn ahead at build time.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class SvgDocument {
  public:
    // nullptr, with the reason in `why`, when the file is missing, unreadable or has no size.
    static std::unique_ptr<SvgDocument> Open(const std::string& path, std::string* why);
    // Starts opening the SVG library on a thread of its own; Open waits for it. For the start-up,
    // while nothing else needs the dynamic loader.
    static void LoadLibraryInBackground();
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // The drawing's size in pixels: its own width and height, else its viewBox.
    Vector2 size() const { return _size; }
    // `region` of the drawing (pixels from its top-left) drawn into a new width x height ARGB8888
    // surface with straight alpha; nullptr, with the reason in `why`, when it cannot be drawn.
    SDL_Surface* Render(const Rect& region, int width, int height, std::string* why) const;
    // The same picture drawn straight into `pixels` (`pitch` bytes a row, a multiple of 4): a
    // texture's own memory, so no second full-size copy of it exists. False, with the reason in `why`,
    // when it cannot be drawn.
    bool RenderInto(const Rect& region, int width, int height, uint32_t* pixels, int pitch,
                    std::string* why) const;

  private:
    SvgDocument(void* handle, Vector2 size) : _handle(handle), _size(size) {}

    [[maybe_unused]] void* _handle;  // RsvgHandle*; the browser build makes none
    Vector2 _size;
};

}  // namespace engine
