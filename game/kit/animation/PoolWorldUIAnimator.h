#pragma once
// The animation of a pooled world-space popup (a floating "+1" over a penguin, a coin that flies up):
// after a start delay up to four tracks run at once, each in its own time window measured from the end
// of the delay:
//   drift     one relative move per entry, plus a random extra offset; the moves of all entries add up
//   scale     the local scale to a value
//   rotation  the world rotation to Euler angles (the shortest way)
//   colour    the image and the label to one colour
// After the total duration the popup puts scale, rotation and colours back and returns to its pool; the
// next display places it again, so nothing of the drift carries over. With animateOnPause every wait
// and tween runs on real time.
//
// The two members differ in what StartAnimation takes and which pool they return to.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "game/kit/animation/PoolWorldUIImageAndTextPositionAnimatorData.h"
#include "game/kit/types/GameEnums.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace floe {

class PoolWorldUIAnimator : public engine::Component {
  public:
    struct Def {
        bool animateOnPause = false;
        float startDelay = 0;     // seconds before the tracks start
        float totalDuration = 0;  // seconds from the start of the tracks to the return to the pool
        bool positionEnabled = false;
        std::vector<PoolWorldUIImageAndTextPositionAnimatorData> multipleTargetPositionList;
        bool scaleEnabled = false;
        engine::Vector3 scale{1, 1, 1};
        engine::Ease scaleEase = engine::Ease::Linear;
        engine::Vector2 scaleDuration{};  // (start, end) seconds
        bool rotationEnabled = false;
        engine::Vector3 rotation{};  // Euler degrees
        engine::Ease rotationEase = engine::Ease::Linear;
        engine::Vector2 rotationDuration{};  // (start, end) seconds
        bool colorEnabled = false;
        engine::Color color = engine::Color::White();
        engine::Ease colorEase = engine::Ease::Linear;
        engine::Vector2 colorDuration{};  // (start, end) seconds
    };

    // The way back to the pool, handed out by whoever owns the pool; empty when the popup came from no
    // pool, and then it only hides itself.
    struct Links {
        std::function<void(PoolType, engine::SceneObject*)> returnPooledObject;
    };
    void SetLinks(Links links) { _links = std::move(links); }

    // The settings check the scene builders and data loaders run on designer data: every window is
    // pulled inside the total duration T (a start or end at or past T becomes T, then a start at or past
    // the end becomes the end), and every drift entry learns T. Negative values are left as they are.
    static void ValidateWindows(Def& def);

    // Ends the animation, puts scale, rotation and colours back and returns the popup to its pool.
    // Nothing happens on a popup that was never started.
    void StopAnimationAndPool();

    bool AnimateOnPause() const { return _animateOnPause; }
    float StartDelay() const { return _startDelay; }
    float TotalDuration() const { return _totalDuration; }
    bool PositionEnabled() const { return _positionEnabled; }
    const std::vector<PoolWorldUIImageAndTextPositionAnimatorData>& MultipleTargetPositionList() const {
        return _multipleTargetPositionList;
    }
    engine::Vector3 ScaleSourcePosition() const { return _scaleSourcePosition; }
    bool ScaleEnabled() const { return _scaleEnabled; }
    engine::Vector3 Scale() const { return _scale; }
    engine::Vector2 ScaleDuration() const { return _scaleDuration; }
    engine::Vector3 RotationSourcePosition() const { return _rotationSourcePosition; }
    bool RotationEnabled() const { return _rotationEnabled; }
    engine::Vector3 Rotation() const { return _rotation; }
    engine::Vector2 RotationDuration() const { return _rotationDuration; }
    engine::Color ImageColorSource() const { return _imageColorSource; }
    engine::Color TextColorSource() const { return _textColorSource; }
    bool ColorEnabled() const { return _colorEnabled; }
    engine::Color Color() const { return _color; }
    engine::Vector2 ColorDuration() const { return _colorDuration; }
    bool Animating() const { return _animating; }
    engine::Image* Image() const { return _image; }
    engine::Text* Text() const { return _text; }

  protected:
    explicit PoolWorldUIAnimator(const Def& def);

    void Awake() override;
    // Starts the routine unless it is running; false when it was running already.
    bool BeginAnimation();
    // Gives the popup's object back to the member's pool.
    virtual void ReturnToPool() = 0;
    // Hands the object to the pool of that kind, or hides it when no pool handed out a way back.
    void ReturnTo(PoolType poolType);

  private:
    engine::Routine Animation();
    engine::detail::WaitAwaiter Wait(float seconds) const;
    void StartDrift();
    void StartScale();
    void StartRotation();
    void StartColor();

    Links _links;
    engine::RectTransform* _rectTransform = nullptr;
    engine::Image* _image = nullptr;
    engine::Text* _text = nullptr;
    bool _animateOnPause;
    float _startDelay;
    float _totalDuration;
    bool _positionEnabled;
    std::vector<PoolWorldUIImageAndTextPositionAnimatorData> _multipleTargetPositionList;
    engine::Vector3 _scaleSourcePosition{1, 1, 1};
    bool _scaleEnabled;
    engine::Vector3 _scale;
    engine::Ease _scaleEase;
    engine::Vector2 _scaleDuration;
    engine::Vector3 _rotationSourcePosition{};
    bool _rotationEnabled;
    engine::Vector3 _rotation;
    engine::Ease _rotationEase;
    engine::Vector2 _rotationDuration;
    engine::Color _imageColorSource = engine::Color::White();
    engine::Color _textColorSource = engine::Color::White();
    bool _colorEnabled;
    engine::Color _color;
    engine::Ease _colorEase;
    engine::Vector2 _colorDuration;
    bool _animating = false;
    engine::RoutineHandle _animationCoroutine;
    std::vector<engine::Sequence> _driftSequences;
    engine::Sequence _scaleAnimationSequence;
    engine::Sequence _rotationAnimationSequence;
    engine::Sequence _colorImageAnimationSequence;
    engine::Sequence _colorTextAnimationSequence;
};

}  // namespace floe
