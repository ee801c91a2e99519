#include "engine/audio/SoundFile.h"

#include <fmt/format.h>

#include <stb/stb_vorbis.c>

namespace engine {

namespace {

stb_vorbis* File(void* handle) {
    return static_cast<stb_vorbis*>(handle);
}

}  // namespace

// stb_vorbis reads no peak on opening: a file opened to be checked opens as one to be played.
bool SoundFile::Open(const std::string& path, std::string& error, bool) {
    Close();
    int code = 0;
    stb_vorbis* file = stb_vorbis_open_filename(path.c_str(), &code, nullptr);
    if (!file) {
        error = code == VORBIS_file_open_failure
                    ? "no such file or unreadable"
                    : fmt::format("not an OGG Vorbis file (stb_vorbis error {})", code);
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(file);
    _handle = file;
    _channels = info.channels;
    _sampleRate = static_cast<int>(info.sample_rate);
    _frames = stb_vorbis_stream_length_in_samples(file);
    _readFailed = false;
    return true;
}

void SoundFile::Close() {
    if (_handle) stb_vorbis_close(File(_handle));
    _handle = nullptr;
}

int64_t SoundFile::Read(int16_t* out, int64_t count) {
    if (!_handle || count <= 0 || _channels <= 0) return 0;
    const int got = stb_vorbis_get_samples_short_interleaved(File(_handle), _channels, out,
                                                             static_cast<int>(count * _channels));
    const int error = stb_vorbis_get_error(File(_handle));  // reading it clears it
    _readFailed = got <= 0 && error != VORBIS__no_error && error != VORBIS_need_more_data;
    return got;
}

std::string SoundFile::readError() const {
    return _readFailed ? "the Vorbis stream is damaged" : "";
}

bool SoundFile::Seek(int64_t frame) {
    if (!_handle || frame < 0 || frame > _frames) return false;
    // At the end there is nothing to read, whatever the decoder's position.
    if (frame == _frames) return true;
    return stb_vorbis_seek(File(_handle), static_cast<unsigned int>(frame)) != 0;
}

}  // namespace engine
