#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/BakedArt.h"
#include "engine/render/PreparedCopies.h"
#include "engine/render/SoftwareCopies.h"
#include "engine/render/SpriteArt.h"
#include "engine/render/SvgDocument.h"
#include "engine/render/TextureOwner.h"

namespace engine {

namespace {

constexpr float kBucketBase = 1.25f;
// How many size buckets either way a sprite's held raster may be to stand in for the one asked for.
constexpr int kStandInReach = 8;
constexpr int kMaxRasterSide = 4096;
constexpr Color kPlaceholder{1, 0, 1, 1};
constexpr double kTriangleLimit = 1u << 30;  // see FitsQuad
// Texels of copies kept at their drawn size, in screens of the output (see PreparedCopies).
constexpr double kPreparedCopyScreens = 0.75;
// Modulations a texture keeps once drawn with them on SDL's software renderer.
constexpr uint8_t kTinted = 1, kFaded = 2, kBlended = 4;
// A texture SDL's software renderer has copied scaled (see DrawTexture).
constexpr uint8_t kScaled = 8;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

struct RasterKey {
    uint64_t sprite;
    int bucket;
    bool operator==(const RasterKey&) const = default;
};
struct RasterKeyHash {
    size_t operator()(const RasterKey& k) const { return std::hash<uint64_t>()(k.sprite * 131 + k.bucket); }
};

struct Cached {
    TexturePtr texture;
    int64_t lastUsed = 0;
    size_t bytes = 0;
    // Drawn only into pictures composed once (BeginTarget) so far: the picture holds what it shows.
    bool onlyIntoTargets = false;
};

size_t BytesOf(const Texture& t) {
    return static_cast<size_t>(t.width()) * t.height() * 4;
}

// Corners of `dest` rotated about its pivot, bottom-left first, counter-clockwise.
void Corners(Rect dest, Vector2 pivot, float rotation, Vector2 out[4]) {
    Vector2 p{dest.x + pivot.x * dest.width, dest.y + pivot.y * dest.height};
    Vector2 local[4] = {{dest.x, dest.y},
                        {dest.x + dest.width, dest.y},
                        {dest.x + dest.width, dest.y + dest.height},
                        {dest.x, dest.y + dest.height}};
    float c = std::cos(rotation * kDeg2Rad), s = std::sin(rotation * kDeg2Rad);
    for (int i = 0; i < 4; ++i) {
        Vector2 d = local[i] - p;
        out[i] = {p.x + d.x * c - d.y * s, p.y + d.x * s + d.y * c};
    }
}

}  // namespace

struct RenderDevice::Caches {
    std::unordered_map<RasterKey, Cached, RasterKeyHash> rasters;
    std::unordered_map<std::string, Cached> keyed;
};

// One step of a frame as SDL will be asked to do it: everything needed to draw it and to tell whether
// it draws the same as a step of an earlier frame.
struct RenderDevice::Command {
    enum class Kind : uint8_t { Begin, Clip, Copy, Fill, Geometry };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;
    uint64_t serial = 0, version = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Rect rect{};   // Begin: the view; Clip: the clip; Copy: the source texels
    SDL_FRect area{};  // Copy: the destination; Fill: the rectangle; Begin: the output size
    SDL_Color color{};
    SDL_Color letterbox{};
    double angle = 0;
    SDL_FPoint center{};
    int flip = 0;
    int first = 0, count = 0, firstIndex = 0, indexCount = 0;  // Geometry: ranges of the frame's lists
    bool viewCovered = false;                                  // Begin: only the bars need clearing
    uint8_t mods = 0;                                          // Copy: the texture's kept modulations
    SDL_Color wanted{};  // Copy: the tint asked for, before a kept modulation (see DrawTexture)
};

struct RenderDevice::Scratch {
    // The frame being recorded (or, drawing directly, the current step's geometry) ...
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // ... and the last one drawn.
    std::vector<Command> lastCommands;
    std::vector<SDL_Vertex> lastVertices;
    std::vector<int> lastIndices;
    std::vector<uint32_t> clear;  // transparent texels, for the unused part of a texture
};

namespace {

template <typename T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T>
bool SameRange(const std::vector<T>& a, int firstA, const std::vector<T>& b, int firstB, int count) {
    return count == 0 || std::memcmp(a.data() + firstA, b.data() + firstB, sizeof(T) * count) == 0;
}

bool IsOpaque(const uint32_t* texels, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const Uint8*>(texels) + y * pitch);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

bool IsOpaque(SDL_Surface* surface) {
    if (!surface->format->Amask) return true;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface)) return false;
    return IsOpaque(static_cast<const uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch);
}

}  // namespace

RenderDevice::RenderDevice(SDL_Renderer* renderer)
    : _renderer(renderer),
      _owner(std::make_shared<Texture::Owner>()),
      _caches(std::make_unique<Caches>()),
      _scratch(std::make_unique<Scratch>()),
      _preparedCopies(std::make_unique<PreparedCopies>()) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _owner->released.reserve(64);
    SDL_RendererInfo info{};
    _wholePixels = SDL_GetRendererInfo(_renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
    if (_wholePixels) _copies = std::make_unique<SoftwareCopies>(_renderer);
}

RenderDevice::~RenderDevice() {
    _copies.reset();
    _owner->deferDestroy = false;
    for (SDL_Texture* t : _owner->released)
        SDL_DestroyTexture(t);
    _owner->released.clear();
    _caches.reset();
    _preparedCopies.reset();
    _dot.reset();
    // Textures still held elsewhere become empty; SDL frees them with the renderer.
    for (Texture* t : _owner->live) {
        if (t->_texture) SDL_DestroyTexture(t->_texture);
        t->_texture = nullptr;
        t->_owner.reset();
    }
    _owner->live.clear();
}

// ---- frame ---------------------------------------------------------------------------------------------

void RenderDevice::BeginFrame(int viewX, int viewY, int viewWidth, int viewHeight, Color background,
                              Color letterbox, bool viewCovered) {
    if (_target) EndTarget();
    if (_frameOpen) FinishFrame(true);
    ++_frame;
    _viewX = viewX, _viewY = viewY;
    _viewW = std::max(1, viewWidth), _viewH = std::max(1, viewHeight);
    _clips.clear();
    Scratch& sc = *_scratch;
    sc.commands.clear();
    sc.vertices.clear();
    sc.indices.clear();
    _recordingFrame = _recordingWanted;
    _frameOpen = true;
    _owner->deferDestroy = _recordingFrame;
    // A frame drawn directly is not in the kept list, so the next recorded one cannot be left out.
    if (!_recordingFrame) _previousValid = false;
    Command c;
    c.kind = Command::Kind::Begin;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    c.rect = {_viewX, _viewY, _viewW, _viewH};
    c.area = {0, 0, static_cast<float>(ow), static_cast<float>(oh)};
    _outputW = ow, _outputH = oh;
    c.color = ToSdl(background);
    c.letterbox = ToSdl(letterbox);
    c.viewCovered = viewCovered;
    Submit(c);
    ApplyClip();
}

bool RenderDevice::FinishFrame(bool mustDraw) {
    if (!_frameOpen) return true;
    _frameOpen = false;
    bool drawn = true;
    if (_recordingFrame) {
        _recordingFrame = false;
        Scratch& sc = *_scratch;
        bool same = !mustDraw && _previousValid && sc.commands.size() == sc.lastCommands.size();
        for (size_t i = 0; same && i < sc.commands.size(); ++i) {
            const Command& a = sc.commands[i];
            const Command& b = sc.lastCommands[i];
            same = a.kind == b.kind && a.texture == b.texture && a.serial == b.serial &&
                   a.version == b.version && a.blend == b.blend && SameBytes(a.rect, b.rect) &&
                   SameArea(a, b) && SameBytes(a.color, b.color) && SameBytes(a.letterbox, b.letterbox) &&
                   a.angle == b.angle && SameBytes(a.center, b.center) && a.flip == b.flip &&
                   a.viewCovered == b.viewCovered && a.count == b.count && a.indexCount == b.indexCount &&
                   SameRange(sc.vertices, a.first, sc.lastVertices, b.first, a.count) &&
                   SameRange(sc.indices, a.firstIndex, sc.lastIndices, b.firstIndex, a.indexCount);
        }
        if (same) {
            drawn = false;
        } else {
            for (const Command& c : sc.commands)
                Execute(c);
            std::swap(sc.commands, sc.lastCommands);
            std::swap(sc.vertices, sc.lastVertices);
            std::swap(sc.indices, sc.lastIndices);
            _previousValid = true;
        }
    }
    _owner->deferDestroy = false;
    for (SDL_Texture* t : _owner->released)
        SDL_DestroyTexture(t);
    _owner->released.clear();
    return drawn;
}

bool RenderDevice::SameArea(const Command& a, const Command& b) const {
    if (SameBytes(a.area, b.area)) return true;
    // SDL's software renderer cuts a straight copy's or a fill's rectangle to whole pixels (towards
    // zero) before it draws; RecordedFrame.WholePixelsDecideOnTheSoftwareRenderer holds it to that.
    bool cut = _wholePixels && (a.kind == Command::Kind::Fill ||
                                (a.kind == Command::Kind::Copy && a.angle == 0 && a.flip == 0));
    auto whole = [](float v) { return static_cast<int>(v); };
    return cut && whole(a.area.x) == whole(b.area.x) && whole(a.area.y) == whole(b.area.y) &&
           whole(a.area.w) == whole(b.area.w) && whole(a.area.h) == whole(b.area.h);
}

void RenderDevice::StopRecording() {
    if (!_recordingFrame) return;
    _recordingFrame = false;
    _previousValid = false;
    for (const Command& c : _scratch->commands)
        Execute(c);
    _scratch->commands.clear();
}

SDL_Renderer* RenderDevice::sdl() {
    StopRecording();
    // Whoever draws directly draws inside the current clip, and may leave SDL's clip changed.
    SendClip();
    _clipSent = false, _clipPending = true;
    return _renderer;
}

void RenderDevice::Submit(const Command& command) {
    if (command.kind == Command::Kind::Begin) {
        _clipSent = false;  // the frame starts unclipped
    } else if (command.kind != Command::Kind::Clip) {
        SendClip();
    }
    if (_recordingFrame) {
        _scratch->commands.push_back(command);
        return;
    }
    Execute(command);
    _scratch->vertices.clear();
    _scratch->indices.clear();
}

void RenderDevice::Execute(const Command& c) {
    const Scratch& sc = *_scratch;
    switch (c.kind) {
        case Command::Kind::Begin: {
            if (_copies) _copies->StartFrame();
            SDL_RenderSetClipRect(_renderer, nullptr);
            const SDL_Rect& v = c.rect;
            bool bars = v.x > 0 || v.y > 0 || v.w < c.area.w || v.h < c.area.h;
            if (c.viewCovered) {
                if (!bars) break;
                // The bars only: the view is about to be covered.
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(_renderer, c.letterbox.r, c.letterbox.g, c.letterbox.b, 255);
                const int ow = static_cast<int>(c.area.w), oh = static_cast<int>(c.area.h);
                const SDL_Rect sides[4] = {{0, 0, ow, v.y},
                                           {0, v.y + v.h, ow, oh - v.y - v.h},
                                           {0, v.y, v.x, v.h},
                                           {v.x + v.w, v.y, ow - v.x - v.w, v.h}};
                for (const SDL_Rect& r : sides)
                    if (r.w > 0 && r.h > 0) SDL_RenderFillRect(_renderer, &r);
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
                break;
            }
            // One pass over the pixels when there are no bars: a software renderer pays for every fill.
            SDL_Color first = bars ? c.letterbox : c.color;
            SDL_SetRenderDrawColor(_renderer, first.r, first.g, first.b, 255);
            SDL_RenderClear(_renderer);
            if (bars) {
                SDL_SetRenderDrawColor(_renderer, c.color.r, c.color.g, c.color.b, 255);
                SDL_RenderFillRect(_renderer, &v);
            }
            break;
        }
        case Command::Kind::Clip:
            SDL_RenderSetClipRect(_renderer, &c.rect);
            break;
        case Command::Kind::Copy: {
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            if (SDL_GetTextureBlendMode(c.texture, &mode) != 0 || mode != c.blend)
                SDL_SetTextureBlendMode(c.texture, c.blend);
            const bool straight = c.angle == 0 && c.flip == 0;
            const bool quad = _wholePixels && _copiesAsTriangles && !_plainCopies && FitsQuad(c) &&
                              (!straight || ScaledAcrossEdge(c));
            if (quad)
                CopyAsQuad(c);
            else if (OwnCopy(c))
                ;  // drawn through a kept texture
            else if (straight)
                SDL_RenderCopyF(_renderer, c.texture, &c.rect, &c.area);
            else
                SDL_RenderCopyExF(_renderer, c.texture, &c.rect, &c.area, c.angle, &c.center,
                                  static_cast<SDL_RendererFlip>(c.flip));
            break;
        }
        case Command::Kind::Fill: {
            // Covering colour needs no blending, and SDL fills without it much faster.
            SDL_SetRenderDrawBlendMode(_renderer, c.blend);
            SDL_SetRenderDrawColor(_renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(_renderer, &c.area);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            break;
        }
        case Command::Kind::Geometry: {
            if (c.texture) {
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                SDL_BlendMode mode = SDL_BLENDMODE_NONE;
                if (SDL_GetTextureBlendMode(c.texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND)
                    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
            }
            SDL_RenderGeometry(_renderer, c.texture, sc.vertices.data() + c.first, c.count,
                               c.indexCount > 0 ? sc.indices.data() + c.firstIndex : nullptr, c.indexCount);
            break;
        }
    }
}

bool RenderDevice::OwnCopy(const Command& c) {
    if (!_copies || !_ownCopies || _plainCopies) return false;
    SoftwareCopies::Copy copy;
    copy.texture = c.texture;
    copy.serial = c.serial, copy.version = c.version;
    copy.source = c.rect;
    copy.dest = c.area;
    copy.angle = c.angle;
    copy.center = c.center;
    copy.flip = c.flip;
    // The own copies tint the texels they sample and never modulate a texture: the tint asked for.
    copy.color = c.wanted;
    copy.alsoScaled = (c.mods & kScaled) != 0;
    return SoftwareCopies::Needed(copy, _outputW, _outputH) && _copies->Draw(copy);
}

bool RenderDevice::FitsQuad(const Command& c) const {
    // SDL's triangle filler keeps a texel coordinate times twice the triangle's area (in half pixels)
    // in an int: past 2^31 it picks wrong texels. Half of that, to be safe.
    int tw = 0, th = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
    const double area = 4.0 * static_cast<double>(c.area.w) * static_cast<double>(c.area.h);
    return static_cast<double>(std::max(tw, th)) * area < kTriangleLimit;
}

bool RenderDevice::ScaledAcrossEdge(const Command& c) const {
    // SDL's software renderer scales such a copy into a new surface of its whole size first (four
    // allocations and an extra pass); the triangle filler clips as it goes.
    const int x = static_cast<int>(c.area.x), y = static_cast<int>(c.area.y);
    const int w = static_cast<int>(c.area.w), h = static_cast<int>(c.area.h);
    if (w == c.rect.w && h == c.rect.h) return false;
    return x < 0 || y < 0 || x + w > _outputW || y + h > _outputH;
}

void RenderDevice::CopyAsQuad(const Command& c) {
    // SDL's software renderer turns a copy by scaling it into a new surface and rotating that into
    // another, about nine allocations and two extra passes over the pixels per copy; its triangle
    // filler samples the texture straight into the output.
    int tw = 0, th = 0;
    if (SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return;
    float u0 = static_cast<float>(c.rect.x) / tw, u1 = static_cast<float>(c.rect.x + c.rect.w) / tw;
    float v0 = static_cast<float>(c.rect.y) / th, v1 = static_cast<float>(c.rect.y + c.rect.h) / th;
    if (c.flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (c.flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    // SDL's angle turns clockwise on screen (y down), about the centre point inside the destination.
    const float px = c.area.x + c.center.x, py = c.area.y + c.center.y;
    const float rad = static_cast<float>(c.angle) * kDeg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float xs[2] = {c.area.x - px, c.area.x + c.area.w - px};
    const float ys[2] = {c.area.y - py, c.area.y + c.area.h - py};
    const float us[2] = {u0, u1}, vs[2] = {v0, v1};
    // A quad cut to the clip gains at most one corner per side.
    SDL_Vertex polygon[8], cut[8];
    int corners = 4;
    for (int i = 0; i < 4; ++i) {
        // Top-left, top-right, bottom-right, bottom-left.
        const int ix = (i == 1 || i == 2) ? 1 : 0, iy = i >= 2 ? 1 : 0;
        polygon[i].position = {px + xs[ix] * cs - ys[iy] * sn, py + xs[ix] * sn + ys[iy] * cs};
        polygon[i].color = c.color;
        polygon[i].tex_coord = {us[ix], vs[iy]};
    }
    // SDL's triangle filler goes through a surface of its own for a blended triangle that reaches past
    // the clip (four allocations): cut the quad to the clip first, texture coordinates following.
    const float x0 = static_cast<float>(std::max(_clipX0, 0));
    const float x1 = static_cast<float>(std::min(_clipX1, _outputW));
    const float y0 = static_cast<float>(std::max(_clipY0, 0));
    const float y1 = static_cast<float>(std::min(_clipY1, _outputH));
    if (x1 <= x0 || y1 <= y0) return;
    for (int side = 0; side < 4 && corners >= 3; ++side) {
        const float edge = side == 0 ? x0 : side == 1 ? x1 : side == 2 ? y0 : y1;
        auto along = [side](const SDL_Vertex& v) { return side < 2 ? v.position.x : v.position.y; };
        auto inside = [&](const SDL_Vertex& v) {
            return (side % 2 == 0) ? along(v) >= edge : along(v) <= edge;
        };
        int kept = 0;
        for (int i = 0; i < corners; ++i) {
            const SDL_Vertex& a = polygon[i];
            const SDL_Vertex& b = polygon[(i + 1) % corners];
            const bool ina = inside(a), inb = inside(b);
            if (ina) cut[kept++] = a;
            if (ina != inb && kept < 8) {
                const float t = (edge - along(a)) / (along(b) - along(a));
                SDL_Vertex v = a;
                v.position = {a.position.x + (b.position.x - a.position.x) * t,
                              a.position.y + (b.position.y - a.position.y) * t};
                (side < 2 ? v.position.x : v.position.y) = edge;
                v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                               a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
                cut[kept++] = v;
            }
        }
        corners = kept;
        std::copy(cut, cut + kept, polygon);
    }
    if (corners < 3) return;
    int fan[18];
    int indices = 0;
    for (int i = 1; i + 1 < corners; ++i)
        fan[indices++] = 0, fan[indices++] = i, fan[indices++] = i + 1;
    // The vertex colours tint and fade it; the texture's own modulation stays as good as off, but on
    // when the texture keeps it (see DrawTexture).
    SDL_SetTextureColorMod(c.texture, (c.mods & kTinted) ? 254 : 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, (c.mods & kFaded) ? 254 : 255);
    SDL_RenderGeometry(_renderer, c.texture, polygon, corners, fan, indices);
}

void RenderDevice::EndFrame() {
    if (_frameOpen) FinishFrame(true);
    _preparedCopies->Forget(_frame);
    if (_copies) _copies->Trim();
    const size_t budget = cacheBudget();
    if (_cachedBytes <= budget) return;
    // Oldest first, never what this frame drew.
    struct Victim {
        int64_t lastUsed;
        bool raster;
        RasterKey rkey;
        const std::string* skey;
    };
    std::vector<Victim> victims;
    for (auto& [k, c] : _caches->rasters)
        if (c.lastUsed < _frame) victims.push_back({c.lastUsed, true, k, nullptr});
    for (auto& [k, c] : _caches->keyed)
        if (c.lastUsed < _frame) victims.push_back({c.lastUsed, false, {}, &k});
    std::sort(victims.begin(), victims.end(),
              [](const Victim& a, const Victim& b) { return a.lastUsed < b.lastUsed; });
    for (const Victim& v : victims) {
        if (_cachedBytes <= budget) break;
        if (v.raster) {
            auto it = _caches->rasters.find(v.rkey);
            _cachedBytes -= it->second.bytes;
            _caches->rasters.erase(it);
        } else {
            auto it = _caches->keyed.find(*v.skey);
            _cachedBytes -= it->second.bytes;
            _caches->keyed.erase(it);
        }
    }
}

size_t RenderDevice::cacheBudget() const {
    if (_cacheBytesPerPixel == 0) return _cacheBudget;
    // The window's output, not a picture being composed.
    const int w = _target ? _outputView[4] : _outputW, h = _target ? _outputView[5] : _outputH;
    return std::max(_cacheBudgetFloor, _cacheBytesPerPixel * static_cast<size_t>(std::max(w, 1)) *
                                           static_cast<size_t>(std::max(h, 1)));
}

void RenderDevice::ApplyClip() {
    SDL_Rect r{_viewX, _viewY, _viewW, _viewH};
    if (!_clips.empty()) {
        const Rect& c = _clips.back();
        int x0 = static_cast<int>(std::floor(c.x)), x1 = static_cast<int>(std::ceil(c.x + c.width));
        int y0 = static_cast<int>(std::floor(c.y)), y1 = static_cast<int>(std::ceil(c.y + c.height));
        SDL_Rect clip{_viewX + x0, _viewY + _viewH - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_Rect both;
        if (!SDL_IntersectRect(&r, &clip, &both)) both = {_viewX, _viewY, 0, 0};
        r = both;
    }
    // An empty clip rectangle means "no clipping" to SDL, so clip to a single off-view pixel instead.
    if (r.w <= 0 || r.h <= 0) r = {-1, -1, 1, 1};
    _clipX0 = r.x, _clipY0 = r.y, _clipX1 = r.x + r.w, _clipY1 = r.y + r.h;
    // Sent with the next step that draws: a mask whose contents are all hidden, or a clip pushed and
    // popped round nothing visible, costs SDL nothing. A plain SDL program (the replay's recording)
    // sets every clip as it comes.
    _clipPending = true;
    if (_plainCopies) {
        _clipSent = false;
        SendClip();
    }
}

void RenderDevice::SendClip() {
    if (!_clipPending) return;
    _clipPending = false;
    const SDL_Rect r{_clipX0, _clipY0, _clipX1 - _clipX0, _clipY1 - _clipY0};
    if (_clipSent && _sentClip[0] == r.x && _sentClip[1] == r.y && _sentClip[2] == r.w && _sentClip[3] == r.h)
        return;
    _clipSent = true;
    _sentClip[0] = r.x, _sentClip[1] = r.y, _sentClip[2] = r.w, _sentClip[3] = r.h;
    Command c;
    c.kind = Command::Kind::Clip;
    c.rect = r;
    Submit(c);
}

bool RenderDevice::Visible(float x0, float y0, float x1, float y1) const {
    // A pixel of slack for SDL's rounding: leaving out a step that would have drawn is what must not happen.
    constexpr float kSlack = 2;
    return x1 > _clipX0 - kSlack && x0 < _clipX1 + kSlack && y1 > _clipY0 - kSlack && y0 < _clipY1 + kSlack;
}

void RenderDevice::PushClipRect(Rect rect) {
    if (!_clips.empty()) {
        const Rect& o = _clips.back();
        float x0 = std::max(o.x, rect.x), y0 = std::max(o.y, rect.y);
        float x1 = std::min(o.x + o.width, rect.x + rect.width),
              y1 = std::min(o.y + o.height, rect.y + rect.height);
        rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    _clips.push_back(rect);
    ApplyClip();
}

void RenderDevice::PopClipRect() {
    if (_clips.empty()) {
        Log::Warning("RenderDevice::PopClipRect without a matching PushClipRect");
        return;
    }
    _clips.pop_back();
    ApplyClip();
}

// ---- images --------------------------------------------------------------------------------------------

void RenderDevice::DrawTexture(const Texture& texture, Rect dest, const DrawParams& params) {
    DrawTexture(texture,
                Rect{0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())}, dest,
                params);
}

void RenderDevice::DrawTexture(const Texture& texture, Rect source, Rect dest, const DrawParams& params) {
    if (!texture.valid() || dest.width == 0 || dest.height == 0 || params.color.a <= 0) return;
    Command c;
    c.kind = Command::Kind::Copy;
    c.color = ToSdl(params.color);
    if (c.color.a == 0) return;
    // Negative sizes mirror, as a negative scale does.
    bool flipX = params.flipX, flipY = params.flipY;
    Vector2 pivot = params.pivot;
    if (dest.width < 0) dest.x += dest.width, dest.width = -dest.width, flipX = !flipX, pivot.x = 1 - pivot.x;
    if (dest.height < 0)
        dest.y += dest.height, dest.height = -dest.height, flipY = !flipY, pivot.y = 1 - pivot.y;
    c.rect = {static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
              static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
    if (c.rect.w <= 0 || c.rect.h <= 0) return;
    Vector2 topLeft = ToOutput({dest.x, dest.y + dest.height});
    c.area = {topLeft.x, topLeft.y, dest.width, dest.height};
    c.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (params.rotation != 0 || c.flip != 0) {
        c.angle = -params.rotation;
        c.center = {pivot.x * dest.width, (1 - pivot.y) * dest.height};
    }
    // Steps that cannot touch the clip (art slid off the view, a grid of tiles wider than it) cost SDL
    // a call each and the frame comparison a step each; a turned copy stays inside the circle about its
    // pivot through its farthest corner.
    float x0 = c.area.x, y0 = c.area.y, x1 = c.area.x + c.area.w, y1 = c.area.y + c.area.h;
    if (c.angle != 0) {
        float px = c.area.x + c.center.x, py = c.area.y + c.center.y;
        float fx = std::max(c.center.x, c.area.w - c.center.x),
              fy = std::max(c.center.y, c.area.h - c.center.y);
        float radius = std::sqrt(fx * fx + fy * fy);
        x0 = px - radius, x1 = px + radius, y0 = py - radius, y1 = py + radius;
    }
    if (!Visible(x0, y0, x1, y1)) return;
    const Texture* drawn = PreparedCopyOf(texture, c);
    if (!drawn) drawn = &texture;
    c.texture = drawn->sdl();
    c.serial = drawn->serial();
    c.version = drawn->version();
    // Opaque texels at full alpha cover what is below whatever the blend: SDL copies them much faster.
    c.blend = drawn->opaque() && c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    c.wanted = c.color;
    if (_wholePixels && !_plainCopies) {
        // SDL's software renderer maps a texture's surface again (an allocation) whenever a copy turns
        // its colour or alpha modulation or its blending on or off, as a pooled sprite drawn both plain
        // and tinted or fading does every frame. Once seen, a modulation stays on: a plain copy is
        // tinted or faded by 1/255, which no eye sees.
        uint8_t seen = drawn->_modsSeen;
        if ((c.color.r & c.color.g & c.color.b) != 255) seen |= kTinted;
        if (c.color.a != 255) seen |= kFaded;
        if (c.blend == SDL_BLENDMODE_BLEND) seen |= kBlended;
        drawn->_modsSeen = seen;
        if ((seen & kTinted) && (c.color.r & c.color.g & c.color.b) == 255) c.color.r = 254;
        if ((seen & kFaded) && c.color.a == 255) c.color.a = 254;
        if (seen & kBlended) c.blend = SDL_BLENDMODE_BLEND;
        c.mods = seen;
    }
    if (_wholePixels && !_plainCopies && c.angle == 0 && c.flip == 0) {
        // SDL maps a texture anew (an allocation) whenever its straight copies switch between scaled and
        // unscaled: once copied scaled, its unscaled copies come from a kept texture (see OwnCopy).
        const bool scaled = static_cast<int>(c.area.w) != c.rect.w || static_cast<int>(c.area.h) != c.rect.h;
        if (scaled && !ScaledAcrossEdge(c)) drawn->_modsSeen |= kScaled;
        c.mods = drawn->_modsSeen;
    }
    Submit(c);
}

const Texture* RenderDevice::PreparedCopyOf(const Texture& texture, Command& c) {
    if (!_preparedCopiesOn || !_wholePixels || _plainCopies || _target) return nullptr;
    // Turned and mirrored copies are sampled straight from the source at their drawn size by the own
    // copies, which read a texture's texels: a prepared copy is a render target they cannot read.
    if ((c.angle != 0 || c.flip != 0) && _copies && _ownCopies) return nullptr;
    // SDL's software renderer draws a copy at its destination's size cut to whole pixels.
    const int w = static_cast<int>(c.area.w), h = static_cast<int>(c.area.h);
    const uint32_t tint = static_cast<uint32_t>(c.color.r) << 24 | static_cast<uint32_t>(c.color.g) << 16 |
                          static_cast<uint32_t>(c.color.b) << 8 | c.color.a;
    if (w <= 0 || h <= 0 || w > kMaxRasterSide || h > kMaxRasterSide) return nullptr;
    if (w == c.rect.w && h == c.rect.h && tint == 0xFFFFFFFF) return nullptr;
    if (c.rect.x < 0 || c.rect.y < 0 || c.rect.x + c.rect.w > texture.width() ||
        c.rect.y + c.rect.h > texture.height())
        return nullptr;
    const PreparedCopyKey key{
        texture.serial(), texture.version(), c.rect.x, c.rect.y, c.rect.w, c.rect.h, w, h, tint};
    const Texture* prepared = _preparedCopies->Find(key, _frame);
    if (!prepared) {
        const size_t maxBytes = static_cast<size_t>(kPreparedCopyScreens * static_cast<double>(_outputW) *
                                                    static_cast<double>(_outputH) * 4);
        if (!_preparedCopies->Settled(key, _frame, maxBytes)) return nullptr;
        TexturePtr made = MakePreparedCopy(texture, c.rect, w, h, c.color);
        if (!made) return nullptr;
        prepared = made.get();
        _preparedCopies->Add(key, std::move(made), _frame);
    }
    c.rect = {0, 0, w, h};
    c.color = {255, 255, 255, 255};
    return prepared;
}

TexturePtr RenderDevice::MakePreparedCopy(const Texture& texture, const SDL_Rect& source, int width,
                                          int height, SDL_Color tint) {
    SDL_Texture* t = ScaledStreamingCopy(texture, source, width, height, tint);
    if (!t) t = ScaledTargetCopy(texture, source, width, height, tint);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    TexturePtr prepared(new Texture(t, width, height, _owner));
    prepared->_opaque = texture._opaque && tint.a == 255;
    return prepared;
}

SDL_Texture* RenderDevice::ScaledTargetCopy(const Texture& texture, const SDL_Rect& source, int width,
                                            int height, SDL_Color tint) {
    SDL_Texture* t =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return nullptr;
    // Drawn through SDL's own copy, unblended: the texels a scaled, tinted copy of the source would
    // blend. Nothing of the frame has reached a recorded frame's output yet, and SDL gives the output
    // its clip back when it is the target again.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_Texture* src = texture.sdl();
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(src, &blend);
    SDL_GetTextureColorMod(src, &r, &g, &b);
    SDL_GetTextureAlphaMod(src, &a);
    bool ok = SDL_SetRenderTarget(_renderer, t) == 0;
    if (ok) {
        SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(src, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(src, tint.a);
        ok = SDL_RenderCopy(_renderer, src, &source, nullptr) == 0;
        SDL_SetTextureBlendMode(src, blend);
        SDL_SetTextureColorMod(src, r, g, b);
        SDL_SetTextureAlphaMod(src, a);
    }
    SDL_SetRenderTarget(_renderer, previous);
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

SDL_Texture* RenderDevice::ScaledStreamingCopy(const Texture& texture, const SDL_Rect& source, int width,
                                               int height, SDL_Color tint) {
    // The software renderer scales a copy with SDL_BlitScaled from the texture's surface; doing the same
    // between surfaces laid over both textures' texels gives the same texels and leaves the source's own
    // surface as it was. Drawing the source into a render target instead points its surface's blit
    // mapping at the target, and its next copy to the screen maps it again, an allocation in a frame of
    // play.
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(texture.sdl(), &format, &access, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
        return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!t) return nullptr;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool ok = false;
    if (SDL_LockTexture(texture.sdl(), nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(t, nullptr, &to, &toPitch) == 0) {
            SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(from, texture.width(), texture.height(), 32,
                                                                 fromPitch, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* out =
                SDL_CreateRGBSurfaceWithFormatFrom(to, width, height, 32, toPitch, SDL_PIXELFORMAT_ARGB8888);
            if (in && out) {
                SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
                SDL_SetSurfaceColorMod(in, tint.r, tint.g, tint.b);
                SDL_SetSurfaceAlphaMod(in, tint.a);
                SDL_Rect whole{0, 0, width, height};
                SDL_Rect sourceRect = source;
                ok = SDL_BlitScaled(in, &sourceRect, out, &whole) == 0;
            }
            SDL_FreeSurface(in);
            SDL_FreeSurface(out);
            SDL_UnlockTexture(t);
        }
        SDL_UnlockTexture(texture.sdl());
    }
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

void RenderDevice::DrawSprite(const Sprite& sprite, Rect dest, const DrawParams& params) {
    DrawSprite(sprite, Rect{0, 0, 1, 1}, dest, params);
}

void RenderDevice::DrawSprite(const Sprite& sprite, Rect uv, Rect dest, const DrawParams& params) {
    if (uv.width <= 0 || uv.height <= 0) return;
    if (!sprite.loaded()) {
        DrawPlaceholder(dest, params);
        return;
    }
    TexturePtr tex =
        SpriteTexture(sprite, std::fabs(dest.width) / uv.width, std::fabs(dest.height) / uv.height);
    if (!tex) {
        DrawPlaceholder(dest, params);
        return;
    }
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    Rect source{uv.x * tw, (1 - uv.y - uv.height) * th, uv.width * tw, uv.height * th};
    DrawTexture(*tex, source, dest, params);
}

void RenderDevice::DrawPlaceholder(Rect dest, const DrawParams& params) {
    Vector2 corners[4];
    Corners(dest, params.pivot, params.rotation, corners);
    FillQuad(corners, Color{kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, params.color.a});
}

// ---- shapes --------------------------------------------------------------------------------------------

void RenderDevice::FillRect(Rect rect, Color color) {
    if (color.a <= 0) return;
    Command c;
    c.kind = Command::Kind::Fill;
    c.color = ToSdl(color);
    c.blend = c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    Vector2 topLeft = ToOutput({rect.x, rect.y + rect.height});
    c.area = {topLeft.x, topLeft.y, rect.width, rect.height};
    float x1 = c.area.x + c.area.w, y1 = c.area.y + c.area.h;
    if (!Visible(std::min(c.area.x, x1), std::min(c.area.y, y1), std::max(c.area.x, x1),
                 std::max(c.area.y, y1)))
        return;
    Submit(c);
}

void RenderDevice::FillQuad(const Vector2 corners[4], Color color) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i], color, {}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(nullptr, v, 4, kIndices, 6);
}

void RenderDevice::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    if (vertexCount <= 0 || (texture && !texture->valid())) return;
    Scratch& sc = *_scratch;
    Command c;
    c.kind = Command::Kind::Geometry;
    if (texture) c.texture = texture->sdl(), c.serial = texture->serial(), c.version = texture->version();
    c.first = static_cast<int>(sc.vertices.size());
    c.count = vertexCount;
    for (int i = 0; i < vertexCount; ++i) {
        Vector2 p = ToOutput(vertices[i].position);
        SDL_Vertex v;
        v.position = {p.x, p.y};
        v.color = ToSdl(vertices[i].color);
        v.tex_coord = {vertices[i].uv.x, vertices[i].uv.y};
        sc.vertices.push_back(v);
    }
    if (indices && indexCount > 0) {
        c.firstIndex = static_cast<int>(sc.indices.size());
        c.indexCount = indexCount;
        sc.indices.insert(sc.indices.end(), indices, indices + indexCount);
    }
    Submit(c);
}

// ---- pictures drawn once -------------------------------------------------------------------------------

TexturePtr RenderDevice::CreateTargetTexture(int width, int height, bool opaque) {
    if (width <= 0 || height <= 0) return nullptr;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_Window* window = _wholePixels ? SDL_RenderGetWindow(_renderer) : nullptr;
    if (opaque && window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888)
        format = SDL_PIXELFORMAT_RGB888;
    SDL_Texture* t = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        Log::Warning(std::string("Could not make a texture to draw into: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return TexturePtr(new Texture(t, width, height, _owner));
}

bool RenderDevice::BeginTarget(Texture& target, Color clear) {
    if (_target || !target.valid() || target._owner != _owner) return false;
    if (_frameOpen) FinishFrame(true);
    if (SDL_SetRenderTarget(_renderer, target.sdl()) != 0) {
        Log::Warning(std::string("Could not draw into a texture: ") + SDL_GetError());
        return false;
    }
    _target = &target;
    _targetOpaque = clear.a >= 1;
    _outputView[0] = _viewX, _outputView[1] = _viewY, _outputView[2] = _viewW, _outputView[3] = _viewH;
    _viewX = 0, _viewY = 0, _viewW = target.width(), _viewH = target.height();
    _outputView[4] = _outputW, _outputView[5] = _outputH;
    _outputW = target.width(), _outputH = target.height();
    _recordingFrame = false;
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipSent = false;
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
    ApplyClip();
    return true;
}

void RenderDevice::EndTarget() {
    if (!_target) return;
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipSent = false;
    SDL_SetRenderTarget(_renderer, nullptr);
    ++_target->_version;
    // Composed over an opaque clear, every texel is opaque.
    _target->_opaque = _targetOpaque;
    _target = nullptr;
    _viewX = _outputView[0], _viewY = _outputView[1], _viewW = _outputView[2], _viewH = _outputView[3];
    _outputW = _outputView[4], _outputH = _outputView[5];
    _clips.clear();
    // Art drawn only into such pictures (the world's water and floe, larger than the window) would
    // otherwise sit in the cache beside the picture that shows it; drawn as usual it is made again.
    for (auto it = _caches->rasters.begin(); it != _caches->rasters.end();) {
        if (it->second.onlyIntoTargets) {
            _cachedBytes -= it->second.bytes;
            it = _caches->rasters.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- textures ------------------------------------------------------------------------------------------

TexturePtr RenderDevice::CreateTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = nullptr;
    // On the software renderer SoftwareCopies reads the texels of turned copies, through SDL_LockTexture.
    if (_copies && surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface)) {
        t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w,
                              surface->h);
        if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
    if (!t) t = SDL_CreateTextureFromSurface(_renderer, surface);
    if (!t) {
        Log::Error(std::string("Could not make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++_uploads;
    TexturePtr texture(new Texture(t, surface->w, surface->h, _owner));
    texture->_opaque = IsOpaque(surface);
    return texture;
}

TexturePtr RenderDevice::CreateTexture(SDL_Surface* surface, int width, int height) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) return CreateTexture(surface);
    width = std::max(width, surface->w);
    height = std::max(height, surface->h);
    // Streaming on the software renderer, as above: a label drawn now scaled and now at its size (a
    // popup punching in) has its unscaled copies read by SoftwareCopies, or SDL maps it anew each time.
    const int access = _copies ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!t) return CreateTexture(surface);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    TexturePtr texture(new Texture(t, width, height, _owner));
    if (!UpdateTexture(*texture, surface)) return CreateTexture(surface);
    return texture;
}

bool RenderDevice::UpdateTexture(Texture& texture, SDL_Surface* surface) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface))
        return false;
    return UpdateTexture(texture, surface->pixels, surface->pitch, surface->w, surface->h);
}

bool RenderDevice::UpdateTexture(Texture& texture, const void* pixels, int pitch, int width, int height) {
    if (!pixels || width <= 0 || height <= 0 || !texture.valid() || texture._owner != _owner) return false;
    if (width > texture.width() || height > texture.height()) return false;
    Uint32 format = 0;
    if (SDL_QueryTexture(texture.sdl(), &format, nullptr, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    // Steps recorded before this one show the old texels.
    StopRecording();
    SDL_Rect picture{0, 0, width, height};
    if (SDL_UpdateTexture(texture.sdl(), &picture, pixels, pitch) != 0) return false;
    ++texture._version;
    ++_uploads;
    texture._opaque = false;
    // What an earlier, larger picture left to the right and below is cleared.
    auto& clear = _scratch->clear;
    const size_t wanted = static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height());
    if (clear.size() < wanted) clear.assign(wanted, 0);
    const int clearPitch = texture.width() * 4;
    if (width < texture.width()) {
        SDL_Rect right{width, 0, texture.width() - width, texture.height()};
        SDL_UpdateTexture(texture.sdl(), &right, clear.data(), clearPitch);
    }
    if (height < texture.height()) {
        SDL_Rect below{0, height, width, texture.height() - height};
        SDL_UpdateTexture(texture.sdl(), &below, clear.data(), clearPitch);
    }
    return true;
}

TexturePtr RenderDevice::CachedTexture(const std::string& key, const std::function<SDL_Surface*()>& make) {
    if (auto it = _caches->keyed.find(key); it != _caches->keyed.end()) {
        it->second.lastUsed = _frame;
        return it->second.texture;
    }
    SDL_Surface* surface = make ? make() : nullptr;
    TexturePtr tex = CreateTexture(surface);
    if (surface) SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    Cached c{tex, _frame, BytesOf(*tex)};
    _cachedBytes += c.bytes;
    _caches->keyed.emplace(key, std::move(c));
    return tex;
}

float RenderDevice::RasterScale(const Rect& region, float scale, int* bucket) {
    // The next power of 1.25 at or above the wanted scale: drawing is never blurred by upscaling much.
    *bucket = static_cast<int>(std::ceil(std::log(scale) / std::log(kBucketBase) - 1e-4f));
    float bucketScale = std::pow(kBucketBase, static_cast<float>(*bucket));
    const float longest = std::max(region.width, region.height) * bucketScale;
    if (longest > kMaxRasterSide) {
        bucketScale *= kMaxRasterSide / longest;
        *bucket = 1 << 20;  // one capped raster per sprite
    }
    return bucketScale;
}

std::pair<int, int> RenderDevice::RasterSizeAt(const Rect& region, float rasterScale) {
    return {std::max(1, static_cast<int>(std::ceil(region.width * rasterScale - 1e-3f))),
            std::max(1, static_cast<int>(std::ceil(region.height * rasterScale - 1e-3f)))};
}

std::pair<int, int> RenderDevice::RasterSize(const Rect& region, float scale) {
    int bucket = 0;
    return RasterSizeAt(region, RasterScale(region, scale, &bucket));
}

TexturePtr RenderDevice::SpriteTexture(const Sprite& sprite, float pixelWidth, float pixelHeight) {
    if (!sprite.loaded()) return nullptr;
    Rect region = sprite.region();
    float scale = std::max(pixelWidth / region.width, pixelHeight / region.height);
    if (!(scale > 0) || !std::isfinite(scale)) return nullptr;
    if (_spriteObserver) _spriteObserver(sprite, scale);
    int bucket = 0;
    const float bucketScale = RasterScale(region, scale, &bucket);
    RasterKey key{sprite.id(), bucket};
    if (auto it = _caches->rasters.find(key); it != _caches->rasters.end()) {
        it->second.lastUsed = _frame;
        if (!_target) it->second.onlyIntoTargets = false;
        return it->second.texture;
    }
    if (_rasterFrame != _frame) _rasterFrame = _frame, _rasterSeconds = 0;
    if (_rasterBudget >= 0 && !_target && _rasterSeconds > _rasterBudget) {
        if (TexturePtr held = HeldRaster(sprite.id(), bucket)) {
            if (_standInFrame != _frame) _standInFrame = _frame, _standIns = 0;
            ++_standIns;
            return held;
        }
    }
    const auto [w, h] = RasterSizeAt(region, bucketScale);
    const uint64_t start = SDL_GetPerformanceCounter();
    TexturePtr tex = Rasterise(sprite, w, h);
    _rasterSeconds += static_cast<double>(SDL_GetPerformanceCounter() - start) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    if (!tex) return nullptr;
    Cached c{tex, _frame, BytesOf(*tex), _target != nullptr};
    _cachedBytes += c.bytes;
    _caches->rasters.emplace(key, std::move(c));
    return tex;
}

TexturePtr RenderDevice::HeldRaster(uint64_t sprite, int bucket) {
    // Larger first: a raster drawn smaller keeps its edges, one drawn larger blurs.
    for (int step = 1; step <= kStandInReach; ++step)
        for (int other : {bucket + step, bucket - step})
            if (auto it = _caches->rasters.find(RasterKey{sprite, other}); it != _caches->rasters.end()) {
                it->second.lastUsed = _frame;
                it->second.onlyIntoTargets = false;
                return it->second.texture;
            }
    return nullptr;
}

TexturePtr RenderDevice::Rasterise(const Sprite& sprite, int width, int height) {
    SpriteArt::NoteRaster(sprite, width, height);
    if (const BakedArt* baked = sprite.baked()) {
        ++_rasterisations;
        std::string why;
        SDL_Surface* surface = baked->Render(sprite.bakedName(), sprite.region(), width, height, &why);
        if (!surface) return nullptr;  // the unreadable pictures are logged once, by the baked art
        TexturePtr tex = CreateTexture(surface);
        SDL_FreeSurface(surface);
        return tex;
    }
    const SvgDocument* document = sprite.document();
    if (!document) return nullptr;  // the file went away since loading; logged once
    ++_rasterisations;
    std::string why;
    TexturePtr tex = RasteriseInPlace(*document, sprite.region(), width, height, &why);
    if (!tex && !why.empty()) Log::Error("Sprite '" + sprite.path() + "' could not be drawn: " + why);
    return tex;
}

TexturePtr RenderDevice::RasteriseInPlace(const SvgDocument& document, const Rect& region, int width,
                                          int height, std::string* why) {
    // SDL's software renderer keeps a texture's texels in plain memory that a lock hands out, so the
    // drawing goes straight there; other renderers get them from one picture drawn beside it.
    const int access = _wholePixels ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!t) {
        *why = SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    TexturePtr texture(new Texture(t, width, height, _owner));
    bool opaque = false;
    auto draw = [&](void* pixels, int pitch) {
        auto* texels = static_cast<uint32_t*>(pixels);
        if (!document.RenderInto(region, width, height, texels, pitch, why)) return false;
        opaque = IsOpaque(texels, width, height, pitch);
        return true;
    };
    void* pixels = nullptr;
    int pitch = 0;
    if (_wholePixels && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        const bool drawn = draw(pixels, pitch);
        SDL_UnlockTexture(t);
        if (!drawn) return nullptr;
    } else {
        std::vector<uint32_t> picture(static_cast<size_t>(width) * static_cast<size_t>(height));
        if (!draw(picture.data(), width * 4)) return nullptr;
        if (SDL_UpdateTexture(t, nullptr, picture.data(), width * 4) != 0) {
            *why = SDL_GetError();
            return nullptr;
        }
    }
    ++_uploads;
    texture->_opaque = opaque;
    return texture;
}

TexturePtr RenderDevice::DotTexture() {
    if (!_dot) {
        constexpr int kSize = 32;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < kSize; ++y) {
            uint32_t* row =
                reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < kSize; ++x) {
                float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);  // solid centre, soft rim
                row[x] = (static_cast<uint32_t>(a * 255 + 0.5f) << 24) | 0xFFFFFF;
            }
        }
        _dot = CreateTexture(s);
        SDL_FreeSurface(s);
    }
    return _dot;
}

}  // namespace engine
