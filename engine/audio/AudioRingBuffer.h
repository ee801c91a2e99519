#pragma once
// One OpenAL buffer played looping on one source and refilled behind its play cursor: a stream that
// never queues a buffer. OpenAL Soft allocates a queue entry for every buffer queued, a few times a
// second for music; writing into a playing buffer (AL_SOFT_buffer_sub_data, or a persistently mapped
// one with AL_SOFT_map_buffer) allocates nothing.
//
// Frames are counted from the last Reset: frame f sits at f modulo the ring's length. What has been
// played is cleared to silence as the cursor moves on, so a cursor that overtakes the writer (the decoder
// fell behind) plays silence rather than the ring's old contents again. A source that played on for
// longer than the ring holds without being looked at cannot be followed any more: Follow says so and
// the stream starts again from where it was.
//
// Main thread only, like every other OpenAL call of the game.

#include <chrono>
#include <cstdint>
#include <vector>

namespace engine {

class AudioRingBuffer {
  public:
    // The OpenAL in use can write into a buffer while it plays (the browser's cannot).
    static bool Available();

    // `frames` of `channels` 16-bit samples at `frequency`; `aheadFrames` at most are written ahead of
    // the cursor.
    AudioRingBuffer(int channels, int frequency, int frames, int aheadFrames);
    ~AudioRingBuffer() { Delete(); }
    AudioRingBuffer(const AudioRingBuffer&) = delete;
    AudioRingBuffer& operator=(const AudioRingBuffer&) = delete;

    // Makes the OpenAL buffer, all silence; false when OpenAL refused.
    bool Create();
    bool created() const { return _buffer != 0; }
    // Takes the buffer off the source it is still bound to and deletes it, while the context that made
    // it is there; Create makes a new one.
    void Delete();

    // Stops `source`, binds the buffer to it looping (only when another buffer was bound) and silences
    // it; the cursor and the writer start at frame 0.
    void Reset(unsigned source);
    // Stops the source and takes the buffer off it, if it is bound there (a source given back to the
    // pool may be playing something else by now).
    void Detach(unsigned source);
    // Stops the source for good: what was written has been heard.
    void Halt(unsigned source);

    // Moves the cursor on to what OpenAL plays now and clears what was played. False when the source
    // played longer than the ring since the last call: where it is cannot be told.
    bool Follow(unsigned source);
    // The cursor as OpenAL has it now, without moving anything.
    int64_t CursorNow(unsigned source) const;
    int64_t cursor() const { return _read; }
    // Where the next stretch goes: after the last one, or past the cursor when it overtook the writer.
    int64_t NextWriteFrame() const;
    // A stretch of `frames` fits ahead of the cursor.
    bool HasRoom(int frames) const;
    // Writes a stretch at NextWriteFrame() and returns that frame.
    int64_t Write(const int16_t* pcm, int frames);
    int64_t written() const { return _write; }

  private:
    // Copies `frames` from `pcm` (nullptr: silence) to ring frame `frame`, wrapping at the end.
    void Put(int64_t frame, const int16_t* pcm, int64_t frames);

    const int _channels;
    const int _frequency;
    const int _frames;
    const int _aheadFrames;
    const int _leadFrames;    // kept clear ahead of a moving cursor: the mixer reads up to there
    const int _behindFrames;  // not cleared right behind the cursor: the mixer may still be there
    unsigned _buffer = 0;
    int16_t* _mapped = nullptr;  // the buffer's own samples, where OpenAL maps it rather than copies
    unsigned _source = 0;        // where it was last bound
    int64_t _read = 0;           // the cursor
    int64_t _write = 0;          // the end of what was written
    int64_t _cleared = 0;        // played frames before this are silence again
    bool _moving = false;        // the source was playing when last looked at
    bool _wasPaused = false;     // it, or the output, was held then
    std::chrono::steady_clock::time_point _lastFollow{};
    std::vector<int16_t> _silence;
};

}  // namespace engine
