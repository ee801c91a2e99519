#pragma once
// Turns a scroll view into a pager. The scroll view's content holds one child per page; this lays the
// pages out side by side (or one above the other) at the scroll view's own size and, after every drag,
// glides the content to a page: one page on for a quick short swipe, else the nearest page. The glide is
// exponential and runs on scaled time, so it stands still while the game is paused. Optional previous and
// next buttons are made not interactable at the ends, with their picture or label dimmed.
//
// Sits on the scroll view's own object, next to the ScrollRect, and hears the same drag events. The content
// and the pages are expected to be anchored and pivoted at their centres (page i sits at x_i from the
// content's centre). The page buttons' clicks are wired by the scene (to NextPage / PreviousPage, or to
// an owner that steps pages itself).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace floe {

class UIScrollRectSnapScroll final : public engine::Component,
                                     public engine::IBeginDragHandler,
                                     public engine::IDragHandler,
                                     public engine::IEndDragHandler {
  public:
    enum class ChildType : int32_t { Image = 0, Text = 1 };

    struct Def {
        int startPage = 0;                   // glided to on creation
        float fastSwipeThresholdTime = 20;   // seconds of real time a quick swipe lasts at most
        int fastSwipeThresholdDistance = 3;  // layout units a quick swipe moves at least
        float decelerationRate = 25;         // glide speed factor, per second
        engine::Button* previousPageButton = nullptr;
        engine::Button* nextPageButton = nullptr;
        ChildType childType = ChildType::Image;  // which child of the page buttons is dimmed
        engine::Image* previousPageButtonChildImage = nullptr;
        engine::Image* nextPageButtonChildImage = nullptr;
        engine::Text* previousPageButtonChildText = nullptr;
        engine::Text* nextPageButtonChildText = nullptr;
        float childFadeAmount = 0.6f;  // alpha of a disabled button's child
    };
    UIScrollRectSnapScroll() : UIScrollRectSnapScroll(Def{}) {}
    explicit UIScrollRectSnapScroll(const Def& def);

    // Glides, with the button click.
    void NextPage();
    void PreviousPage();
    void SetPage(int index);
    // Jumps; `index` must be a page.
    void SetPageNoAnimation(int index);
    void FirstPageNoAnimation();
    void LastPageNoAnimation();
    bool OnFirstPage() const { return _currentPage == 0; }
    bool OnLastPage() const { return _currentPage + 1 == _pageCount; }
    void ButtonPageCheck();

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    int CurrentPage() const { return _currentPage; }
    int PageCount() const { return _pageCount; }
    bool Horizontal() const { return _horizontal; }
    bool Gliding() const { return _lerp; }
    bool Dragging() const { return _dragging; }
    engine::Vector2 LerpTo() const { return _lerpTo; }
    const std::vector<engine::Vector2>& PagePositions() const { return _pagePositionList; }
    int FastSwipeThresholdMaxLimit() const { return _fastSwipeThresholdMaxLimit; }
    float FastSwipeThresholdTime() const { return _fastSwipeThresholdTime; }
    int FastSwipeThresholdDistance() const { return _fastSwipeThresholdDistance; }
    float DecelerationRate() const { return _decelerationRate; }
    float ChildFadeAmount() const { return _childFadeAmount; }
    engine::Button* PreviousPageButton() const { return _previousPageButton; }
    engine::Button* NextPageButton() const { return _nextPageButton; }
    engine::ScrollRect* ScrollRect() const { return _scrollRect; }
    engine::RectTransform* ContainerRectTransform() const { return _containerRectTransform; }

    static constexpr const char* kBothDirectionsMessage =
        "Do not set both horizontal and vertical direction, choose only one. Defaulting to horizontal.";

  protected:
    void Awake() override;
    void Update() override;

  private:
    void SetPagePositions();
    void LerpToPage(int index);
    int GetNearestPage() const;
    // The scroll view's width (horizontal) or height, truncated: the size of one page.
    int PageSize() const;
    void FadeChild(bool interactable, engine::Image* image, engine::Text* text) const;

    int _startPage;
    float _fastSwipeThresholdTime;
    int _fastSwipeThresholdDistance;
    float _decelerationRate;
    engine::Button* _previousPageButton;
    engine::Button* _nextPageButton;
    ChildType _childType;
    engine::Image* _previousPageButtonChildImage;
    engine::Image* _nextPageButtonChildImage;
    engine::Text* _previousPageButtonChildText;
    engine::Text* _nextPageButtonChildText;
    float _childFadeAmount;
    int _fastSwipeThresholdMaxLimit = 0;
    engine::ScrollRect* _scrollRect = nullptr;
    engine::RectTransform* _scrollRectRectTransform = nullptr;
    engine::RectTransform* _containerRectTransform = nullptr;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vector2 _lerpTo;
    std::vector<engine::Vector2> _pagePositionList;
    bool _dragging = false;
    float _timeStamp = 0;
    engine::Vector2 _startPosition;
};

}  // namespace floe
