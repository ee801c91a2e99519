#pragma once
// Our litehtml document container: lays a page out in CSS pixels and paints it into a 32-bit surface at
// `scale` device pixels per CSS pixel. Text is Quicksand through SDL_ttf (every family maps to it);
// backgrounds, solid borders (other styles are drawn solid), list bullets and pictures (WebViewImages)
// are painted by hand. The surface ends up premultiplied; Unpremultiply turns it back for a texture.
//
// No script runs, external style sheets are not fetched, and the page cannot scroll or zoom.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <litehtml.h>

namespace engine {

class WebViewFonts;
class WebViewImages;

class WebViewContainer final : public litehtml::document_container {
  public:
    WebViewContainer(WebViewFonts& fonts, WebViewImages& images);
    ~WebViewContainer();

    // The style sheet every page starts from (what a browser's defaults give).
    static const char* MasterStyleSheet();

    void SetScale(float devicePixelsPerCssPixel) {
        _scale = devicePixelsPerCssPixel > 0 ? devicePixelsPerCssPixel : 1;
    }
    float scale() const { return _scale; }
    void SetViewport(int cssWidth, int cssHeight);
    void SetBaseUrl(const std::string& url) { _baseUrl = url; }
    const std::string& baseUrl() const { return _baseUrl; }
    // The absolute address of `src` against `base` (or the page's base address when empty).
    std::string Resolve(const std::string& src, const std::string& base = {}) const;

    // Paints `document` into `target` (ARGB8888), which is first filled with `background`.
    void Paint(litehtml::document& document, SDL_Surface* target, SDL_Color background);
    static void Unpremultiply(SDL_Surface* surface);

    // Told the absolute address of a link the player activated.
    std::function<void(const std::string& url)> onAnchorClick;

    // ---- litehtml::document_container ------------------------------------------------------------------
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
        const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

  private:
    struct Font;
    SDL_Rect ToDevice(const litehtml::position& p) const;
    void ApplyClip();
    void Fill(SDL_Rect rect, litehtml::web_color color);
    void FillDisc(SDL_Rect rect, litehtml::web_color color, bool ring);
    void DrawImage(SDL_Surface* image, SDL_Rect dest);

    WebViewFonts& _fonts;
    WebViewImages& _images;
    float _scale = 1;
    int _viewportWidth = 320;
    int _viewportHeight = 50;
    std::string _baseUrl;
    SDL_Surface* _target = nullptr;
    std::vector<SDL_Rect> _clips;
    std::vector<std::unique_ptr<Font>> _fontList;
    bool _importWarned = false;
};

}  // namespace engine
