#pragma once
// A sound file read as 16-bit frames, from the start or from any frame: the clips' decoder and the
// music streams' source. The desktop reads WAV, OGG Vorbis and FLAC with libsndfile (SoundFile.cpp);
// the browser build reads OGG Vorbis, the sound bank's format, with stb_vorbis (browser/SoundFile.cpp).

#include <cstdint>
#include <string>

namespace engine {

class SoundFile {
  public:
    SoundFile() = default;
    ~SoundFile() { Close(); }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // False, with the reason in `error`, when the file cannot be read as sound. `forPlaying` false opens
    // it only to read its header and a first stretch: the peak of a file of float samples, which playing
    // scales to, is then left unread (on the desktop that reads a Vorbis file through once).
    bool Open(const std::string& path, std::string& error, bool forPlaying = true);
    void Close();
    bool isOpen() const { return _handle != nullptr; }

    int channels() const { return _channels; }
    int sampleRate() const { return _sampleRate; }
    // Sample frames, as the file's header says.
    int64_t frames() const { return _frames; }

    // Up to `count` frames into `out` (channels() values each, interleaved), float files clipped at
    // full scale. Returns the frames read: fewer at the end, 0 past it or when reading failed.
    int64_t Read(int16_t* out, int64_t count);
    // Why the last Read gave nothing when it was not the end; empty otherwise.
    std::string readError() const;
    bool Seek(int64_t frame);

  private:
    void* _handle = nullptr;
    int _channels = 0;
    int _sampleRate = 0;
    int64_t _frames = 0;
    bool _readFailed = false;
};

}  // namespace engine
