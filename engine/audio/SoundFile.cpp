#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <cstdio>

namespace engine {

namespace {

SNDFILE* File(void* handle) {
    return static_cast<SNDFILE*>(handle);
}

}  // namespace

bool SoundFile::Open(const std::string& path, std::string& error, bool forPlaying) {
    Close();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = sf_strerror(nullptr);
        return false;
    }
    // Float files may go past full scale; clip rather than wrap when turned into 16-bit.
    if (forPlaying) sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    _handle = file;
    _channels = info.channels;
    _sampleRate = info.samplerate;
    _frames = info.frames;
    _readFailed = false;
    return true;
}

void SoundFile::Close() {
    if (_handle) sf_close(File(_handle));
    _handle = nullptr;
}

int64_t SoundFile::Read(int16_t* out, int64_t count) {
    if (!_handle) return 0;
    sf_count_t got = sf_readf_short(File(_handle), out, count);
    _readFailed = got <= 0 && sf_error(File(_handle)) != 0;
    return got > 0 ? got : 0;
}

std::string SoundFile::readError() const {
    return _readFailed && _handle ? sf_strerror(File(_handle)) : "";
}

bool SoundFile::Seek(int64_t frame) {
    return _handle && sf_seek(File(_handle), frame, SEEK_SET) >= 0;
}

}  // namespace engine
