#pragma once
// The one drawing surface of the game: the world renderer and the UI canvases both draw through it.
//
// Coordinates are game-view pixels: the letterboxed 9:16 view, origin at its bottom-left corner, y up
// (the same space as Input::mousePosition, Camera screen points and screen-space canvases). Angles are
// degrees counter-clockwise. Colours are straight (not premultiplied) alpha and multiply the texture.
//
// Textures made here stay valid while the device lives. Cached textures (SVG rasters, surface textures
// made under a key) that were not used during a frame may be released at the end of that frame, so hold
// the TexturePtr only as long as you draw with it, or keep the shared pointer to pin it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SvgDocument;
class PreparedCopies;
class SoftwareCopies;

// How an image is placed into a destination rectangle.
struct DrawParams {
    Color color = Color::White();
    // Counter-clockwise rotation of the rectangle about `pivot`.
    float rotation = 0;
    // Fraction of the destination rectangle that stays put when rotating: (0,0) bottom-left.
    Vector2 pivot{0.5f, 0.5f};
    // Mirror the image inside the rectangle.
    bool flipX = false;
    bool flipY = false;
};

// A corner of triangle geometry: position in game-view pixels, colour, and texture coordinate
// (0,0) top-left to (1,1) bottom-right of the texture.
struct Vertex {
    Vector2 position;
    Color color = Color::White();
    Vector2 uv;
};

class RenderDevice {
  public:
    // Draws into `renderer` (a window's or an off-screen surface's); BeginFrame says where the view is.
    explicit RenderDevice(SDL_Renderer* renderer);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // ---- frame -------------------------------------------------------------------------------------
    // Sets the game view for the frame: its place in the output (pixels, top-left origin), clears the
    // whole output to `letterbox` and the view to `background`.
    // `viewCovered`: the frame's first step covers the whole view with opaque texels, so only the bars
    // round the view are cleared (a software renderer pays for every pixel it fills).
    void BeginFrame(int viewX, int viewY, int viewWidth, int viewHeight, Color background,
                    Color letterbox = Color::Black(), bool viewCovered = false);
    // Releases cached textures that were not used this frame when the caches are over their budget.
    // A recorded frame not yet finished is drawn first.
    void EndFrame();

    // ---- frames that repeat ------------------------------------------------------------------------
    // While recording, a frame's drawing is kept as a list from BeginFrame on and reaches SDL only in
    // FinishFrame, which can leave out a frame that would draw exactly what the last drawn one did.
    // Takes effect at the next BeginFrame.
    void SetRecording(bool recording) { _recordingWanted = recording; }
    bool recording() const { return _recordingWanted; }
    // Draws the recorded frame unless it repeats the last drawn one and `mustDraw` is false; true when
    // the output now holds this frame. Frames that were not recorded are drawn already (true).
    bool FinishFrame(bool mustDraw);
    int width() const { return _viewW; }
    int height() const { return _viewH; }
    int64_t frame() const { return _frame; }

    // ---- images ------------------------------------------------------------------------------------
    // The whole texture, or the `source` texel rectangle of it (top-left origin), into `dest`.
    void DrawTexture(const Texture& texture, Rect dest, const DrawParams& params = {});
    void DrawTexture(const Texture& texture, Rect source, Rect dest, const DrawParams& params);
    // A sprite rasterised at the size it covers on screen. `uv` picks part of the sprite's region
    // ((0,0) bottom-left to (1,1) top-right of it), for fills and slices; `dest` is where that part goes.
    // A sprite whose file could not be read draws a magenta rectangle.
    void DrawSprite(const Sprite& sprite, Rect dest, const DrawParams& params = {});
    void DrawSprite(const Sprite& sprite, Rect uv, Rect dest, const DrawParams& params);

    // ---- shapes and geometry -----------------------------------------------------------------------
    void FillRect(Rect rect, Color color);
    // A filled quad given by its four corners in order (either winding), e.g. a rotated rectangle.
    void FillQuad(const Vector2 corners[4], Color color);
    // Triangles, with an optional texture (nullptr: flat vertex colours). With `indices` empty every
    // three vertices make a triangle. Used for radial fills and particle batches.
    void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                      const int* indices = nullptr, int indexCount = 0);

    // ---- clipping ----------------------------------------------------------------------------------
    // Restricts drawing to `rect` intersected with the current clip; pop to restore. The stack is
    // emptied at BeginFrame.
    void PushClipRect(Rect rect);
    void PopClipRect();

    // ---- textures ----------------------------------------------------------------------------------
    // A texture with the surface's pixels (any SDL format; alpha kept). The caller keeps the surface.
    TexturePtr CreateTexture(SDL_Surface* surface);
    // A texture of at least `width` x `height` texels with the surface's 32-bit ARGB pixels in its
    // top-left corner and the rest transparent: room for the picture to grow (a label's counter).
    TexturePtr CreateTexture(SDL_Surface* surface, int width, int height);
    // Puts an ARGB surface's pixels into the top-left of a texture this device made and clears the rest,
    // when the surface fits in it; false otherwise, nothing changed.
    bool UpdateTexture(Texture& texture, SDL_Surface* surface);
    // The same from 32-bit ARGB pixels `width` x `height`, `pitch` bytes a row (no surface to make).
    bool UpdateTexture(Texture& texture, const void* pixels, int pitch, int width, int height);
    // A texture made once per key (text labels: font, size, colour and text) and kept while it is used.
    // `make` is called on a miss and must return a new surface (or nullptr); the device frees it.
    TexturePtr CachedTexture(const std::string& key, const std::function<SDL_Surface*()>& make);
    // The sprite rasterised so its region is about `pixelWidth` x `pixelHeight` (sizes are bucketed by
    // powers of 1.25 so a tweened scale does not rasterise every frame). nullptr if it cannot be drawn.
    TexturePtr SpriteTexture(const Sprite& sprite, float pixelWidth, float pixelHeight);
    // Art at a new size spread over frames (the browser's resolution steps give every sprite a new size
    // at once): once this frame's rasters took `seconds`, a sprite asked for at a size it has no raster
    // of, but has one at another size, draws that one scaled, and gets its own on a later frame. A
    // picture composed once (BeginTarget) always gets the right size. Negative (the default): every
    // raster is made when first asked for.
    void SetRasterBudget(double seconds) { _rasterBudget = seconds; }
    // Sprites drawn from a raster of another size this frame so far.
    int standIns() const { return _standInFrame == _frame ? _standIns : 0; }
    // The pixel size of the raster made of `region` (SVG pixels) drawn at `scale` screen pixels per SVG
    // pixel: rasters come in steps of scale, so a picture can be made ahead at the size asked for.
    static std::pair<int, int> RasterSize(const Rect& region, float scale);
    // A soft round white dot (particles without a sprite).
    TexturePtr DotTexture();
    // Told of every sprite asked for and the scale it was asked at (screen pixels per SVG pixel), made
    // or found: the game remembers what a frame drew so that it can make those rasters ahead next time.
    using SpriteObserver = std::function<void(const Sprite& sprite, float scale)>;
    void SetSpriteObserver(SpriteObserver observer) { _spriteObserver = std::move(observer); }

    // ---- pictures drawn once ------------------------------------------------------------------------
    // A texture that can be drawn into (nullptr if the renderer cannot), for a picture composed once and
    // copied each frame. `opaque`: it will be composed over an opaque clear, so it is made in the
    // window's own pixel format where that has no alpha (a software renderer then copies it to the
    // window byte for byte, instead of setting each pixel's alpha on the way).
    TexturePtr CreateTargetTexture(int width, int height, bool opaque = false);
    // Until EndTarget, drawing goes into `target` instead of the output, its texels being the view
    // (bottom-left origin), cleared to `clear` first. Between frames only; false if SDL refused.
    bool BeginTarget(Texture& target, Color clear);
    void EndTarget();

    // Every copy through SDL's own copy calls with the tint and blending it asks for, and every clip
    // set as it comes, as a plain SDL program makes them (the replay benchmark records frames so); off
    // by default.
    void SetPlainCopies(bool plain) { _plainCopies = plain; }

    // Turned, mirrored and edge-crossing scaled copies through SDL's triangle filler on the software
    // renderer: no allocation per copy (SDL's own turning copy makes about nine, an edge-crossing one
    // four), but its per-pixel filler is slower than the scale, rotate and blend passes it replaces
    // (docs/performance.md, "Drawing"). Off by default.
    void SetCopiesAsTriangles(bool triangles) { _copiesAsTriangles = triangles; }
    // Turned, mirrored and edge-crossing scaled copies on the software renderer drawn by the device
    // through textures it keeps (SoftwareCopies): SDL's picture without SDL's temporary surfaces. On by
    // default; off leaves them to SDL's own copy calls.
    void SetOwnCopies(bool own) { _ownCopies = own; }
    const SoftwareCopies* ownCopies() const { return _copies.get(); }

    // On the software renderer, a copy drawn scaled or tinted the same way a few frames in a row is
    // scaled and tinted once into a texture of its drawn size and copied plainly from then on: the same
    // texels, a much cheaper copy (see PreparedCopies). On by default.
    void SetPreparedCopies(bool on) { _preparedCopiesOn = on; }
    const PreparedCopies& preparedCopies() const { return *_preparedCopies; }

    // Budget of the raster and keyed caches together, in bytes of texels.
    void SetCacheBudget(size_t bytes) { _cacheBudget = bytes, _cacheBytesPerPixel = 0; }
    // A budget that follows the output's size: `bytesPerPixel` for each of its pixels, never under
    // `floor`. Art is rasterised at the size it is shown, so a larger window needs as many more bytes.
    void SetCacheBudgetPerPixel(size_t bytesPerPixel, size_t floor) {
        _cacheBytesPerPixel = bytesPerPixel, _cacheBudgetFloor = floor;
    }
    size_t cacheBudget() const;
    size_t cachedBytes() const { return _cachedBytes; }
    size_t rasterisations() const { return _rasterisations; }
    // Textures made or given new texels from a surface (text drawn anew, art rasterised).
    size_t uploads() const { return _uploads; }

    // For code that needs SDL directly (render targets for the web view). Coordinates there are output
    // pixels, top-left origin; restore any state you change. What was recorded so far is drawn first,
    // and the rest of the frame is drawn as it comes.
    SDL_Renderer* sdl();
    // Game-view pixel point (bottom-left origin) to output pixel point (top-left origin).
    Vector2 ToOutput(Vector2 viewPoint) const {
        return {static_cast<float>(_viewX) + viewPoint.x, static_cast<float>(_viewY + _viewH) - viewPoint.y};
    }

  private:
    static float RasterScale(const Rect& region, float scale, int* bucket);
    static std::pair<int, int> RasterSizeAt(const Rect& region, float rasterScale);
    struct Caches;
    struct Scratch;
    struct Command;
    void Submit(const Command& command);
    void Execute(const Command& command);
    bool SameArea(const Command& a, const Command& b) const;
    // Draws what was recorded so far and the rest of the frame directly.
    void StopRecording();
    void ApplyClip();
    // Hands SDL the current clip before a step that draws, unless SDL has it already.
    void SendClip();
    // Whether a box in output pixels can touch the current clip at all.
    bool Visible(float x0, float y0, float x1, float y1) const;
    void DrawPlaceholder(Rect dest, const DrawParams& params);
    // A turned or mirrored copy as two textured triangles.
    void CopyAsQuad(const Command& command);
    // A scaled straight copy reaching past the output's edge.
    bool ScaledAcrossEdge(const Command& command) const;
    bool FitsQuad(const Command& command) const;
    // A copy SDL would make through temporary surfaces, drawn through a kept texture instead.
    bool OwnCopy(const Command& command);
    TexturePtr Rasterise(const Sprite& sprite, int width, int height);
    // A raster of the sprite at the nearest other size held, nullptr if there is none.
    TexturePtr HeldRaster(uint64_t sprite, int bucket);
    TexturePtr RasteriseInPlace(const SvgDocument& document, const Rect& region, int width, int height,
                                std::string* why);
    // The texture kept at the copy's drawn size and tint for it (`c.rect` then its whole, `c.color`
    // white); nullptr to draw `texture` as it is.
    const Texture* PreparedCopyOf(const Texture& texture, Command& c);
    TexturePtr MakePreparedCopy(const Texture& texture, const SDL_Rect& source, int width, int height,
                                SDL_Color tint);
    // The scaled, tinted texels in a new texture: a streaming one scaled from a streaming source's texels,
    // or a render target drawn into; nullptr when that way cannot make it.
    SDL_Texture* ScaledStreamingCopy(const Texture& texture, const SDL_Rect& source, int width, int height,
                                     SDL_Color tint);
    SDL_Texture* ScaledTargetCopy(const Texture& texture, const SDL_Rect& source, int width, int height,
                                  SDL_Color tint);

    SDL_Renderer* _renderer;
    std::shared_ptr<Texture::Owner> _owner;
    int _viewX = 0, _viewY = 0, _viewW = 1, _viewH = 1;
    int64_t _frame = 0;
    std::vector<Rect> _clips;
    int _clipX0 = 0, _clipY0 = 0, _clipX1 = 1, _clipY1 = 1;  // the clip in output pixels
    bool _clipPending = false;        // the clip changed since it was last handed to SDL
    bool _clipSent = false;           // SDL holds _sentClip
    int _sentClip[4] = {0, 0, 0, 0};  // x, y, width, height
    std::unique_ptr<Caches> _caches;
    std::unique_ptr<Scratch> _scratch;
    std::unique_ptr<PreparedCopies> _preparedCopies;
    std::unique_ptr<SoftwareCopies> _copies;  // the software renderer's only
    size_t _cacheBudget = 96u << 20;
    size_t _cacheBytesPerPixel = 0;  // 0: the budget is _cacheBudget
    size_t _cacheBudgetFloor = 0;
    size_t _cachedBytes = 0;
    size_t _rasterisations = 0;
    size_t _uploads = 0;
    double _rasterBudget = -1;
    double _rasterSeconds = 0;  // spent on rasters in frame _rasterFrame
    int64_t _rasterFrame = -1;
    int _standIns = 0;  // in frame _standInFrame
    int64_t _standInFrame = -1;
    TexturePtr _dot;
    SpriteObserver _spriteObserver;
    bool _wholePixels = false;  // the renderer draws rectangles at whole pixels
    bool _plainCopies = false;
    bool _copiesAsTriangles = false;
    bool _preparedCopiesOn = true;
    bool _ownCopies = true;
    bool _recordingWanted = false;
    bool _recordingFrame = false;  // this frame's commands are being kept
    bool _frameOpen = false;       // recorded and not finished
    bool _previousValid = false;   // the kept list is what the output shows
    Texture* _target = nullptr;    // drawn into instead of the output, between BeginTarget and EndTarget
    bool _targetOpaque = false;
    int _outputW = 1, _outputH = 1;           // pixels of what is drawn into
    int _outputView[6] = {0, 0, 1, 1, 1, 1};  // the frame's view and output while drawing into a target
};

}  // namespace engine
