#include "engine/ui/SelectionScope.h"

#include <algorithm>

#include "engine/core/EngineList.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {

std::vector<SelectionScope*>& Scopes() {
    return EngineList<SelectionScope>::Of();
}

}  // namespace

SelectionScope::SelectionScope(const Def& def)
    : _firstSelected(def.firstSelected),
      _mainControls(def.mainControls),
      _navigation(def.navigation),
      _cancelButton(def.cancelButton),
      _previousButton(def.previousButton),
      _nextButton(def.nextButton),
      _sharesKeys(def.sharesKeys) {}

SelectionScope::~SelectionScope() {
    std::erase(Scopes(), this);
}

const std::vector<SelectionScope*>& SelectionScope::all() {
    return Scopes();
}

void SelectionScope::ShareControls(SceneObject* root) {
    if (root && std::find(_shared.begin(), _shared.end(), root) == _shared.end()) _shared.push_back(root);
}

void SelectionScope::OnEnable() {
    if (std::find(Scopes().begin(), Scopes().end(), this) == Scopes().end()) Scopes().push_back(this);
}

void SelectionScope::OnDisable() {
    std::erase(Scopes(), this);
    _wasShowing = false;
    _remembered = nullptr;
}

void SelectionScope::OnObjectDestroyed(SceneObject* object) {
    if (_remembered == object) _remembered = nullptr;
    if (_firstSelected == object) _firstSelected = nullptr;
    std::erase(_mainControls, object);
    std::erase(_shared, object);
    for (Button** b : {&_cancelButton, &_previousButton, &_nextButton})
        if (*b && (*b)->sceneObject() == object) *b = nullptr;
}

}  // namespace engine
