#pragma once
// Plays a long clip (music) from its file through a few OpenAL buffers queued on one source, so that
// the whole track never sits decoded in memory: a minute and a half of stereo music is about 15 MB as
// 16-bit samples, and a few hundred kilobytes this way.
//
// The voice that plays the clip calls Service() every frame; it refills the buffers OpenAL has finished
// with (wrapping to the start when looping) and restarts a source that ran dry during a long frame.

#include <AL/al.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"

namespace engine {

class AudioStream {
  public:
    // Audio queued ahead of what is heard: kBufferCount buffers of kBufferSeconds each, enough to ride
    // out a frame of more than a second.
    static constexpr int kBufferCount = 6;
    static constexpr float kBufferSeconds = 0.25f;

    // How many buffers Start decodes at once; the rest are decoded one per Service call. All of them by
    // default; a build that decodes on its only thread (the browser) starts with fewer, so that starting
    // the music never stalls a frame.
    static void SetBuffersAtStart(int count) { _buffersAtStart = count < 1 ? 1 : count; }

    explicit AudioStream(AudioClipPtr clip);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    const AudioClipPtr& clip() const { return _clip; }

    // Queues the clip on `source` from `seconds` in (the source is stopped and emptied first); false
    // when nothing could be queued (the file went away, or OpenAL made no buffers).
    bool Start(unsigned source, double seconds, bool looping);
    // Refills what OpenAL has played, and plays on a source that ran dry before the clip's end.
    void Service(unsigned source, bool looping);
    // Seconds into the clip of what is being heard.
    double Position(unsigned source) const;
    // The end of a clip played without looping has been queued and heard.
    bool Finished(unsigned source) const;
    // Stops the source and takes the buffers back from it; they are kept for the next Start.
    void Unqueue(unsigned source);
    // Deletes the buffers while the context that made them is still there (the device is going away);
    // the next Start makes new ones.
    void DeleteBuffers();

  private:
    bool OpenFile();
    // Decodes the next stretch into `buffer` and queues it; false at the end of a clip not looping.
    bool FillAndQueue(unsigned source, ALuint buffer, bool looping);

    AudioClipPtr _clip;
    SoundFile _file;
    int _fileChannels = 0;
    int _bufferFrames = 0;
    int64_t _readFrame = 0;  // where the next decoded stretch starts, in the clip
    bool _ended = false;     // the last stretch of a clip not looping has been queued
    std::array<ALuint, kBufferCount> _buffers{};
    bool _haveBuffers = false;
    int _spare = 0;  // the last buffers, not queued since Start
    static inline int _buffersAtStart = kBufferCount;
    // Where each queued buffer starts in the clip and how long it is, oldest first: a ring, as OpenAL
    // hands buffers back in the order they were queued.
    struct Queued {
        int64_t start = 0;
        int32_t frames = 0;
    };
    std::array<Queued, kBufferCount> _ring{};
    int _ringHead = 0;
    int _queued = 0;
    std::vector<int16_t> _fileChunk;  // one stretch as the file has it
    std::vector<int16_t> _pcm;        // the same, as the buffer takes it
};

}  // namespace engine
