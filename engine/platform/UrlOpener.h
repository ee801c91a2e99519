#pragma once
// Hands an address to the player's browser. The desktop asks SDL (the system's browser); the browser
// build opens a new tab that cannot reach back into the game's page (browser/UrlOpener.cpp).

#include <string>

namespace engine {

class UrlOpener {
  public:
    // False, with the reason in `error`, when the address could not be handed on.
    static bool Open(const std::string& url, std::string& error);
};

}  // namespace engine
