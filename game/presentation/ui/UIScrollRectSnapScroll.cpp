/*
 * Turns a scroll view into a pager that comes to rest on whole pages. Awake reads the scroll
 * direction, lays the children out one page apart and records for them the content positions that
 * centre them; the other methods work from that list. Buttons and ended drags pick a target
 * through LerpToPage and Update moves the content towards it, while SetPageNoAnimation jumps there
 * at once. _currentPage names the target from the moment it is picked, so ButtonPageCheck has to
 * follow a change of it.
 */
#include "game/presentation/ui/UIScrollRectSnapScroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/presentation/ui/UIController.h"

namespace floe {

using engine::Vector2;

UIScrollRectSnapScroll::UIScrollRectSnapScroll(const Def& def)
    : _startPage(def.startPage),
      _fastSwipeThresholdTime(def.fastSwipeThresholdTime),
      _fastSwipeThresholdDistance(def.fastSwipeThresholdDistance),
      _decelerationRate(def.decelerationRate),
      _previousPageButton(def.previousPageButton),
      _nextPageButton(def.nextPageButton),
      _childType(def.childType),
      _previousPageButtonChildImage(def.previousPageButtonChildImage),
      _nextPageButtonChildImage(def.nextPageButtonChildImage),
      _previousPageButtonChildText(def.previousPageButtonChildText),
      _nextPageButtonChildText(def.nextPageButtonChildText),
      _childFadeAmount(def.childFadeAmount) {}

void UIScrollRectSnapScroll::Awake() {
    _scrollRect = GetComponent<engine::ScrollRect>();
    _scrollRectRectTransform = rectTransform();
    // Leaving here keeps _containerRectTransform unset, which Update and the drag handlers test
    // for, and the position list empty, which stops the page calls.
    if (!_scrollRect || !_scrollRect->content() || !_scrollRectRectTransform) {
        Debug::LogError("UIScrollRectSnapScroll on " + sceneObject()->name() +
                        " needs a scroll view with a content rectangle on the same object");
        return;
    }
    _containerRectTransform = _scrollRect->content();
    _pageCount = _containerRectTransform->sceneObject()->childCount();

    // Exactly one enabled direction decides the axis; with both or neither enabled, paging is
    // horizontal.
    if (_scrollRect->horizontal() != _scrollRect->vertical()) {
        _horizontal = _scrollRect->horizontal();
    } else {
        Debug::Log(kBothDirectionsMessage);
        _horizontal = true;
    }

    _lerp = false;
    // The positions must exist before the start page is picked, because LerpToPage ignores a
    // request while the list is empty.
    SetPagePositions();
    LerpToPage(_startPage);
    ButtonPageCheck();
}

int UIScrollRectSnapScroll::PageSize() const {
    engine::Vector2 size = _scrollRectRectTransform->rect().size();
    return static_cast<int>(_horizontal ? size.x : size.y);
}

void UIScrollRectSnapScroll::SetPagePositions() {
    _pagePositionList.clear();
    const int s = PageSize();
    // This field has two uses: it is the upper limit for a quick swipe, and Update compares it
    // with the present size to notice a resize.
    _fastSwipeThresholdMaxLimit = s;
    const int total = _pageCount * s;

    // The content is centred on the paging axis and fills the scroll view across it.
    engine::RectTransform& content = *_containerRectTransform;
    if (_horizontal) {
        content.SetAnchors({0.5f, 0}, {0.5f, 1});
        content.SetSizeDelta({static_cast<float>(total), 0});
        content.SetAnchoredPosition({static_cast<float>(total / 2), 0});
    } else {
        content.SetAnchors({0, 0.5f}, {1, 0.5f});
        content.SetSizeDelta({0, static_cast<float>(total)});
        content.SetAnchoredPosition({0, static_cast<float>(total / 2)});
    }
    content.SetPivot({0.5f, 0.5f});

    const std::vector<engine::SceneObject*>& pages = content.sceneObject()->children();
    for (int i = 0; i < _pageCount && i < static_cast<int>(pages.size()); ++i) {
        engine::RectTransform* page = pages[static_cast<size_t>(i)]->rectTransform();
        if (!page) continue;
        Vector2 anchorMin = page->anchorMin(), anchorMax = page->anchorMax(), pivot = page->pivot();
        if (_horizontal) {
            // Pages are placed around the content's centre. With three pages of 300 the total is
            // 900 and x runs -300, 0, 300; the stored content positions are the negatives, 300, 0,
            // -300, since the content moves against the page it brings into view.
            const int x = s / 2 - total / 2 + i * s;
            anchorMin.x = anchorMax.x = pivot.x = 0.5f;
            page->SetAnchors(anchorMin, anchorMax);
            page->SetPivot(pivot);
            page->SetAnchoredPosition({static_cast<float>(x), 0});
            _pagePositionList.push_back({static_cast<float>(-x), 0});
        } else {
            // The vertical axis points up, so the first page gets the highest y: three pages of
            // 300 sit at 300, 0 and -300.
            const int y = total / 2 - s / 2 - i * s;
            anchorMin.y = anchorMax.y = pivot.y = 0.5f;
            page->SetAnchors(anchorMin, anchorMax);
            page->SetPivot(pivot);
            page->SetAnchoredPosition({0, static_cast<float>(y)});
            _pagePositionList.push_back({0, static_cast<float>(-y)});
        }
    }
}

// Clamps the index, so going on from the last page stays there. _currentPage changes at once and
// not on arrival, which lets two quick presses move two pages.
void UIScrollRectSnapScroll::LerpToPage(int index) {
    if (_pagePositionList.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(_pagePositionList.size()) - 1);
    _lerpTo = _pagePositionList[static_cast<size_t>(index)];
    _lerp = true;
    _currentPage = index;
}

void UIScrollRectSnapScroll::Update() {
    if (!_containerRectTransform) return;
    // A resized window (or a layout that settled after creation) changes the page size, and pages may be
    // added after creation: lay the pages out again and keep showing the same page.
    const int pages = _containerRectTransform->sceneObject()->childCount();
    // A new layout waits until a drag is over, as it would move the content under the finger.
    if ((PageSize() != _fastSwipeThresholdMaxLimit || pages != _pageCount) && !_dragging) {
        _pageCount = pages;
        SetPagePositions();
        // If pages were removed, the last remaining one is shown. A glide under way ends in a jump
        // to its target, whose old position no longer holds.
        if (!_pagePositionList.empty()) SetPageNoAnimation(std::min(_currentPage, _pageCount - 1));
    }
    if (!_lerp) return;
    // Each frame covers a share of the remaining way: at t = 0.2 with 300 to go, the content moves
    // 60 and 240 remain. The limit of 1 keeps a long frame from overshooting.
    const float t = std::clamp(_decelerationRate * engine::Time::deltaTime(), 0.0f, 1.0f);
    Vector2 position = _containerRectTransform->anchoredPosition();
    position = position + (_lerpTo - position) * t;
    // Such steps shrink without quite arriving, so within half a unit (0.25 is its square) the
    // content is set exactly on the target and the glide ends.
    if ((position - _lerpTo).SqrMagnitude() < 0.25f) {
        position = _lerpTo;
        _lerp = false;
        if (_scrollRect) _scrollRect->StopMovement();
    }
    _containerRectTransform->SetAnchoredPosition(position);
}

// Squared distances are enough for comparing. With positions 300, 0, -300 and the content at 120,
// the distances are 180, 120 and 420, so page 1 wins; on a tie the lower index stays.
int UIScrollRectSnapScroll::GetNearestPage() const {
    if (_pagePositionList.empty()) return _currentPage;
    const Vector2 position = _containerRectTransform->anchoredPosition();
    int nearest = 0;
    float best = (_pagePositionList[0] - position).SqrMagnitude();
    for (size_t i = 1; i < _pagePositionList.size(); ++i) {
        float d = (_pagePositionList[i] - position).SqrMagnitude();
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void UIScrollRectSnapScroll::NextPage() {
    UIController::PlayButtonClick();
    LerpToPage(_currentPage + 1);
    ButtonPageCheck();
}

void UIScrollRectSnapScroll::PreviousPage() {
    UIController::PlayButtonClick();
    LerpToPage(_currentPage - 1);
    ButtonPageCheck();
}

void UIScrollRectSnapScroll::SetPage(int index) {
    UIController::PlayButtonClick();
    LerpToPage(index);
    ButtonPageCheck();
}

// Refuses an index outside the list with a warning and changes nothing, unlike LerpToPage, which
// clamps. Ending the glide matters, or Update would pull the content back towards the old target.
void UIScrollRectSnapScroll::SetPageNoAnimation(int index) {
    if (index < 0 || index >= static_cast<int>(_pagePositionList.size())) {
        Debug::LogWarning("UIScrollRectSnapScroll on " + sceneObject()->name() + " has no page " +
                          std::to_string(index));
        return;
    }
    _currentPage = index;
    _containerRectTransform->SetAnchoredPosition(_pagePositionList[static_cast<size_t>(index)]);
    _lerp = false;
    if (_scrollRect) _scrollRect->StopMovement();
    ButtonPageCheck();
}

void UIScrollRectSnapScroll::FirstPageNoAnimation() {
    SetPageNoAnimation(0);
    ButtonPageCheck();
}

void UIScrollRectSnapScroll::LastPageNoAnimation() {
    SetPageNoAnimation(_pageCount - 1);
    ButtonPageCheck();
}

// Does nothing unless both buttons are set. With three pages, page 0 locks the previous button and
// page 2 the next one, since 2 + 1 equals the count.
void UIScrollRectSnapScroll::ButtonPageCheck() {
    if (!_previousPageButton || !_nextPageButton) return;
    const bool previous = _currentPage != 0;
    _previousPageButton->SetInteractable(previous);
    FadeChild(previous, _previousPageButtonChildImage, _previousPageButtonChildText);
    const bool next = _currentPage + 1 != _pageCount;
    _nextPageButton->SetInteractable(next);
    FadeChild(next, _nextPageButtonChildImage, _nextPageButtonChildText);
}

void UIScrollRectSnapScroll::FadeChild(bool interactable, engine::Image* image, engine::Text* text) const {
    // Applied at once and whatever the time scale, so the buttons read right while the game is paused.
    const float alpha = interactable ? 1.0f : _childFadeAmount;
    if (_childType == ChildType::Image && image) image->SetAlpha(alpha);
    if (_childType == ChildType::Text && text) text->SetAlpha(alpha);
}

// Stops a running glide so that it does not pull against the finger. _dragging stays false until
// OnDrag reports real movement.
void UIScrollRectSnapScroll::OnBeginDrag(engine::PointerEventData&) {
    _dragging = false;
    _lerp = false;
}

// Only the first call of a drag records the time and position; the later ones return early, so
// OnEndDrag measures from the start of the movement.
void UIScrollRectSnapScroll::OnDrag(engine::PointerEventData&) {
    if (_dragging || !_containerRectTransform) return;
    _dragging = true;
    _timeStamp = engine::Time::unscaledTime();
    _startPosition = _containerRectTransform->anchoredPosition();
}

void UIScrollRectSnapScroll::OnEndDrag(engine::PointerEventData&) {
    if (!_containerRectTransform) return;
    const Vector2 position = _containerRectTransform->anchoredPosition();
    // A drag that never moved counts as no movement.
    const float d = !_dragging    ? 0.0f
                    : _horizontal ? _startPosition.x - position.x
                                  : position.y - _startPosition.y;
    const float duration = engine::Time::unscaledTime() - _timeStamp;
    const float distance = std::fabs(d);
    // A swipe turns one page if it is short in time, longer than the minimum and shorter than a
    // page. With pages of 300, a drag of 350 is too long for that and settles on the nearest page.
    // Without movement _timeStamp is left from an earlier drag, hence the _dragging test.
    const bool quick = _dragging && duration < _fastSwipeThresholdTime &&
                       distance > static_cast<float>(_fastSwipeThresholdDistance) &&
                       distance < static_cast<float>(_fastSwipeThresholdMaxLimit);
    // From here the pager moves the content; the scroll view's own fling would fight the glide.
    if (_scrollRect) _scrollRect->StopMovement();
    if (quick) {
        if (d > 0)
            NextPage();
        else
            PreviousPage();
    } else {
        LerpToPage(GetNearestPage());
        ButtonPageCheck();
    }
    _dragging = false;
}

}  // namespace floe
