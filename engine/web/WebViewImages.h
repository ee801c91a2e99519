#pragma once
// The pictures of a web view's page, by address: data: addresses are decoded at once; https ones are
// fetched with the game's HttpClient (its TLS checks, time-out and size cap) without blocking the frame,
// and the page is drawn again when they arrive. Plain http is fetched only from this machine (a local
// test server), as phones' web views refuse cleartext elsewhere. Only PNG, JPEG and GIF are read, and a
// picture's size is checked from its header before it is decoded, so a small file cannot unpack into
// a huge one.

#include <map>
#include <memory>
#include <string>

#include "engine/platform/HttpRequest.h"

struct SDL_Surface;

namespace engine {

class WebViewImages {
  public:
    // Larger pictures are refused.
    static constexpr int kMaxSide = 4096;
    static constexpr long kMaxPixels = 4L * 1024 * 1024;

    WebViewImages();
    ~WebViewImages();
    WebViewImages(const WebViewImages&) = delete;
    WebViewImages& operator=(const WebViewImages&) = delete;

    // Starts getting the picture at an absolute address (once per address).
    void Request(const std::string& url);
    // The decoded picture (32-bit ARGB, straight alpha), or nullptr while it is loading or when it failed.
    SDL_Surface* Get(const std::string& url) const;
    // Moves the fetches along; true when a picture became ready since the last call.
    bool Poll();
    bool loading() const;
    // Forgets every picture (a new page).
    void Clear();

    // A decoded picture from the bytes of a PNG, JPEG or GIF file; nullptr, with the reason, otherwise.
    static SDL_Surface* Decode(const std::string& bytes, std::string* error);
    // The bytes of a data: address; false for a malformed one.
    static bool DecodeDataUrl(const std::string& url, std::string& bytes);

  private:
    struct Entry {
        HttpRequest request;
        SDL_Surface* surface = nullptr;
        bool loading = false;
    };
    std::map<std::string, std::unique_ptr<Entry>> _entries;
};

}  // namespace engine
