#include "SmokeHtmlContainer.h"

SmokeHtmlContainer::SmokeHtmlContainer(SDL_Renderer* renderer, TTF_Font* font, int width)
    : _renderer(renderer), _font(font), _width(width) {}

litehtml::uint_ptr SmokeHtmlContainer::create_font(const litehtml::tchar_t*, int, int, litehtml::font_style,
                                                   unsigned int, litehtml::font_metrics* fm) {
    if (fm) {
        fm->ascent = TTF_FontAscent(_font);
        fm->descent = -TTF_FontDescent(_font);
        fm->height = TTF_FontLineSkip(_font);
        int w = 0, h = 0;
        TTF_SizeUTF8(_font, "x", &w, &h);
        fm->x_height = h / 2;
        fm->draw_spaces = true;
    }
    return reinterpret_cast<litehtml::uint_ptr>(_font);
}

int SmokeHtmlContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(_font, text, &w, &h) == 0 ? w : 0;
}

void SmokeHtmlContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr,
                                   litehtml::web_color color, const litehtml::position& pos) {
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(_font, text, SDL_Color{color.red, color.green, color.blue, color.alpha});
    if (!surface) return;  // a lone space renders to nothing
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_Rect dst{pos.x, pos.y, surface->w, surface->h};
    SDL_RenderCopy(_renderer, texture, nullptr, &dst);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
    ++_drawnRuns;
}

void SmokeHtmlContainer::get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*,
                                        litehtml::size& sz) {
    sz.width = 0;
    sz.height = 0;
}

void SmokeHtmlContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, _width, 100);
}

void SmokeHtmlContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = _width;
    media.height = media.device_height = 100;
    media.color = 8;
    media.resolution = 96;
}

void SmokeHtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture.clear();
}
