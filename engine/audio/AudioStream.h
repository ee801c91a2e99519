#pragma once
// Plays a long clip (music) from its file, so that the whole track never sits decoded in memory: a
// minute and a half of stereo music is about 15 MB as 16-bit samples, and a few hundred kilobytes this
// way. Where OpenAL can write into a playing buffer (OpenAL Soft), the stream is one looping buffer
// refilled behind its cursor (AudioRingBuffer), which allocates nothing as it plays; elsewhere (the
// browser) it is a few buffers queued on the source and refilled as they are played.
//
// Decoding (Vorbis) costs more than the rest of a frame's game logic, and opening a file of float
// samples reads it through once for its peak (libsndfile scales to it), so the stream's decoder thread
// opens the file, seeks and keeps a ring of decoded stretches filled ahead. The voice that plays the clip
// calls Service() every frame, which only hands decoded stretches to the buffers OpenAL has finished
// with or to the ring's free stretch (wrapping to the start when looping) and restarts a source that ran
// dry or was waiting for its first stretch. A build without threads (the browser's) calls DecodeStep() from
// Service instead.
//
// Every OpenAL call is made on the thread that calls the public functions (the main thread). The file is
// the decoder's, except that a start with the file already open decodes its first stretches itself,
// so that a replay sounds at once.

#include <AL/al.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRingBuffer.h"
#include "engine/audio/SoundFile.h"

namespace engine {

class AudioStream {
  public:
    // Audio queued ahead of what is heard: kBufferCount buffers of kBufferSeconds each, enough to ride
    // out a frame of more than a second; as many stretches again wait decoded in the ring.
    static constexpr int kBufferCount = 6;
    static constexpr float kBufferSeconds = 0.25f;
    static constexpr int kChunkCount = kBufferCount;
    // The looping buffer's length: what is written ahead (as much as the queue holds) and room behind
    // it, so that a frame has to be very long before the cursor comes round to old stretches.
    static constexpr float kRingSeconds = 2 * kBufferCount * kBufferSeconds;
#if defined(__EMSCRIPTEN__)
    static constexpr bool kThreaded = false;
#else
    static constexpr bool kThreaded = true;
#endif
    // Stretches a start decodes itself once the file is open (without threads, one, and the rest one a
    // frame, so that a start never stalls a frame).
    static constexpr int kStartChunks = kThreaded ? 2 : 1;

    explicit AudioStream(AudioClipPtr clip);
    // Stops and joins the decoder.
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    const AudioClipPtr& clip() const {
        return _clip;
    }
    // Streams made from now on queue buffers even where they could refill one looping buffer, as the
    // browser's do (the tests play both ways).
    static void ForceQueuedBuffers(bool force);
    // The source plays the stream's buffer looping (the stream's end is told by Service, not OpenAL).
    bool sourceLoops() const {
        return _ringBuffer && _ringBuffer->created();
    }

    // Plays the clip on `source` from `seconds` in (the source is stopped and emptied first): the decoder
    // starts there and Service queues what it decodes. False when OpenAL made no buffers or the clip is
    // empty; a file that cannot be read again is told by Service and the stream is then finished.
    bool Start(unsigned source, double seconds, bool looping);
    // Refills what OpenAL has played from the decoded ring, and plays on a source that ran dry before
    // the clip's end.
    void Service(unsigned source, bool looping);
    // Seconds into the clip of what is being heard.
    double Position(unsigned source) const;
    // The end of a clip played without looping has been queued and heard.
    bool Finished(unsigned source) const;
    // Stops the source; the buffers stay on it for the next Start on the same source.
    void Stop(unsigned source);
    // Stops the source and takes the buffers back from it; they are kept for the next Start.
    void Unqueue(unsigned source);
    // Deletes the buffers while the context that made them is still there (the device is going away);
    // the next Start makes new ones.
    void DeleteBuffers();

    // Decodes the next stretch into the ring when there is room and the clip goes on; false when there
    // was nothing to do. The decoder thread runs it; any thread may, the file is guarded.
    bool DecodeStep();
    // Stretches decoded and waiting in the ring.
    int chunksReady() const;

  private:
    // A decoded stretch: where it starts in the clip, how long it is, and whether the clip (played
    // without looping) ends with it.
    struct Chunk {
        std::vector<int16_t> pcm;
        int64_t start = 0;
        int32_t frames = 0;
        bool last = false;
    };

    bool OpenFile();
    // DecodeStep with the file already held.
    bool DecodeLocked();
    // Empties the ring and asks the decoder to go on from `frame` (main thread).
    void PostSeek(int64_t frame, bool looping);
    // Tells on the main thread, once each, what the decoder ran into.
    void TellTroubles();
    // Fills free OpenAL buffers (or the looping buffer's free stretch) from the ring; the count written.
    int QueueReady(unsigned source);
    // The clip ends with what has been queued, or nothing more will be decoded.
    bool NothingMoreToCome() const;
    // Service with the looping buffer.
    void ServiceRing(unsigned source);
    // Plays on from `frame` after the source stopped or could not be followed.
    void Restart(unsigned source, int64_t frame);
    // What of the clip the looping buffer holds from where, oldest first; frames between them are
    // silence (the decoder was late).
    void AddSegment(int64_t at, int64_t start, int32_t frames);
    void StartDecoder();
    void DecoderLoop();

    AudioClipPtr _clip;

    // The file and where the next stretch is decoded from: the decoder's, under _fileMutex (held for a
    // whole stretch).
    std::mutex _fileMutex;
    SoundFile _file;
    int _fileChannels = 0;
    const int _bufferFrames;  // frames of one stretch
    int64_t _readFrame = 0;
    std::vector<int16_t> _fileChunk;  // one stretch as a file of more than two channels has it

    // The ring, under _ringMutex (held only to look at or move its ends). A stretch between the head
    // and head + count is the main thread's to read; the slot after them is the decoder's to fill.
    mutable std::mutex _ringMutex;
    std::condition_variable _wake;  // the ring has room again, or the stream is going away
    std::array<Chunk, kChunkCount> _chunks{};
    int _chunkHead = 0;
    int _chunkCount = 0;
    // A start or seek waiting for the decoder; a stretch decoded for an older one is dropped.
    bool _seekPending = false;
    int64_t _seekFrame = 0;
    bool _seekLooping = false;
    uint64_t _generation = 0;
    bool _decodeLooping = false;
    bool _decodeEnded = false;  // nothing more will be decoded until the next start
    bool _damaged = false;      // the file ended before its header said
    bool _openFailed = false;   // the file cannot be read (again)
    bool _opened = false;       // the file is open
    bool _quit = false;
    std::thread _decoder;

    // The main thread's: OpenAL buffers, what is queued, and where the next queued stretch starts.
    bool _looping = false;
    bool _toldDamaged = false;
    bool _toldOpenFailed = false;
    int64_t _nextQueuedFrame = 0;
    bool _endQueued = false;  // the last stretch of a clip not looping has been queued
    std::array<ALuint, kBufferCount> _buffers{};
    bool _haveBuffers = false;
    std::array<ALuint, kBufferCount> _free{};  // buffers taken back from the source, waiting for audio
    int _freeCount = 0;
    // Where each queued buffer starts in the clip and how long it is, oldest first: a ring, as OpenAL
    // hands buffers back in the order they were queued.
    struct Queued {
        int64_t start = 0;
        int32_t frames = 0;
    };
    std::array<Queued, kBufferCount> _ring{};
    int _ringHead = 0;
    int _queued = 0;

    // The looping buffer, where OpenAL has one; nullptr while the stream queues buffers.
    std::unique_ptr<AudioRingBuffer> _ringBuffer;
    struct Segment {
        int64_t at = 0;  // the buffer's frame
        int64_t start = 0;
        int32_t frames = 0;
    };
    static constexpr int kSegmentCount = 32;
    std::array<Segment, kSegmentCount> _segments{};
    int _segmentHead = 0;
    int _segmentCount = 0;
};

}  // namespace engine
