#include "engine/audio/AudioRingBuffer.h"

#include <AL/al.h>

#include <algorithm>
#include <cstring>

// The browser's OpenAL headers leave the calling convention out.
#ifndef AL_APIENTRY
#define AL_APIENTRY
#endif

#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {

// Two ways to write into a playing buffer, looked up at run time (the browser's OpenAL has neither):
// AL_SOFT_buffer_sub_data copies into it; AL_SOFT_map_buffer maps it for good (persistently) and the
// stream writes there itself. OpenAL Soft 1.19 offers only the second, as the experimental
// AL_SOFTX_map_buffer.
using MapBits = unsigned int;  // ALbitfieldSOFT
using BufferSubDataFn = void(AL_APIENTRY*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei);
using BufferStorageFn = void(AL_APIENTRY*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei, MapBits);
using MapBufferFn = void*(AL_APIENTRY*)(ALuint, ALsizei, ALsizei, MapBits);
using UnmapBufferFn = void(AL_APIENTRY*)(ALuint);
constexpr MapBits kMapWrite = 0x2;       // AL_MAP_WRITE_BIT_SOFT
constexpr MapBits kMapPersistent = 0x4;  // AL_MAP_PERSISTENT_BIT_SOFT

struct Writers {
    BufferSubDataFn subData = nullptr;
    BufferStorageFn storage = nullptr;
    MapBufferFn map = nullptr;
    UnmapBufferFn unmap = nullptr;
    bool any() const { return subData || (storage && map && unmap); }
};

Writers FindWriters() {
    Writers w;
#if !defined(__EMSCRIPTEN__)
    if (alIsExtensionPresent("AL_SOFT_buffer_sub_data"))
        w.subData = reinterpret_cast<BufferSubDataFn>(alGetProcAddress("alBufferSubDataSOFT"));
    if (!w.subData &&
        (alIsExtensionPresent("AL_SOFT_map_buffer") || alIsExtensionPresent("AL_SOFTX_map_buffer"))) {
        w.storage = reinterpret_cast<BufferStorageFn>(alGetProcAddress("alBufferStorageSOFT"));
        w.map = reinterpret_cast<MapBufferFn>(alGetProcAddress("alMapBufferSOFT"));
        w.unmap = reinterpret_cast<UnmapBufferFn>(alGetProcAddress("alUnmapBufferSOFT"));
    }
#endif
    return w;
}

// Looked up with the first context; the same library serves every later one.
const Writers& TheWriters() {
    static const Writers writers = FindWriters();
    return writers;
}

bool ContextLive() {
    AudioDevice* device = AudioDevice::Current();
    return device && device->hasContext();
}

ALint SourceState(unsigned source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

bool AudioRingBuffer::Available() {
    return ContextLive() && TheWriters().any();
}

AudioRingBuffer::AudioRingBuffer(int channels, int frequency, int frames, int aheadFrames)
    : _channels(channels),
      _frequency(frequency),
      _frames(std::max(frames, 2)),
      _aheadFrames(std::clamp(aheadFrames, 1, _frames / 2)),
      _leadFrames(std::clamp(frequency / 20, 1, _aheadFrames / 2 + 1)),
      _behindFrames(std::clamp(frequency / 100, 1, _frames / 8 + 1)) {}

void AudioRingBuffer::Delete() {
    if (_buffer && ContextLive()) {
        if (_source) Detach(_source);
        if (_mapped) TheWriters().unmap(_buffer);
        alDeleteBuffers(1, &_buffer);
    }
    _buffer = 0;
    _source = 0;
    _mapped = nullptr;
}

bool AudioRingBuffer::Create() {
    if (_buffer) return true;
    const Writers& w = TheWriters();
    if (!w.any()) return false;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return false;
    const ALenum format = _channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto bytes = static_cast<ALsizei>(static_cast<size_t>(_frames) * _channels * sizeof(int16_t));
    void* mapped = nullptr;
    if (w.subData) {
        // What played is cleared from a quarter second of silence at a time.
        _silence.assign(static_cast<size_t>(std::min(_frames, std::max(_frequency / 4, 1))) * _channels, 0);
        std::vector<int16_t> silence(static_cast<size_t>(_frames) * _channels, 0);
        alBufferData(buffer, format, silence.data(), bytes, _frequency);
    } else {
        // Mapped, it is silenced in place (Reset) rather than from a copy of its whole length.
        w.storage(buffer, format, nullptr, bytes, _frequency, kMapWrite | kMapPersistent);
        if (alGetError() == AL_NO_ERROR) mapped = w.map(buffer, 0, bytes, kMapWrite | kMapPersistent);
    }
    if (alGetError() != AL_NO_ERROR || (!w.subData && !mapped)) {
        alDeleteBuffers(1, &buffer);
        return false;
    }
    _buffer = buffer;
    _mapped = static_cast<int16_t*>(mapped);
    return true;
}

void AudioRingBuffer::Reset(unsigned source) {
    alSourceStop(source);
    ALint bound = 0;
    alGetSourcei(source, AL_BUFFER, &bound);
    // Binding is what allocates; a replay on the same source keeps the buffer where it is.
    if (static_cast<unsigned>(bound) != _buffer) {
        alSourcei(source, AL_BUFFER, 0);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(_buffer));
    }
    alSourcei(source, AL_LOOPING, AL_TRUE);
    _source = source;
    // The old stretches must not sound again: the whole ring is silence before the next play.
    Put(0, nullptr, _frames);
    _read = _write = _cleared = 0;
    _moving = false;
    _wasPaused = false;
    _lastFollow = std::chrono::steady_clock::now();
}

void AudioRingBuffer::Detach(unsigned source) {
    if (!source) return;
    ALint bound = 0;
    alGetSourcei(source, AL_BUFFER, &bound);
    if (_buffer && static_cast<unsigned>(bound) == _buffer) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (source == _source) _source = 0;
    _moving = false;
}

void AudioRingBuffer::Halt(unsigned source) {
    alSourceStop(source);
    _read = std::max(_read, _write);
    _moving = false;
}

int64_t AudioRingBuffer::CursorNow(unsigned source) const {
    const ALint state = SourceState(source);
    if (state != AL_PLAYING && state != AL_PAUSED) return _read;
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    // The least way on that lands at the offset: Follow makes sure it cannot have gone round more.
    const int64_t at = _read % _frames;
    const int64_t step = ((static_cast<int64_t>(offset) - at) % _frames + _frames) % _frames;
    return _read + step;
}

bool AudioRingBuffer::Follow(unsigned source) {
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - _lastFollow).count();
    _lastFollow = now;
    const ALint state = SourceState(source);
    _moving = state == AL_PLAYING;
    if (_moving) {
        AudioDevice* device = AudioDevice::Current();
        ALfloat pitch = 1;
        alGetSourcef(source, AL_PITCH, &pitch);
        // Generously more than it can have played; past the ring's length its offset is ambiguous and it
        // may have played old silence-cleared stretches again.
        const double most = elapsed * _frequency * std::max(pitch, 0.01f) * 1.5 + _leadFrames;
        // A paused output (the window hidden) holds the cursor however long it is between looks.
        const bool paused = device && device->paused();
        const bool held = paused || _wasPaused;
        _wasPaused = paused;
        if (!held && most >= _frames - (_read - _cleared) - _behindFrames) return false;
    } else {
        _wasPaused = true;
    }
    _read = CursorNow(source);
    const int64_t clearTo = _read - _behindFrames;
    if (clearTo > _cleared) {
        Put(_cleared, nullptr, clearTo - _cleared);
        _cleared = clearTo;
    }
    return true;
}

int64_t AudioRingBuffer::NextWriteFrame() const {
    return std::max(_write, _read + (_moving ? _leadFrames : 0));
}

bool AudioRingBuffer::HasRoom(int frames) const {
    const int64_t end = NextWriteFrame() + frames;
    return end - _read <= _aheadFrames + (_moving ? _leadFrames : 0) && end - _cleared <= _frames;
}

int64_t AudioRingBuffer::Write(const int16_t* pcm, int frames) {
    const int64_t at = NextWriteFrame();
    Put(at, pcm, frames);
    _write = at + frames;
    return at;
}

void AudioRingBuffer::Put(int64_t frame, const int16_t* pcm, int64_t frames) {
    const BufferSubDataFn subData = TheWriters().subData;
    if (!_buffer || (!subData && !_mapped) || frames <= 0) return;
    const ALenum format = _channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const int64_t frameBytes = static_cast<int64_t>(_channels) * static_cast<int64_t>(sizeof(int16_t));
    const int64_t silenceFrames = static_cast<int64_t>(_silence.size()) / _channels;
    frames = std::min<int64_t>(frames, _frames);
    while (frames > 0) {
        const int64_t at = frame % _frames;
        int64_t n = std::min<int64_t>(frames, _frames - at);
        if (!pcm && !_mapped) n = std::min(n, silenceFrames);
        if (_mapped && !pcm)
            std::memset(_mapped + at * _channels, 0, static_cast<size_t>(n * frameBytes));
        else if (_mapped)
            std::memcpy(_mapped + at * _channels, pcm, static_cast<size_t>(n * frameBytes));
        else
            subData(_buffer, format, pcm ? pcm : _silence.data(), static_cast<ALsizei>(at * frameBytes),
                    static_cast<ALsizei>(n * frameBytes));
        if (pcm) pcm += n * _channels;
        frame += n;
        frames -= n;
    }
}

}  // namespace engine
