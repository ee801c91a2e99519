#include "engine/audio/AudioStream.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

bool ContextLive() {
    AudioDevice* device = AudioDevice::Current();
    return device && device->hasContext();
}

}  // namespace

AudioStream::AudioStream(AudioClipPtr clip) : _clip(std::move(clip)) {}

AudioStream::~AudioStream() {
    if (_haveBuffers && ContextLive()) alDeleteBuffers(kBufferCount, _buffers.data());
}

bool AudioStream::OpenFile() {
    std::string error;
    if (!_file.Open(_clip->path(), error)) return false;
    // The file changed under the game since it was loaded: the buffers would be read wrongly.
    if (_file.sampleRate() != _clip->frequency() || std::min(_file.channels(), 2) != _clip->channels()) {
        _file.Close();
        return false;
    }
    _fileChannels = _file.channels();
    _bufferFrames = std::max(1, static_cast<int>(std::lround(_clip->frequency() * kBufferSeconds)));
    _fileChunk.resize(static_cast<size_t>(_bufferFrames) * _fileChannels);
    _pcm.resize(static_cast<size_t>(_bufferFrames) * _clip->channels());
    return true;
}

bool AudioStream::Start(unsigned source, double seconds, bool looping) {
    if (!source) return false;
    if (!_file.isOpen() && !OpenFile()) {
        Log::Warning(
            fmt::format("AudioStream: cannot read \"{}\" again; it plays as silence", _clip->path()));
        return false;
    }
    if (!_haveBuffers) {
        alGetError();
        alGenBuffers(kBufferCount, _buffers.data());
        if (alGetError() != AL_NO_ERROR) return false;
        _haveBuffers = true;
    }
    Unqueue(source);
    const int64_t length = _clip->samples();
    if (length <= 0) return false;
    int64_t frame = static_cast<int64_t>(std::floor(std::max(seconds, 0.0) * _clip->frequency()));
    frame = looping ? frame % length : std::min(frame, length);
    if (!_file.Seek(frame)) return false;
    _readFrame = frame;
    _ended = false;
    for (int i = 0; i < kBufferCount; ++i) {
        if (i >= _buffersAtStart) {
            _spare = kBufferCount - i;
            break;
        }
        if (!FillAndQueue(source, _buffers[static_cast<size_t>(i)], looping)) break;
    }
    return _queued > 0;
}

bool AudioStream::FillAndQueue(unsigned source, ALuint buffer, bool looping) {
    if (_ended) return false;
    const int64_t length = _clip->samples();
    int64_t got = 0;
    for (int attempt = 0; attempt < 2 && got <= 0; ++attempt) {
        if (_readFrame >= length) {
            if (!looping) break;
            _file.Seek(0);
            _readFrame = 0;
        }
        const int64_t want = std::min<int64_t>(_bufferFrames, length - _readFrame);
        got = _file.Read(_fileChunk.data(), want);
        // A file shorter than its header said ends here (or starts over when looping).
        if (got <= 0) _readFrame = length;
    }
    if (got <= 0) {
        _ended = true;
        return false;
    }
    const int channels = _clip->channels();
    for (int64_t f = 0; f < got; ++f)
        for (int c = 0; c < channels; ++c)
            _pcm[static_cast<size_t>(f) * channels + c] =
                _fileChunk[static_cast<size_t>(f) * _fileChannels + c];
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, _pcm.data(),
                 static_cast<ALsizei>(got * channels * static_cast<int64_t>(sizeof(int16_t))),
                 _clip->frequency());
    alSourceQueueBuffers(source, 1, &buffer);
    _ring[static_cast<size_t>((_ringHead + _queued) % kBufferCount)] = {_readFrame,
                                                                        static_cast<int32_t>(got)};
    ++_queued;
    _readFrame += got;
    if (!looping && _readFrame >= length) _ended = true;
    return true;
}

void AudioStream::Service(unsigned source, bool looping) {
    if (!source || !_haveBuffers || !_file.isOpen()) return;
    // Looping switched on after the end was queued: carry on from the start.
    if (looping && _ended) _ended = false;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && _queued > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        _ringHead = (_ringHead + 1) % kBufferCount;
        --_queued;
        FillAndQueue(source, buffer, looping);
    }
    if (_spare > 0 && FillAndQueue(source, _buffers[static_cast<size_t>(kBufferCount - _spare)], looping))
        --_spare;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // It ran dry during a long frame: what was just queued plays on.
    if (state == AL_STOPPED && _queued > 0) alSourcePlay(source);
}

double AudioStream::Position(unsigned source) const {
    const double rate = _clip->frequency();
    if (!source || _queued == 0) return std::min<int64_t>(_readFrame, _clip->samples()) / rate;
    ALint state = AL_STOPPED, processed = 0, offset = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    const Queued& last = _ring[static_cast<size_t>((_ringHead + _queued - 1) % kBufferCount)];
    if (state == AL_STOPPED && processed >= _queued)
        return static_cast<double>(last.start + last.frames) / rate;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the oldest buffer still queued, played ones included.
    int64_t left = offset;
    for (int i = 0; i < _queued; ++i) {
        const Queued& q = _ring[static_cast<size_t>((_ringHead + i) % kBufferCount)];
        if (left < q.frames) return static_cast<double>(q.start + left) / rate;
        left -= q.frames;
    }
    return static_cast<double>(last.start + last.frames) / rate;
}

bool AudioStream::Finished(unsigned source) const {
    if (!_ended) return false;
    if (!source || _queued == 0) return true;
    ALint state = AL_STOPPED, processed = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    return state == AL_STOPPED && processed >= _queued;
}

void AudioStream::Unqueue(unsigned source) {
    if (source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    _ringHead = 0;
    _queued = 0;
    _spare = 0;
}

void AudioStream::DeleteBuffers() {
    if (_haveBuffers) alDeleteBuffers(kBufferCount, _buffers.data());
    _haveBuffers = false;
    _ringHead = 0;
    _queued = 0;
    _spare = 0;
}

}  // namespace engine
