/*
 * Prepare runs before the frame and decides whether the leading static drawables can be replaced
 * by one picture, then reuses, fetches or composes it. A key hashed from the scale, area,
 * background and drawables tells whether a picture still fits. With room set by SetKeptBytes, a
 * replaced picture moves to _kept and can come back by its key. Draw relies on the picture and
 * source corner left by a Prepare that returned more than 0.
 */
#include "engine/render/StaticWorldCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldView.h"

namespace engine {

namespace {

// The multiplication makes order count, so the same drawables sorted differently give another key.
uint64_t Mix(uint64_t hash, uint64_t value) {
    return (hash ^ value) * 1099511628211ull;
}

uint64_t Bits(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

void StaticWorldCache::SetEnabled(bool enabled) {
    _enabled = enabled;
}

void StaticWorldCache::SetKeptBytes(size_t bytes) {
    _keptBytes = bytes;
    TrimKept();
}

// Leaves trimming to the caller, since TrimKept compares sizes with _picture, which has to be
// settled first.
void StaticWorldCache::Keep(TexturePtr picture, uint64_t key) {
    if (_keptBytes == 0 || !picture || !picture->valid()) return;
    _kept.insert(_kept.begin(), Kept{std::move(picture), key});
}

void StaticWorldCache::TrimKept() {
    // The newest that fit the room stay. One of the current size is of an older look: never asked for.
    const bool current = _picture && _picture->valid();
    size_t room = _keptBytes;
    // Goes from newest to oldest and skips what does not fit: with room for 20 MB, pictures of 12,
    // 10 and 6 MB leave the 12 and the 6.
    std::erase_if(_kept, [&](const Kept& k) {
        const Texture& t = *k.picture;
        const size_t bytes = static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4;
        if (!t.valid() || bytes > room ||
            (current && t.width() == _picture->width() && t.height() == _picture->height()))
            return true;
        room -= bytes;
        return false;
    });
}

size_t StaticWorldCache::Prepare(RenderDevice& device, const Camera& camera, const WorldView& view,
                                 const std::vector<WorldDrawable*>& sorted) {
    const Rect area = camera.staticArea();
    const Color background = camera.backgroundColor();
    // The picture is copied without blending, so a see-through background rules it out.
    if (!_enabled || area.width <= 0 || area.height <= 0 || background.a < 1) return 0;
    size_t count = 0;
    // Stops at the first moving drawable, because static ones sorted after it must be drawn over
    // it: static, static, moving, static counts 2.
    while (count < sorted.size() && sorted[count]->isStatic())
        ++count;
    if (count == 0) return 0;

    const float ppu = view.pixelsPerUnit;
    // Rounded up so the picture covers the whole area: 20.5 units at 33 pixels per unit need 677
    // texels.
    const int width = static_cast<int>(std::ceil(area.width * ppu));
    const int height = static_cast<int>(std::ceil(area.height * ppu));
    if (width <= 0 || height <= 0 || static_cast<size_t>(width) * static_cast<size_t>(height) * 4 > kMaxBytes)
        return 0;
    // The picture's texel (0, 0) is its bottom-left corner, centred on the area.
    const Vector2 centre = area.center();
    // Offset of the view's corner from the picture's. With a picture 2000 wide, a view 800 wide
    // and its centre 1 unit to the right at 100 pixels per unit, x is 100 + 600 = 700.
    const float x = (view.center.x - centre.x) * ppu + (width - view.width) * 0.5f;
    const float y = (view.center.y - centre.y) * ppu + (height - view.height) * 0.5f;
    const int sx = static_cast<int>(std::lround(x)), sy = static_cast<int>(std::lround(y));
    const int vw = static_cast<int>(view.width), vh = static_cast<int>(view.height);
    if (sx < 0 || sy < 0 || sx + vw > width || sy + vh > height) return 0;

    uint64_t key = 14695981039346656037ull;
    key = Mix(key, Bits(ppu));
    key = Mix(key, static_cast<uint64_t>(width) << 32 | static_cast<uint32_t>(height));
    key = Mix(key, Bits(area.x) << 32 | Bits(area.y));
    key = Mix(key, Bits(background.r) << 32 | Bits(background.g));
    key = Mix(key, Bits(background.b));
    for (size_t i = 0; i < count; ++i) {
        // The address is mixed in too, so another drawable with the same look still changes the
        // key.
        key = Mix(key, reinterpret_cast<uintptr_t>(sorted[i]));
        key = Mix(key, sorted[i]->staticLook());
    }
    if (key != _key || !_picture || !_picture->valid()) {
        // A picture of this very view kept from before is the one composing it would make.
        auto kept = std::find_if(_kept.begin(), _kept.end(), [&](const Kept& k) { return k.key == key; });
        if (kept != _kept.end() && kept->picture->valid()) {
            TexturePtr found = std::move(kept->picture);
            _kept.erase(kept);
            Keep(std::move(_picture), _key);
            _picture = std::move(found);
            _key = key;
            TrimKept();
        } else if (_keptBytes > 0 && _picture && _picture->valid()) {
            // Set aside before composing, so the new picture gets its own texture instead of
            // painting over this one.
            Keep(std::move(_picture), _key);
            _picture.reset();
        }
    }
    if (!_picture || !_picture->valid() || key != _key) {
        const bool opaque = background.a >= 1;
        // A texture of the right size and opacity is painted over, for instance after a colour
        // change with no pictures kept.
        if (!_picture || !_picture->valid() || _picture->width() != width || _picture->height() != height ||
            opaque != _pictureOpaque) {
            _picture = device.CreateTargetTexture(width, height, opaque);
            _pictureOpaque = opaque;
        }
        // On failure the sprites are drawn as usual this frame, and the empty _picture makes the
        // next Prepare try again.
        if (!_picture || !device.BeginTarget(*_picture, background)) {
            _picture.reset();
            return 0;
        }
        WorldView whole;
        whole.center = centre;
        whole.pixelsPerUnit = ppu;
        whole.width = static_cast<float>(width);
        whole.height = static_cast<float>(height);
        for (size_t i = 0; i < count; ++i)
            sorted[i]->DrawWorld(device, whole);
        device.EndTarget();
        // Stored after composing, so the key describes what the picture really holds.
        _key = key;
        ++_compositions;
        TrimKept();
    }
    _sourceX = sx, _sourceY = sy;
    return count;
}

void StaticWorldCache::Draw(RenderDevice& device, const WorldView& view) const {
    if (!_picture) return;
    // _sourceY counts up from the bottom while texture rows count down from the top: height 1000,
    // view 600 and _sourceY 150 give a top row of 250.
    const Rect source{static_cast<float>(_sourceX),
                      static_cast<float>(_picture->height() - _sourceY) - view.height, view.width,
                      view.height};
    device.DrawTexture(*_picture, source, Rect{0, 0, view.width, view.height}, DrawParams{});
}

}  // namespace engine
