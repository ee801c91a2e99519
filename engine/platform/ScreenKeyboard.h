#pragma once
// Text input while a field is being edited. On the desktop that is SDL's text input (ScreenKeyboard.cpp);
// in a phone's browser the keyboard only comes up for a focused text element of the page, so the browser
// build focuses a hidden one and passes what is typed into it on as SDL text and backspace events
// (browser/ScreenKeyboard.cpp, with browser/shell/pre.js).

namespace engine {

class ScreenKeyboard {
  public:
    static void Show();
    static void Hide();
};

}  // namespace engine
