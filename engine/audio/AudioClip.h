#pragma once
// Decoded sound: WAV, OGG Vorbis or FLAC read with libsndfile into 16-bit mono or stereo, and held in an
// OpenAL buffer while a device plays. Clips are shared: loading the same path twice gives the same clip.
//
// Long clips from files (music) are streamed: only their length is read at load, and each voice that
// plays one decodes it from the file as it goes (see AudioStream), so it holds no OpenAL buffer.
//
// A missing or damaged file is logged once and gives an empty clip (length 0) that plays silence, so a
// bad asset never stops the game. When the audio device is lost and comes back, clips loaded from files
// are decoded again into the new device; clips made in memory keep their samples for that.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;

class AudioClip {
  public:
    // Relative paths are taken under Application::assetsPath() ("audio/coin.ogg").
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A clip from 16-bit samples (interleaved when stereo); `channels` is 1 or 2.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples, int channels,
                                             int frequency);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name without folder and extension, or the name given to Create.
    const std::string& name() const { return _name; }
    // The resolved file path; empty for clips made in memory.
    const std::string& path() const { return _path; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    // Sample frames.
    int64_t samples() const { return _frames; }
    // Seconds.
    float length() const { return _frequency > 0 ? static_cast<float>(_frames) / _frequency : 0.0f; }
    bool empty() const { return _frames == 0; }
    // The OpenAL buffer, 0 while no device plays, for an empty clip or for a streamed one.
    unsigned nativeBuffer() const { return _buffer; }
    // Played from its file through AudioStream rather than held decoded.
    bool streamed() const { return _streamed; }

    // Files longer than this many seconds load as streamed clips (10 s unless set); clips already loaded
    // keep what they are.
    static void SetStreamingThreshold(float seconds);
    static float streamingThreshold();

  private:
    friend class AudioDevice;
    AudioClip();

    // Reads the file; a long one is only checked and marked streamed, leaving `pcm` empty.
    bool Decode(std::vector<int16_t>& pcm, std::string& error, bool mayStream = false);
    void Upload();
    void ReleaseBuffer();
    static void UploadAll();
    static void ReleaseAll();

    std::string _name;
    std::string _path;
    int _channels = 1;
    int _frequency = 44100;
    int64_t _frames = 0;
    bool _streamed = false;
    std::vector<int16_t> _pcm;  // kept only for clips without a file
    unsigned _buffer = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
