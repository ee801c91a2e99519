#pragma once
// Records one frame as the SDL calls that draw it, for bench/bare_replay: the frame's clears, clips,
// fills, copies (sizes, angles, flips, blend modes, tints) and geometry, into FOLDER/frame.txt, with
// every texture it copies from read back into FOLDER/texture-N.argb (raw 32-bit ARGB rows).
//
// The executable that includes this header (exactly one source file of it) defines the SDL drawing
// calls itself; they note the call while recording and hand it on to SDL's own. Calls SDL makes inside
// itself are not seen, only the game's.

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace floe::bench {

class FrameRecorder {
  public:
    static FrameRecorder& Get() {
        static FrameRecorder recorder;
        return recorder;
    }
    // Starts recording into `folder` (which must exist); false if frame.txt cannot be written.
    bool Start(const std::string& folder, SDL_Renderer* renderer) {
        _folder = folder;
        _renderer = renderer;
        _out = std::fopen((folder + "/frame.txt").c_str(), "w");
        if (!_out) return false;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        std::fprintf(_out, "floe-frame 1\noutput %d %d\n", w, h);
        _ids.clear();
        _steps = 0;
        return true;
    }
    // Stops; the number of steps recorded.
    int Stop() {
        if (_out) std::fclose(_out);
        _out = nullptr;
        return _steps;
    }
    bool recording(SDL_Renderer* r) const { return _out && r == _renderer; }

    // What a frame asked SDL to do, counted while `tallying` (the ladder's --frame-log): copies, the
    // pixels they cover inside the clip, blended or not, and geometry batches with their vertices.
    struct Tally {
        int copies = 0, turned = 0, geometry = 0, vertices = 0;
        double blendedPixels = 0, copiedPixels = 0;
        // Blended with a colour or alpha modulation: SDL's software renderer blends those per pixel in C.
        double modulatedPixels = 0;
        // When the frame's drawing reached SDL first (its first clip): what came before is the logic.
        Uint64 firstCall = 0;
    };
    void SetTallying(SDL_Renderer* renderer) { _tallied = renderer; }
    Tally TakeTally() {
        Tally t = _tally;
        _tally = {};
        return t;
    }
    void CountCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_FRect* dst, bool turned) {
        if (r != _tallied || !dst) return;
        ++_tally.copies;
        _tally.turned += turned ? 1 : 0;
        SDL_Rect clip{};
        double w = dst->w, h = dst->h;
        if (!turned && SDL_RenderIsClipEnabled(r)) {
            SDL_RenderGetClipRect(r, &clip);
            w = std::max(
                0.0, std::min<double>(dst->x + dst->w, clip.x + clip.w) - std::max<double>(dst->x, clip.x));
            h = std::max(
                0.0, std::min<double>(dst->y + dst->h, clip.y + clip.h) - std::max<double>(dst->y, clip.y));
        }
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(t, &mode);
        (mode == SDL_BLENDMODE_NONE ? _tally.copiedPixels : _tally.blendedPixels) += w * h;
        Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
        SDL_GetTextureColorMod(t, &cr, &cg, &cb);
        SDL_GetTextureAlphaMod(t, &ca);
        if (mode != SDL_BLENDMODE_NONE && (cr & cg & cb & ca) != 255) _tally.modulatedPixels += w * h;
    }
    void CountClip(SDL_Renderer* r) {
        if (r == _tallied && _tally.firstCall == 0) _tally.firstCall = SDL_GetPerformanceCounter();
    }
    void CountGeometry(SDL_Renderer* r, int count) {
        if (r != _tallied) return;
        ++_tally.geometry;
        _tally.vertices += count;
    }

    template <typename F>
    static F Next(const char* name) {
        return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    }

    void Clear() {
        Uint8 r, g, b, a;
        SDL_GetRenderDrawColor(_renderer, &r, &g, &b, &a);
        std::fprintf(_out, "clear %d %d %d %d\n", r, g, b, a);
        ++_steps;
    }
    void Clip(const SDL_Rect* rect) {
        if (rect)
            std::fprintf(_out, "clip %d %d %d %d\n", rect->x, rect->y, rect->w, rect->h);
        else
            std::fprintf(_out, "clip none\n");
        ++_steps;
    }
    void Fill(float x, float y, float w, float h) {
        Uint8 r, g, b, a;
        SDL_BlendMode mode;
        SDL_GetRenderDrawColor(_renderer, &r, &g, &b, &a);
        SDL_GetRenderDrawBlendMode(_renderer, &mode);
        std::fprintf(_out, "fill %d %d %d %d %d %.3f %.3f %.3f %.3f\n", static_cast<int>(mode), r, g, b, a, x,
                     y, w, h);
        ++_steps;
    }
    void Copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
              const SDL_FPoint* centre, int flip, bool ex) {
        const int id = TextureId(t);
        Uint8 r, g, b, a;
        SDL_BlendMode mode;
        SDL_GetTextureColorMod(t, &r, &g, &b);
        SDL_GetTextureAlphaMod(t, &a);
        SDL_GetTextureBlendMode(t, &mode);
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        const SDL_Rect s = src ? *src : SDL_Rect{0, 0, tw, th};
        const SDL_FRect d = dst ? *dst : SDL_FRect{0, 0, 0, 0};
        std::fprintf(_out, "%s %d %d %d %d %d %d %d %d %d %d %.3f %.3f %.3f %.3f", ex ? "copyex" : "copy", id,
                     static_cast<int>(mode), r, g, b, a, s.x, s.y, s.w, s.h, d.x, d.y, d.w, d.h);
        if (ex)
            std::fprintf(_out, " %.4f %.3f %.3f %d", angle, centre ? centre->x : d.w / 2,
                         centre ? centre->y : d.h / 2, flip);
        std::fprintf(_out, "\n");
        ++_steps;
    }
    void Geometry(SDL_Texture* t, const SDL_Vertex* v, int count, const int* indices, int indexCount) {
        int id = -1;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        if (t) {
            id = TextureId(t);
            SDL_GetTextureColorMod(t, &r, &g, &b);
            SDL_GetTextureAlphaMod(t, &a);
            SDL_GetTextureBlendMode(t, &mode);
        } else {
            SDL_GetRenderDrawBlendMode(_renderer, &mode);
        }
        std::fprintf(_out, "geometry %d %d %d %d %d %d %d %d", id, static_cast<int>(mode), r, g, b, a, count,
                     indices ? indexCount : 0);
        for (int i = 0; i < count; ++i)
            std::fprintf(_out, " %.3f %.3f %d %d %d %d %.5f %.5f", v[i].position.x, v[i].position.y,
                         v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a, v[i].tex_coord.x,
                         v[i].tex_coord.y);
        for (int i = 0; indices && i < indexCount; ++i)
            std::fprintf(_out, " %d", indices[i]);
        std::fprintf(_out, "\n");
        ++_steps;
    }

  private:
    // The texture's number in the file, reading its texels back the first time it is met.
    int TextureId(SDL_Texture* t) {
        if (auto it = _ids.find(t); it != _ids.end()) return it->second;
        const int id = static_cast<int>(_ids.size());
        _ids[t] = id;
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        std::vector<Uint32> texels(static_cast<size_t>(w) * h);
        // Copied unblended into a target of its size and read from there, the renderer's state restored.
        SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
        SDL_Rect clip;
        const bool clipped = SDL_RenderIsClipEnabled(_renderer);
        SDL_RenderGetClipRect(_renderer, &clip);
        Uint8 r, g, b, a;
        SDL_BlendMode mode;
        SDL_GetTextureColorMod(t, &r, &g, &b);
        SDL_GetTextureAlphaMod(t, &a);
        SDL_GetTextureBlendMode(t, &mode);
        SDL_Texture* target =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (target && SDL_SetRenderTarget(_renderer, target) == 0) {
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(_renderer, t, nullptr, nullptr);
            SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, texels.data(), w * 4);
            SDL_SetTextureColorMod(t, r, g, b);
            SDL_SetTextureAlphaMod(t, a);
            SDL_SetTextureBlendMode(t, mode);
        }
        SDL_SetRenderTarget(_renderer, previous);
        Next<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderSetClipRect")(_renderer,
                                                                               clipped ? &clip : nullptr);
        if (target) SDL_DestroyTexture(target);
        const std::string file = "texture-" + std::to_string(id) + ".argb";
        if (FILE* f = std::fopen((_folder + "/" + file).c_str(), "wb")) {
            std::fwrite(texels.data(), 4, texels.size(), f);
            std::fclose(f);
        }
        std::fprintf(_out, "texture %d %d %d %s\n", id, w, h, file.c_str());
        return id;
    }

    std::string _folder;
    SDL_Renderer* _renderer = nullptr;
    FILE* _out = nullptr;
    std::unordered_map<SDL_Texture*, int> _ids;
    int _steps = 0;
    SDL_Renderer* _tallied = nullptr;
    Tally _tally;
};

}  // namespace floe::bench

// The game's drawing calls, noted while recording and handed on to SDL.
extern "C" {
int SDL_RenderClear(SDL_Renderer* r) {
    auto& rec = floe::bench::FrameRecorder::Get();
    if (rec.recording(r)) rec.Clear();
    static auto next = rec.Next<int (*)(SDL_Renderer*)>("SDL_RenderClear");
    return next(r);
}
int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    auto& rec = floe::bench::FrameRecorder::Get();
    if (rec.recording(r)) rec.Clip(rect);
    rec.CountClip(r);
    static auto next = rec.Next<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderSetClipRect");
    return next(r, rect);
}
int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    auto& rec = floe::bench::FrameRecorder::Get();
    if (rec.recording(r) && rect)
        rec.Fill(static_cast<float>(rect->x), static_cast<float>(rect->y), static_cast<float>(rect->w),
                 static_cast<float>(rect->h));
    static auto next = rec.Next<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderFillRect");
    return next(r, rect);
}
int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    auto& rec = floe::bench::FrameRecorder::Get();
    if (rec.recording(r) && rect) rec.Fill(rect->x, rect->y, rect->w, rect->h);
    static auto next = rec.Next<int (*)(SDL_Renderer*, const SDL_FRect*)>("SDL_RenderFillRectF");
    return next(r, rect);
}
int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    auto& rec = floe::bench::FrameRecorder::Get();
    if (rec.recording(r)) rec.Copy(t, src, dst, 0, nullptr, 0, false);
    rec.CountCopy(r, t, dst, false);
    static auto next =
        rec.Next<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*)>("SDL_RenderCopyF");
    return next(r, t, src, dst);
}
// The game's own turned copies (SoftwareCopies) reach SDL as plain copies of kept pictures.
int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    auto& rec = floe::bench::FrameRecorder::Get();
    if (dst) {
        const SDL_FRect d{static_cast<float>(dst->x), static_cast<float>(dst->y), static_cast<float>(dst->w),
                          static_cast<float>(dst->h)};
        rec.CountCopy(r, t, &d, false);
    }
    static auto next =
        rec.Next<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>("SDL_RenderCopy");
    return next(r, t, src, dst);
}
int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                      const double angle, const SDL_FPoint* centre, const SDL_RendererFlip flip) {
    auto& rec = floe::bench::FrameRecorder::Get();
    if (rec.recording(r)) rec.Copy(t, src, dst, angle, centre, static_cast<int>(flip), true);
    rec.CountCopy(r, t, dst, true);
    static auto next = rec.Next<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*,
                                        double, const SDL_FPoint*, SDL_RendererFlip)>("SDL_RenderCopyExF");
    return next(r, t, src, dst, angle, centre, flip);
}
int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int count, const int* indices,
                       int indexCount) {
    auto& rec = floe::bench::FrameRecorder::Get();
    if (rec.recording(r)) rec.Geometry(t, v, count, indices, indexCount);
    rec.CountGeometry(r, count);
    static auto next =
        rec.Next<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>(
            "SDL_RenderGeometry");
    return next(r, t, v, count, indices, indexCount);
}
}
