#pragma once
// One animation: keys over time for the animator's object and its named children (local position,
// rotation and scale, sprite swaps and tints of their SpriteRenderers), and named events at moments of
// the clip. Clips are built in code by the scene builders and shared between animators.
//
// A target is a child path below the animator's object ("Arm", "Body/Head"); empty means the object
// itself. Transform and colour keys are interpolated linearly; sprite keys hold until the next key.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

struct AnimationClip {
    enum class Property { Position, Rotation, Scale };  // local; Rotation is Euler degrees

    struct VectorKey {
        float time;
        Vector3 value;
    };
    struct TransformCurve {
        std::string target;
        Property property = Property::Position;
        std::vector<VectorKey> keys;
    };
    struct SpriteKey {
        float time;
        SpritePtr sprite;
    };
    struct SpriteCurve {
        std::string target;
        std::vector<SpriteKey> keys;
    };
    struct ColorKey {
        float time;
        Color color;
    };
    struct ColorCurve {
        std::string target;
        std::vector<ColorKey> keys;
    };
    // Heard by the animator's event listeners of that name when playback passes `time` (once per pass).
    struct Event {
        float time;
        std::string name;
    };

    std::string name;
    float length = 1;  // seconds
    bool loop = true;
    std::vector<TransformCurve> transforms;
    std::vector<SpriteCurve> sprites;
    std::vector<ColorCurve> colors;
    std::vector<Event> events;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
