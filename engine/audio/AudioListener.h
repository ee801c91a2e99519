#pragma once
// The ears of the scene. Its volume is global, like a master knob after the mixer: every source is
// multiplied by it unless the source is set to ignore the listener's volume (music whose loudness is
// managed by the mixer alone).

#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Component {
  public:
    AudioListener() = default;

    // 0–1; values outside are clamped. Changes reach playing sources at once.
    static float volume() { return _volume; }
    static void SetVolume(float volume);

  private:
    static inline float _volume = 1.0f;
};

}  // namespace engine
