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

bool g_forceQueuedBuffers = false;

}  // namespace

void AudioStream::ForceQueuedBuffers(bool force) {
    g_forceQueuedBuffers = force;
}

AudioStream::AudioStream(AudioClipPtr clip)
    : _clip(std::move(clip)),
      _bufferFrames(std::max(1, static_cast<int>(std::lround(_clip->frequency() * kBufferSeconds)))) {
    // Made here, on the main thread: the decoder allocates nothing while the game plays.
    for (Chunk& c : _chunks)
        c.pcm.resize(static_cast<size_t>(_bufferFrames) * _clip->channels());
}

AudioStream::~AudioStream() {
    {
        std::lock_guard ring(_ringMutex);
        _quit = true;
    }
    _wake.notify_all();
    if (_decoder.joinable()) _decoder.join();
    if (_haveBuffers && !_ringBuffer && ContextLive()) alDeleteBuffers(kBufferCount, _buffers.data());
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
    // Only a file of more channels than are played needs room to pick its front pair from.
    if (_fileChannels != _clip->channels())
        _fileChunk.resize(static_cast<size_t>(_bufferFrames) * _fileChannels);
    return true;
}

bool AudioStream::Start(unsigned source, double seconds, bool looping) {
    if (!source) return false;
    if (!_haveBuffers) {
        if (!g_forceQueuedBuffers && AudioRingBuffer::Available()) {
            if (!_ringBuffer)
                _ringBuffer = std::make_unique<AudioRingBuffer>(
                    _clip->channels(), _clip->frequency(),
                    static_cast<int>(std::lround(_clip->frequency() * kRingSeconds)),
                    kBufferCount * _bufferFrames);
            if (!_ringBuffer->Create()) return false;
        } else {
            _ringBuffer.reset();
            alGetError();
            alGenBuffers(kBufferCount, _buffers.data());
            if (alGetError() != AL_NO_ERROR) return false;
        }
        _haveBuffers = true;
    }
    if (_ringBuffer) {
        _ringBuffer->Reset(source);
        _segmentHead = _segmentCount = 0;
    } else {
        Unqueue(source);
    }
    const int64_t length = _clip->samples();
    if (length <= 0) return false;
    int64_t frame = static_cast<int64_t>(std::floor(std::max(seconds, 0.0) * _clip->frequency()));
    frame = looping ? frame % length : std::min(frame, length);
    _looping = looping;
    _nextQueuedFrame = frame;
    _endQueued = false;
    _toldOpenFailed = false;
    PostSeek(frame, looping);
    bool opened = false;
    {
        std::lock_guard ring(_ringMutex);
        opened = _opened;
    }
    // Once the file is open a stretch costs a millisecond or two: decode the first ones here, so that a
    // replay or a restored output sounds at once. Opening is left to the decoder.
    if (opened || !kThreaded) {
        std::lock_guard file(_fileMutex);
        for (int i = 0; i < kStartChunks; ++i)
            if (!DecodeLocked()) break;
    }
    QueueReady(source);
    StartDecoder();
    return true;
}

void AudioStream::PostSeek(int64_t frame, bool looping) {
    {
        std::lock_guard ring(_ringMutex);
        ++_generation;
        _chunkHead = 0;
        _chunkCount = 0;
        _seekPending = true;
        _seekFrame = frame;
        _seekLooping = looping;
        _decodeEnded = false;
        _openFailed = false;
    }
    _wake.notify_one();
}

bool AudioStream::DecodeStep() {
    std::lock_guard file(_fileMutex);
    return DecodeLocked();
}

bool AudioStream::DecodeLocked() {
    size_t slot = 0;
    bool looping = false;
    bool seek = false;
    int64_t seekFrame = 0;
    uint64_t generation = 0;
    {
        std::lock_guard ring(_ringMutex);
        if (_quit) return false;
        if (_seekPending) {
            _seekPending = false;
            seek = true;
            seekFrame = _seekFrame;
            _decodeLooping = _seekLooping;
        }
        if (_decodeEnded || _chunkCount == kChunkCount) return seek;
        slot = static_cast<size_t>((_chunkHead + _chunkCount) % kChunkCount);
        looping = _decodeLooping;
        generation = _generation;
    }
    const int64_t length = _clip->samples();
    if (!_file.isOpen()) {
        const bool opened = OpenFile();
        std::lock_guard ring(_ringMutex);
        _opened = opened;
        if (!opened) {
            if (generation == _generation) _openFailed = _decodeEnded = true;
            return false;
        }
    }
    if (seek) {
        _readFrame = seekFrame;
        if (seekFrame < length && !_file.Seek(seekFrame)) _readFrame = length;
    }
    // The slot after the ring's stretches is ours until it is counted in.
    Chunk& chunk = _chunks[slot];
    int64_t got = 0;
    bool cut = false;
    for (int attempt = 0; attempt < 2 && got <= 0; ++attempt) {
        if (_readFrame >= length) {
            if (!looping) break;
            _file.Seek(0);
            _readFrame = 0;
        }
        const int64_t want = std::min<int64_t>(_bufferFrames, length - _readFrame);
        got = _file.Read(_fileChunk.empty() ? chunk.pcm.data() : _fileChunk.data(), want);
        // A file shorter than its header said ends here (or starts over when looping).
        if (got <= 0) {
            _readFrame = length;
            cut = true;
        }
    }
    if (got > 0) {
        const int channels = _clip->channels();
        for (int64_t f = 0; f < got && !_fileChunk.empty(); ++f)
            for (int c = 0; c < channels; ++c)
                chunk.pcm[static_cast<size_t>(f) * channels + c] =
                    _fileChunk[static_cast<size_t>(f) * _fileChannels + c];
        chunk.start = _readFrame;
        chunk.frames = static_cast<int32_t>(got);
        _readFrame += got;
        chunk.last = !looping && _readFrame >= length;
    }
    std::lock_guard ring(_ringMutex);
    // Started or sought again meanwhile: this stretch is not wanted, the pending seek comes next.
    if (generation != _generation) return true;
    _damaged = _damaged || cut;
    if (got <= 0) {
        _decodeEnded = true;
        return false;
    }
    ++_chunkCount;
    if (chunk.last) _decodeEnded = true;
    return true;
}

int AudioStream::QueueReady(unsigned source) {
    int queued = 0;
    const int channels = _clip->channels();
    while ((_ringBuffer || _freeCount > 0) && !_endQueued) {
        const Chunk* chunk = nullptr;
        {
            std::lock_guard ring(_ringMutex);
            if (_chunkCount == 0) break;
            chunk = &_chunks[static_cast<size_t>(_chunkHead)];
        }
        // A stretch in the ring is not touched by the decoder until it is let go below.
        if (_ringBuffer) {
            if (!_ringBuffer->HasRoom(chunk->frames) || _segmentCount == kSegmentCount) break;
            AddSegment(_ringBuffer->Write(chunk->pcm.data(), chunk->frames), chunk->start, chunk->frames);
        } else {
            ALuint buffer = _free[static_cast<size_t>(--_freeCount)];
            alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, chunk->pcm.data(),
                         static_cast<ALsizei>(chunk->frames * channels * static_cast<int>(sizeof(int16_t))),
                         _clip->frequency());
            alSourceQueueBuffers(source, 1, &buffer);
            _ring[static_cast<size_t>((_ringHead + _queued) % kBufferCount)] = {chunk->start, chunk->frames};
            ++_queued;
        }
        _nextQueuedFrame = chunk->start + chunk->frames;
        _endQueued = chunk->last;
        {
            std::lock_guard ring(_ringMutex);
            _chunkHead = (_chunkHead + 1) % kChunkCount;
            --_chunkCount;
        }
        ++queued;
    }
    if (queued > 0) _wake.notify_one();
    return queued;
}

void AudioStream::AddSegment(int64_t at, int64_t start, int32_t frames) {
    if (_segmentCount > 0) {
        Segment& last = _segments[static_cast<size_t>((_segmentHead + _segmentCount - 1) % kSegmentCount)];
        // Straight on in the buffer and in the clip: one stretch.
        if (last.at + last.frames == at && last.start + last.frames == start) {
            last.frames += frames;
            return;
        }
    }
    _segments[static_cast<size_t>((_segmentHead + _segmentCount) % kSegmentCount)] = {at, start, frames};
    ++_segmentCount;
}

bool AudioStream::NothingMoreToCome() const {
    if (_endQueued) return true;
    // The file gave out before its end, or cannot be read.
    std::lock_guard ring(_ringMutex);
    return !_seekPending && _decodeEnded && _chunkCount == 0;
}

void AudioStream::StartDecoder() {
    if constexpr (kThreaded) {
        if (!_decoder.joinable()) _decoder = std::thread([this] { DecoderLoop(); });
    }
    _wake.notify_one();
}

void AudioStream::DecoderLoop() {
    for (;;) {
        {
            std::unique_lock ring(_ringMutex);
            _wake.wait(ring, [this] {
                return _quit || _seekPending || (!_decodeEnded && _chunkCount < kChunkCount);
            });
            if (_quit) return;
        }
        DecodeStep();
    }
}

void AudioStream::Service(unsigned source, bool looping) {
    if (!source || !_haveBuffers) return;
    if (looping != _looping) {
        // What waits decoded was read for the old setting: decode again from after what is queued.
        // Looping switched on after the end was queued carries on from the start.
        const int64_t length = _clip->samples();
        int64_t next = std::min(_nextQueuedFrame, length);
        if (next >= length && looping) next = 0;
        _looping = looping;
        if (looping) _endQueued = false;
        PostSeek(next, looping);
    }
    if (_ringBuffer) {
        ServiceRing(source);
        return;
    }
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && _queued > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        _free[static_cast<size_t>(_freeCount++)] = buffer;
        _ringHead = (_ringHead + 1) % kBufferCount;
        --_queued;
    }
    if constexpr (!kThreaded) DecodeStep();
    QueueReady(source);
    TellTroubles();
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // It ran dry during a long frame, or was started before its first stretch was decoded: what was
    // just queued plays on.
    if ((state == AL_STOPPED || state == AL_INITIAL) && _queued > 0) alSourcePlay(source);
}

void AudioStream::ServiceRing(unsigned source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) {
        // Stopped before its end (not by Service): it plays on from where it stopped.
        if (!Finished(source))
            Restart(source, static_cast<int64_t>(std::llround(Position(source) * _clip->frequency())));
        return;
    }
    if (!_ringBuffer->Follow(source)) {
        // Where it is cannot be told; going on after what was written skips rather than repeats.
        if (NothingMoreToCome())
            _ringBuffer->Halt(source);
        else
            Restart(source, _nextQueuedFrame);
        return;
    }
    const int64_t cursor = _ringBuffer->cursor();
    while (_segmentCount > 1) {
        const Segment& s = _segments[static_cast<size_t>(_segmentHead)];
        if (s.at + s.frames > cursor) break;
        _segmentHead = (_segmentHead + 1) % kSegmentCount;
        --_segmentCount;
    }
    if constexpr (!kThreaded) DecodeStep();
    QueueReady(source);
    TellTroubles();
    // The buffer loops: the stream's end is where the last stretch written has been heard.
    if (NothingMoreToCome() && cursor >= _ringBuffer->written()) _ringBuffer->Halt(source);
}

void AudioStream::Restart(unsigned source, int64_t frame) {
    const int64_t length = _clip->samples();
    if (length <= 0) return;
    if (_looping) frame %= length;
    if (!Start(source, static_cast<double>(std::min(frame, length)) / _clip->frequency(), _looping)) return;
    alSourcePlay(source);
    if (AudioDevice* device = AudioDevice::Current()) device->OnSourceStarted(source);
}

void AudioStream::TellTroubles() {
    if (_toldDamaged && _toldOpenFailed) return;
    bool damaged = false, openFailed = false;
    {
        std::lock_guard ring(_ringMutex);
        damaged = _damaged;
        openFailed = _openFailed;
    }
    if (damaged && !_toldDamaged) {
        _toldDamaged = true;
        Log::Warning(
            fmt::format("AudioStream: \"{}\" ends before its length; it is cut short there", _clip->path()));
    }
    if (openFailed && !_toldOpenFailed) {
        _toldOpenFailed = true;
        Log::Warning(
            fmt::format("AudioStream: cannot read \"{}\" again; it plays as silence", _clip->path()));
    }
}

int AudioStream::chunksReady() const {
    std::lock_guard ring(_ringMutex);
    return _chunkCount;
}

double AudioStream::Position(unsigned source) const {
    const double rate = _clip->frequency();
    if (_ringBuffer && source && _segmentCount > 0) {
        const int64_t cursor = _ringBuffer->CursorNow(source);
        for (int i = 0; i < _segmentCount; ++i) {
            const Segment& s = _segments[static_cast<size_t>((_segmentHead + i) % kSegmentCount)];
            // Before a stretch is silence the decoder left: the clip goes on from that stretch.
            if (cursor < s.at + s.frames)
                return static_cast<double>(s.start + std::max<int64_t>(cursor - s.at, 0)) / rate;
        }
        const Segment& last =
            _segments[static_cast<size_t>((_segmentHead + _segmentCount - 1) % kSegmentCount)];
        return static_cast<double>(last.start + last.frames) / rate;
    }
    if (_ringBuffer) return std::min<int64_t>(_nextQueuedFrame, _clip->samples()) / rate;
    if (!source || _queued == 0) return std::min<int64_t>(_nextQueuedFrame, _clip->samples()) / rate;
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
    if (!NothingMoreToCome()) return false;
    if (_ringBuffer) return !source || _ringBuffer->CursorNow(source) >= _ringBuffer->written();
    if (!source || _queued == 0) return true;
    ALint state = AL_STOPPED, processed = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    return state == AL_STOPPED && processed >= _queued;
}

void AudioStream::Stop(unsigned source) {
    if (_ringBuffer) {
        if (source) alSourceStop(source);
        return;
    }
    Unqueue(source);
}

void AudioStream::Unqueue(unsigned source) {
    if (_ringBuffer) {
        if (source) alSourceStop(source);
        _ringBuffer->Detach(source);
        _segmentHead = _segmentCount = 0;
        return;
    }
    if (source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    _ringHead = 0;
    _queued = 0;
    // Every buffer is off the source now.
    _freeCount = _haveBuffers ? kBufferCount : 0;
    for (int i = 0; i < _freeCount; ++i)
        _free[static_cast<size_t>(i)] = _buffers[static_cast<size_t>(i)];
}

void AudioStream::DeleteBuffers() {
    if (_ringBuffer)
        _ringBuffer->Delete();
    else if (_haveBuffers)
        alDeleteBuffers(kBufferCount, _buffers.data());
    _haveBuffers = false;
    _ringHead = 0;
    _queued = 0;
    _freeCount = 0;
}

}  // namespace engine
