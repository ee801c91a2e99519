#include "engine/render/PreparedCopies.h"

namespace engine {

size_t PreparedCopies::KeyHash::operator()(const PreparedCopyKey& k) const {
    // Every bit of every field reaches the low bits, which pick a candidate's slot.
    uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
    };
    mix(k.serial);
    mix(k.version);
    mix(static_cast<uint64_t>(static_cast<uint32_t>(k.x)) << 32 | static_cast<uint32_t>(k.y));
    mix(static_cast<uint64_t>(static_cast<uint32_t>(k.sourceWidth)) << 32 |
        static_cast<uint32_t>(k.sourceHeight));
    mix(static_cast<uint64_t>(static_cast<uint32_t>(k.width)) << 32 | static_cast<uint32_t>(k.height));
    mix(k.tint);
    return static_cast<size_t>(h);
}

const Texture* PreparedCopies::Find(const PreparedCopyKey& key, int64_t frame) {
    auto it = _made.find(key);
    if (it == _made.end()) return nullptr;
    if (!it->second.texture->valid()) return nullptr;
    it->second.lastUsed = frame;
    return it->second.texture.get();
}

bool PreparedCopies::Settled(const PreparedCopyKey& key, int64_t frame, size_t maxBytes) {
    Candidate& c = _candidates[KeyHash()(key) % kCandidateSlots];
    if (!(c.key == key)) {
        c.key = key;
        c.lastFrame = frame;
        c.streak = 1;
    } else if (c.lastFrame != frame) {
        c.streak = c.lastFrame == frame - 1 ? c.streak + 1 : 1;
        c.lastFrame = frame;
    }
    if (c.streak < kSettleFrames) return false;
    if (_madeFrame != frame) _madeFrame = frame, _madeThisFrame = 0;
    if (_madeThisFrame >= kMadePerFrame) return false;
    const size_t bytes = static_cast<size_t>(key.width) * static_cast<size_t>(key.height) * 4;
    return _bytes + bytes <= maxBytes || MakeRoom(bytes, maxBytes, frame);
}

bool PreparedCopies::MakeRoom(size_t bytes, size_t maxBytes, int64_t frame) {
    if (bytes > maxBytes) return false;
    while (_bytes + bytes > maxBytes) {
        auto oldest = _made.end();
        for (auto it = _made.begin(); it != _made.end(); ++it)
            if (it->second.lastUsed < frame &&
                (oldest == _made.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == _made.end()) return false;  // everything kept is on screen in this frame
        _bytes -= oldest->second.bytes;
        _made.erase(oldest);
    }
    return true;
}

void PreparedCopies::Add(const PreparedCopyKey& key, TexturePtr texture, int64_t frame) {
    if (!texture) return;
    if (_madeFrame != frame) _madeFrame = frame, _madeThisFrame = 0;
    ++_madeThisFrame;
    ++_madeTotal;
    const size_t bytes = static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()) * 4;
    auto [it, added] = _made.try_emplace(key);
    if (!added) _bytes -= it->second.bytes;
    it->second = Made{std::move(texture), frame, bytes};
    _bytes += bytes;
    _candidates[KeyHash()(key) % kCandidateSlots] = Candidate{};
}

void PreparedCopies::Forget(int64_t frame) {
    // A sweep now and then: the table is small and a stale texture costs only memory meanwhile.
    if (frame - _forgotAt < kForgetFrames / 4) return;
    _forgotAt = frame;
    for (auto it = _made.begin(); it != _made.end();) {
        if (frame - it->second.lastUsed > kForgetFrames || !it->second.texture->valid()) {
            _bytes -= it->second.bytes;
            it = _made.erase(it);
        } else {
            ++it;
        }
    }
}

void PreparedCopies::Clear() {
    _made.clear();
    _candidates.fill(Candidate{});
    _bytes = 0;
}

}  // namespace engine
