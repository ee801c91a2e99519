#include "engine/render/SoftwareCopies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace engine {

namespace {

// SDL keeps a stretch's step in 16.16 fixed point; larger sizes are left to SDL.
constexpr int kMaxStretchSide = 16384;

uint32_t TintOf(SDL_Color c) {
    return static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
           static_cast<uint32_t>(c.g) << 8 | c.b;
}

// SDL's modulation of a texel, as its blitters do it before blending (`(texel * mod) / 255`): the
// picture then blends through SDL's plain alpha blend, several times faster than its modulating one,
// which differs from it only in how the blend rounds (a level or two).
void Modulate(Uint32* texels, int count, SDL_Color c) {
    const Uint32 r = c.r, g = c.g, b = c.b, a = c.a;
    for (int i = 0; i < count; ++i) {
        const Uint32 p = texels[i];
        if (p == 0) continue;
        texels[i] = (((p >> 24) * a) / 255) << 24 | ((((p >> 16) & 0xFF) * r) / 255) << 16 |
                    ((((p >> 8) & 0xFF) * g) / 255) << 8 | ((p & 0xFF) * b) / 255;
    }
}

int RoundUp16(int v) {
    return (v + 15) & ~15;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

bool SoftwareCopies::Key::operator==(const Key& o) const {
    return kind == o.kind && serial == o.serial && version == o.version && SameRect(source, o.source) &&
           width == o.width && height == o.height && angle == o.angle && centerX == o.centerX &&
           centerY == o.centerY && flip == o.flip && SameRect(part, o.part) && tint == o.tint;
}

SoftwareCopies::SoftwareCopies(SDL_Renderer* renderer) : _renderer(renderer) {
    _slots.reserve(64);
}

SoftwareCopies::~SoftwareCopies() {
    for (Slot& s : _slots)
        SDL_DestroyTexture(s.texture);
    if (_shared.texture) SDL_DestroyTexture(_shared.texture);
}

bool SoftwareCopies::Needed(const Copy& copy, int outputW, int outputH) {
    // SDL_RenderCopyExF hands a copy turned by whole turns and not mirrored to its straight copy.
    const bool straight = copy.flip == 0 && static_cast<int>(copy.angle / 360) == copy.angle / 360;
    if (!straight) return true;
    // The software renderer's straight copy cuts its rectangle to whole pixels (towards zero); only a
    // scaled one reaching past the output's edge is scaled whole into a surface of its own first.
    const int x = static_cast<int>(copy.dest.x), y = static_cast<int>(copy.dest.y);
    const int w = static_cast<int>(copy.dest.w), h = static_cast<int>(copy.dest.h);
    if (w == copy.source.w && h == copy.source.h) return copy.alsoScaled;
    return x < 0 || y < 0 || x + w > outputW || y + h > outputH;
}

SoftwareCopies::Turn SoftwareCopies::TurnOf(int width, int height, double angle, SDL_FPoint center) {
    // As SDL 2's rotozoom sizing works it out (SDL_rotate.c), double for double: the box round the
    // turned pixel centres, and the 16.16 sine and cosine of the reversed angle.
    const double rad = angle * (M_PI / 180.0);
    const double s = std::sin(rad), c = std::cos(rad);
    double xs[4], ys[4];
    const double px[4] = {0.5, width - 0.5, 0.5, width - 0.5};
    const double py[4] = {0.5, 0.5, height - 0.5, height - 0.5};
    for (int i = 0; i < 4; ++i) {
        const double dx = px[i] - center.x, dy = py[i] - center.y;
        xs[i] = c * dx - s * dy + center.x;
        ys[i] = s * dx + c * dy + center.y;
    }
    Turn t;
    const int minX = static_cast<int>(std::floor(std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]))));
    const int maxX = static_cast<int>(std::ceil(std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]))));
    const int minY = static_cast<int>(std::floor(std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]))));
    const int maxY = static_cast<int>(std::ceil(std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]))));
    t.box = {minX, minY, maxX - minX, maxY - minY};
    double sangle = -s, cangle = c;
    int quarter = static_cast<int>(angle / 90);
    if (quarter == angle / 90) {
        quarter %= 4;
        if (quarter < 0) quarter += 4;
        if (quarter & 1) {
            t.box.w = height, t.box.h = width;
            cangle = 0, sangle = quarter == 1 ? -1 : 1;
        } else {
            t.box.w = width, t.box.h = height;
            cangle = quarter == 0 ? 1 : -1, sangle = 0;
        }
        t.quarter = quarter;
    }
    t.isin = static_cast<int>(sangle * 65536.0);
    t.icos = static_cast<int>(cangle * 65536.0);
    return t;
}

void SoftwareCopies::StartFrame() {
    ++_frame;
}

void SoftwareCopies::Trim() {
    for (size_t i = _slots.size(); i-- > 0;) {
        if (_slots[i].lastUsed >= _frame - kIdleFrames) continue;
        _keptBytes -= static_cast<size_t>(_slots[i].capacityW) * _slots[i].capacityH * 4;
        SDL_DestroyTexture(_slots[i].texture);
        _slots.erase(_slots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool SoftwareCopies::Draw(const Copy& copy) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (!copy.texture || SDL_QueryTexture(copy.texture, &format, &access, &tw, &th) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(_renderer, &viewport);
    if (viewport.x != 0 || viewport.y != 0) return false;  // the game never moves it; SDL's rules then
    SDL_Rect clip = viewport;
    if (SDL_RenderIsClipEnabled(_renderer)) {
        SDL_Rect set{};
        SDL_RenderGetClipRect(_renderer, &set);
        if (!SDL_IntersectRect(&set, &viewport, &clip)) return true;
    }
    const SDL_Rect bounds{0, 0, tw, th};
    SDL_Rect source{};
    if (!SDL_IntersectRect(&copy.source, &bounds, &source)) return true;  // SDL draws nothing either
    const int x = static_cast<int>(copy.dest.x), y = static_cast<int>(copy.dest.y);
    const int w = static_cast<int>(copy.dest.w), h = static_cast<int>(copy.dest.h);
    if (w <= 0 || h <= 0) return true;
    if (w > kMaxStretchSide || h > kMaxStretchSide || source.w > kMaxStretchSide ||
        source.h > kMaxStretchSide)
        return false;

    Key key;
    key.serial = copy.serial, key.version = copy.version;
    key.source = source;
    key.width = w, key.height = h;
    key.tint = TintOf(copy.color);
    Turn turn;
    SDL_Rect box{x, y, w, h};
    if (copy.flip != 0 || static_cast<int>(copy.angle / 360) != copy.angle / 360) {
        key.kind = Kind::Turned;
        key.angle = copy.angle;
        key.centerX = copy.center.x, key.centerY = copy.center.y;
        key.flip = copy.flip;
        turn = TurnOf(w, h, copy.angle, copy.center);
        box = {x + turn.box.x, y + turn.box.y, turn.box.w, turn.box.h};
    } else if ((w == source.w && h == source.h)
                   ? copy.alsoScaled
                   : (x < 0 || y < 0 || x + w > viewport.w || y + h > viewport.h)) {
        key.kind = Kind::Straight;
    } else {
        return false;  // SDL's own straight copy makes no surface
    }
    SDL_Rect visible{};
    if (!SDL_IntersectRect(&box, &clip, &visible)) return true;
    key.part = {visible.x - box.x, visible.y - box.y, visible.w, visible.h};
    if (visible.w > kMaxSide || visible.h > kMaxSide) return false;

    Slot* slot = Find(key);
    if (slot) {
        ++_reuses;
    } else if (Slot* own = FindOwn(key); own && own->filledAt == _frame - 1 && !(own->key == key)) {
        // Changed last frame and again now (a sway, a spin): sampled into a shared texture that stays
        // in the processor's cache, as SDL's temporary surfaces do, instead of a kept one of its own.
        Slot* shared = Shared(visible.w, visible.h);
        if (!shared || !Fill(*shared, copy, key, turn)) return false;
        ++_fills;
        own->key = key;
        own->filled = false;
        own->filledAt = own->lastUsed = _frame;
        Blit(*shared, key.part, visible.x, visible.y);
        return true;
    } else {
        // Room for the copy as a whole and an eighth more: a copy that sways turns its box a little
        // wider, and one that comes in from the edge grows.
        int capacityW = std::max(visible.w, box.w), capacityH = std::max(visible.h, box.h);
        if (key.kind == Kind::Turned) capacityW = capacityH = std::max(capacityW, capacityH);
        capacityW += capacityW / 8, capacityH += capacityH / 8;
        capacityW = std::max(std::min(RoundUp16(capacityW), kMaxSide), visible.w);
        capacityH = std::max(std::min(RoundUp16(capacityH), kMaxSide), visible.h);
        slot = Acquire(key, capacityW, capacityH);
        if (!slot) return false;
        if (!Fill(*slot, copy, key, turn)) {
            slot->filled = false;
            return false;
        }
        slot->filledAt = _frame;
        ++_fills;
    }
    slot->lastUsed = _frame;
    Blit(*slot, key.part, visible.x, visible.y);
    return true;
}

SoftwareCopies::Slot* SoftwareCopies::Find(const Key& key) {
    for (Slot& s : _slots)
        if (s.filled && s.key == key) return &s;
    return nullptr;
}

SoftwareCopies::Slot* SoftwareCopies::FindOwn(const Key& key) {
    for (Slot& s : _slots)
        if (s.lastUsed == _frame - 1 && s.key.kind == key.kind && s.key.serial == key.serial &&
            SameRect(s.key.source, key.source) && s.key.width == key.width && s.key.height == key.height)
            return &s;
    return nullptr;
}

SoftwareCopies::Slot* SoftwareCopies::Shared(int w, int h) {
    Slot& s = _shared;
    if (s.texture && s.capacityW >= w && s.capacityH >= h) return &s;
    const int cw = std::max(RoundUp16(w + w / 4), s.capacityW),
              ch = std::max(RoundUp16(h + h / 4), s.capacityH);
    SDL_Texture* t =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, cw, ch);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (s.texture) {
        SDL_DestroyTexture(s.texture);
        _keptBytes -= static_cast<size_t>(s.capacityW) * s.capacityH * 4;
    }
    s.texture = t;
    s.capacityW = cw, s.capacityH = ch;
    _keptBytes += static_cast<size_t>(cw) * ch * 4;
    ++_made;
    return &s;
}

SoftwareCopies::Slot* SoftwareCopies::Acquire(const Key& key, int capacityW, int capacityH) {
    // Best, one showing the same copy at another angle or part that no copy drew yet this frame: most
    // likely the one this copy's drawable drew last frame. Then one drawn neither this frame nor the
    // last. A texture drawn last frame may be drawn again later in this one, so a new texture comes
    // before that while there is room.
    enum Tier { kSameCopy, kFree, kNew, kDrawnLastFrame };
    const int w = key.part.w, h = key.part.h;
    Slot* best = nullptr;
    std::tuple<int, int64_t, int64_t> bestRank{};
    for (Slot& s : _slots) {
        if (s.lastUsed == _frame || s.capacityW < w || s.capacityH < h) continue;
        const bool sameCopy = s.key.kind == key.kind && s.key.serial == key.serial &&
                              SameRect(s.key.source, key.source) && s.key.width == key.width &&
                              s.key.height == key.height;
        const bool free = s.lastUsed < _frame - 1;
        const int tier = sameCopy ? kSameCopy : free ? kFree : kDrawnLastFrame;
        const std::tuple<int, int64_t, int64_t> rank{tier, static_cast<int64_t>(s.capacityW) * s.capacityH,
                                                     s.lastUsed};
        if (!best || rank < bestRank) best = &s, bestRank = rank;
    }
    if (best && std::get<0>(bestRank) < kNew) return best;
    const size_t bytes = static_cast<size_t>(capacityW) * capacityH * 4;
    // Over the budget, the textures longest unused go first.
    while (_keptBytes + bytes > kMaxKeptBytes) {
        auto oldest = _slots.end();
        for (auto it = _slots.begin(); it != _slots.end(); ++it)
            if (it->lastUsed < _frame - 1 && &*it != best &&
                (oldest == _slots.end() || it->lastUsed < oldest->lastUsed))
                oldest = it;
        if (oldest == _slots.end()) break;
        _keptBytes -= static_cast<size_t>(oldest->capacityW) * oldest->capacityH * 4;
        SDL_DestroyTexture(oldest->texture);
        const bool beforeBest = best && &*oldest < best;
        _slots.erase(oldest);
        if (beforeBest) --best;
    }
    if (_keptBytes + bytes <= kMaxKeptBytes) {
        SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           capacityW, capacityH);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            const std::ptrdiff_t bestAt = best ? best - _slots.data() : -1;
            Slot s;
            s.texture = t;
            s.capacityW = capacityW, s.capacityH = capacityH;
            _slots.push_back(s);
            if (bestAt >= 0) best = _slots.data() + bestAt;
            _keptBytes += bytes;
            ++_made;
            return &_slots.back();
        }
    }
    return best;
}

void SoftwareCopies::Stretch(int sourceW, int sourceH, int width, int height) {
    // SDL's nearest-texel stretch (SDL_stretch.c): a 16.16 step, starting half a step in.
    auto pick = [](std::vector<int>& out, int from, int to) {
        out.resize(static_cast<size_t>(to));
        const Uint32 step = static_cast<Uint32>((from << 16) / to);
        Uint32 pos = step / 2;
        for (int i = 0; i < to; ++i, pos += step)
            out[static_cast<size_t>(i)] = static_cast<int>(pos >> 16);
    };
    pick(_columns, sourceW, width);
    pick(_rows, sourceH, height);
}

bool SoftwareCopies::Fill(Slot& slot, const Copy& copy, const Key& key, const Turn& turn) {
    void* sourcePixels = nullptr;
    int sourcePitch = 0;
    if (SDL_LockTexture(copy.texture, nullptr, &sourcePixels, &sourcePitch) != 0) return false;
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect& part = key.part;
    const SDL_Rect area{0, 0, part.w, part.h};
    if (SDL_LockTexture(slot.texture, &area, &pixels, &pitch) != 0) {
        SDL_UnlockTexture(copy.texture);
        return false;
    }
    const int w = key.width, h = key.height;
    Stretch(key.source.w, key.source.h, w, h);
    const auto* texels = static_cast<const Uint8*>(sourcePixels) +
                         static_cast<ptrdiff_t>(key.source.y) * sourcePitch + key.source.x * 4;
    _rowStarts.resize(static_cast<size_t>(h));
    for (int i = 0; i < h; ++i)
        _rowStarts[static_cast<size_t>(i)] = reinterpret_cast<const Uint32*>(
            texels + static_cast<ptrdiff_t>(_rows[static_cast<size_t>(i)]) * sourcePitch);
    _flippedColumns.resize(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i)
        _flippedColumns[static_cast<size_t>(i)] = _columns[static_cast<size_t>(w - 1 - i)];
    // The copy's own pixel (sx, sy) of its scaled picture, w x h.
    auto at = [&](int sx, int sy) {
        return reinterpret_cast<const Uint32*>(texels +
                                               static_cast<ptrdiff_t>(_rows[sy]) * sourcePitch)[_columns[sx]];
    };
    for (int r = 0; r < part.h; ++r) {
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<ptrdiff_t>(r) * pitch);
        const int y = part.y + r;
        if (key.kind == Kind::Straight) {
            const auto* row =
                reinterpret_cast<const Uint32*>(texels + static_cast<ptrdiff_t>(_rows[y]) * sourcePitch);
            if (w == key.source.w)
                std::memcpy(out, row + part.x, static_cast<size_t>(part.w) * 4);
            else
                for (int c = 0; c < part.w; ++c)
                    out[c] = row[_columns[part.x + c]];
            continue;
        }
        const bool flipX = key.flip & SDL_FLIP_HORIZONTAL, flipY = key.flip & SDL_FLIP_VERTICAL;
        if (turn.quarter >= 0) {
            // SDL's path for multiples of 90 degrees walks the source with whole-pixel steps.
            int bx = flipX ? -1 : 1, py = flipY ? -1 : 1;  // one texel right, one row down
            int incX = 0, incY = 0, rowX = 0, rowY = 0, signX = 1, signY = 1;
            switch (turn.quarter) {
                case 0:
                    incX = bx, incY = 0;
                    rowX = -w * incX, rowY = py;
                    break;
                case 1:
                    incX = 0, incY = -py;
                    rowX = bx, rowY = -h * incY, signY = -1;
                    break;
                case 2:
                    incX = -bx, incY = 0;
                    rowX = -w * incX, rowY = -py, signX = signY = -1;
                    break;
                default:
                    incX = 0, incY = py;
                    rowX = -bx, rowY = -h * incY, signX = -1;
                    break;
            }
            if (flipX) signX = -signX;
            if (flipY) signY = -signY;
            const int stepX = turn.box.w * incX + rowX, stepY = turn.box.w * incY + rowY;
            int sx = (signX < 0 ? w - 1 : 0) + y * stepX + part.x * incX;
            int sy = (signY < 0 ? h - 1 : 0) + y * stepY + part.x * incY;
            for (int c = 0; c < part.w; ++c, sx += incX, sy += incY)
                out[c] = (static_cast<unsigned>(sx) < static_cast<unsigned>(w) &&
                          static_cast<unsigned>(sy) < static_cast<unsigned>(h))
                             ? at(sx, sy)
                             : 0;
            continue;
        }
        // SDL's nearest-texel turn (transformSurfaceRGBA): 16.16 steps from each row's first pixel centre.
        constexpr int kHalf = 1 << 15;
        const int cx = static_cast<int>(copy.center.x * 65536.0),
                  cy = static_cast<int>(copy.center.y * 65536.0);
        const double fromX = (turn.box.x + 0 + 0.5 - copy.center.x);
        const double fromY = (turn.box.y + y + 0.5 - copy.center.y);
        int sdx = static_cast<int>((turn.icos * fromX - turn.isin * fromY) + cx - kHalf);
        int sdy = static_cast<int>((turn.isin * fromX + turn.icos * fromY) + cy - kHalf);
        sdx += part.x * turn.icos;
        sdy += part.x * turn.isin;
        // The pixels that land inside the picture are one run (both steps are linear): find its ends,
        // then copy it without a test per pixel.
        auto inside = [&](int c) {
            const int64_t ax = sdx + static_cast<int64_t>(c) * turn.icos;
            const int64_t ay = sdy + static_cast<int64_t>(c) * turn.isin;
            return ax >= 0 && ax < (static_cast<int64_t>(w) << 16) && ay >= 0 &&
                   ay < (static_cast<int64_t>(h) << 16);
        };
        int first = 0, end = part.w;
        auto narrow = [&](int64_t start, int step, int64_t limit) {
            // c with 0 <= start + c * step < limit, roughly; the exact ends are found below.
            if (step == 0) {
                if (start < 0 || start >= limit) end = first;
                return;
            }
            double a = static_cast<double>(-start) / step, b = static_cast<double>(limit - start) / step;
            if (step < 0) std::swap(a, b);
            first = std::max(first,
                             static_cast<int>(std::clamp(std::floor(a), 0.0, static_cast<double>(part.w))));
            end = std::min(end, static_cast<int>(std::clamp(std::ceil(b), 0.0, static_cast<double>(part.w))));
        };
        narrow(sdx, turn.icos, static_cast<int64_t>(w) << 16);
        narrow(sdy, turn.isin, static_cast<int64_t>(h) << 16);
        if (end < first) end = first;
        while (first < end && !inside(first))
            ++first;
        while (end > first && !inside(end - 1))
            --end;
        if (first == end) {
            // No run found near the estimate: look at every pixel (never reached in practice).
            while (first < part.w && !inside(first))
                ++first;
            end = first;
        }
        while (first > 0 && inside(first - 1))
            --first;
        while (end < part.w && inside(end))
            ++end;
        std::fill(out, out + first, 0u);
        std::fill(out + end, out + part.w, 0u);
        int ax = sdx + first * turn.icos, ay = sdy + first * turn.isin;
        const int* columns = flipX ? _flippedColumns.data() : _columns.data();
        const Uint32* const* rows = _rowStarts.data();
        for (int c = first; c < end; ++c, ax += turn.icos, ay += turn.isin)
            out[c] = rows[flipY ? h - 1 - (ay >> 16) : (ay >> 16)][columns[ax >> 16]];
    }
    const bool tinted = key.tint != 0xFFFFFFFFu;
    for (int r = 0; tinted && r < part.h; ++r)
        Modulate(reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<ptrdiff_t>(r) * pitch),
                 part.w, copy.color);
    SDL_UnlockTexture(slot.texture);
    SDL_UnlockTexture(copy.texture);
    slot.key = key;
    slot.filled = true;
    return true;
}

void SoftwareCopies::Blit(Slot& slot, const SDL_Rect& part, int x, int y) {
    // The tint is in the texels: a kept texture is never modulated, so SDL never maps it anew either.
    const SDL_Rect from{0, 0, part.w, part.h};
    const SDL_Rect to{x, y, part.w, part.h};
    SDL_RenderCopy(_renderer, slot.texture, &from, &to);
}

}  // namespace engine
