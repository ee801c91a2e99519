#pragma once
// The controls of one screen, as keys and pads reach them. The event system gives the focus to the
// controls of the top-most scope that shows (the last drawn one with a control on screen), so a dialog
// keeps the focus inside itself and a screen sliding out no longer has it. A scope that comes on screen
// focuses its first control; one that was only covered (by a dialog, an opened list) gets back the
// control it had.

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Button;
class Selectable;
class SceneObject;

class SelectionScope final : public Component {
  public:
    struct Def {
        // What has the focus when the scope comes on screen: a control, or the first control below an
        // object in reading order (cards a screen makes itself). nullptr: the first control of the scope.
        SceneObject* firstSelected = nullptr;
        // Further main controls, most wanted first: when the focused control goes away the focus goes to
        // the first of firstSelected and these that can take it, and moves there when one shows up later
        // (PLAY replacing Next on a tutorial's last page).
        std::vector<SceneObject*> mainControls;
        // Off: the keys belong to something else while this scope is on top (a run's HUD), so no control
        // has the focus and no key is taken.
        bool navigation = true;
        // Pressed by the back key and pad B (and a pad's Start) where the scope has no back of its own.
        Button* cancelButton = nullptr;
        // Pressed by left and right (a page view's own buttons), before the focus moves sideways.
        Button* previousButton = nullptr;
        Button* nextButton = nullptr;
        // On: keys the scope acts on still reach the game as well (a tutorial whose pages are practised
        // with the run's own keys).
        bool sharesKeys = false;
    };
    SelectionScope() : SelectionScope(Def{}) {}
    explicit SelectionScope(const Def& def);
    ~SelectionScope() override;

    // Controls outside the scope that are its own while it is on top (a coin bar's button drawn over
    // several screens). They do not make the scope count as showing.
    void ShareControls(SceneObject* root);
    const std::vector<SceneObject*>& sharedControls() const { return _shared; }
    SceneObject* firstSelected() const { return _firstSelected; }
    const std::vector<SceneObject*>& mainControls() const { return _mainControls; }
    bool navigation() const { return _navigation; }
    Button* cancelButton() const { return _cancelButton; }
    Button* previousButton() const { return _previousButton; }
    Button* nextButton() const { return _nextButton; }
    bool sharesKeys() const { return _sharesKeys; }

    // The current engine's enabled scopes.
    static const std::vector<SelectionScope*>& all();

    // Kept by the event system: the control the scope had when it was last on top, and whether it showed.
    SceneObject* remembered() const { return _remembered; }
    void Remember(SceneObject* object) { _remembered = object; }
    bool wasShowing() const { return _wasShowing; }
    void SetWasShowing(bool showing) { _wasShowing = showing; }

    void OnObjectDestroyed(SceneObject* object);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    SceneObject* _firstSelected;
    std::vector<SceneObject*> _mainControls;
    std::vector<SceneObject*> _shared;
    bool _navigation;
    Button* _cancelButton;
    Button* _previousButton;
    Button* _nextButton;
    bool _sharesKeys;
    SceneObject* _remembered = nullptr;
    bool _wasShowing = false;
};

}  // namespace engine
