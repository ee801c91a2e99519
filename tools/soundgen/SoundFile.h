#pragma once
// Writing the rendered sound with libsndfile: OGG Vorbis for the game, WAV for listening while editing.

#include <string>

#include "tools/soundgen/StereoBuffer.h"

namespace soundgen {

// Chooses the format from the extension (.ogg or .wav). Writes beside the target and renames, so an
// interrupted build never leaves half a file that looks finished. False with `error` set on failure.
bool WriteSound(const std::string& path, const StereoBuffer& sound, bool stereo, double quality,
                std::string& error);

}  // namespace soundgen
