#include "tools/soundgen/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace soundgen {

bool WriteSound(const std::string& path, const StereoBuffer& sound, bool stereo, double quality,
                std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const bool wav = target.extension() == ".wav";
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const fs::path temp = target.string() + ".part";

    SF_INFO info{};
    info.channels = stereo ? 2 : 1;
    info.samplerate = sound.sampleRate;
    info.format = wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = std::string("cannot write ") + temp.string() + ": " + sf_strerror(nullptr);
        return false;
    }
    if (!wav) {
        double q = quality;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof(q));
    }
    std::vector<float> interleaved;
    interleaved.reserve(sound.size() * info.channels);
    for (size_t i = 0; i < sound.size(); ++i) {
        interleaved.push_back(sound.left[i]);
        if (stereo) interleaved.push_back(sound.right[i]);
    }
    // In blocks: libvorbis, under libsndfile, fails on one very long write.
    constexpr sf_count_t kBlock = 4096;
    const sf_count_t frames = static_cast<sf_count_t>(sound.size());
    bool written = true;
    for (sf_count_t at = 0; at < frames && written; at += kBlock) {
        const sf_count_t n = std::min(kBlock, frames - at);
        written = sf_writef_float(file, interleaved.data() + at * info.channels, n) == n;
    }
    if (!written) error = std::string("writing ") + temp.string() + " failed: " + sf_strerror(file);
    sf_close(file);
    if (!written) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot move " + temp.string() + " to " + target.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace soundgen
