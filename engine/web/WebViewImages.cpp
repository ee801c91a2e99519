/*
 * Turns picture addresses into SDL surfaces and keeps one entry for each address. Request either
 * decodes a data: address on the spot or starts a fetch, which Poll later finishes by passing the
 * body to the same Decode. Get only looks up the result, so a fetched picture stays null until
 * Poll has run after its request is done. Decode reads the size from the header first and refuses
 * oversized pictures before SDL_image sees them.
 */
#include "engine/web/WebViewImages.h"

#include <SDL.h>
#include <arpa/inet.h>

#include <cctype>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/ImageLibrary.h"

namespace engine {

namespace {

// Only `s` is lowered, so `prefix` must be given in lower case. A string shorter than the prefix
// does not match.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Drops the query from an address for the log.
std::string ForLog(const std::string& url) {
    // A data: address holds the whole picture, so it is never written out.
    if (StartsWithNoCase(url, "data:")) return "a data: picture";
    return url.substr(0, url.find_first_of("?#"));
}

uint32_t Be32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// Width and height from the file's header, without decoding it.
bool HeaderSize(const std::string& b, long& w, long& h, std::string& kind) {
    auto u8 = [&](size_t i) { return static_cast<uint8_t>(b[i]); };
    // The signature takes 8 bytes, then the first chunk has a 4-byte length and its type at 12,
    // which puts the big-endian width at 16 and height at 20.
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0) {
        kind = "PNG";
        w = Be32(b, 16), h = Be32(b, 20);
        return true;
    }
    if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
        kind = "GIF";
        // GIF stores the low byte first: bytes 0x40 0x01 give 0x40 + 0x100 = 320.
        w = u8(6) | (u8(7) << 8), h = u8(8) | (u8(9) << 8);
        return true;
    }
    if (b.size() >= 4 && u8(0) == 0xFF && u8(1) == 0xD8) {
        kind = "JPEG";
        // Walk the segments to the frame header (SOF0..SOF15 but not DHT, JPG or DAC).
        size_t i = 2;
        // The bound covers the furthest byte read below, i + 8, so a truncated file ends the walk
        // instead of being read past its end.
        while (i + 9 < b.size()) {
            if (u8(i) != 0xFF) return false;
            uint8_t marker = u8(i + 1);
            // A marker may be preceded by extra 0xFF fill bytes; step over them one at a time.
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            size_t length = (u8(i + 2) << 8) | u8(i + 3);
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                h = (u8(i + 5) << 8) | u8(i + 6);
                w = (u8(i + 7) << 8) | u8(i + 8);
                return true;
            }
            if (length < 2) return false;
            // The length counts its own two bytes but not the marker's two: a segment at 2 with
            // length 16 puts the next marker at 20.
            i += 2 + length;
        }
        return false;
    }
    return false;
}

// Plain http only reaches this machine (a designer's local feed server), as phones allow cleartext
// traffic to nowhere else by default.
bool IsLoopbackHttp(const std::string& url) {
    if (!StartsWithNoCase(url, "http://")) return false;
    std::string authority = url.substr(7, url.find_first_of("/?#", 7) - 7);
    std::string host =
        authority.substr(authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    if (!host.empty() && host[0] == '[') {
        // An IPv6 host keeps its brackets, since its own colons must not be taken for the start of
        // a port. Without a closing bracket the host becomes empty and matches nothing.
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    in_addr v4{};
    bool loopbackV4 = inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
    return host == "localhost" || host == "[::1]" || loopbackV4;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

WebViewImages::WebViewImages() = default;

WebViewImages::~WebViewImages() {
    Clear();
}

// The entries own their surfaces, so pointers obtained from Get are invalid after this.
void WebViewImages::Clear() {
    for (auto& [url, e] : _entries)
        if (e->surface) SDL_FreeSurface(e->surface);
    _entries.clear();
}

// The caller owns the returned surface and must free it; `error` may be null.
SDL_Surface* WebViewImages::Decode(const std::string& bytes, std::string* error) {
    long w = 0, h = 0;
    std::string kind;
    if (!HeaderSize(bytes, w, h, kind)) {
        if (error) *error = "not a PNG, JPEG or GIF picture";
        return nullptr;
    }
    // The sides are tested before the product, which keeps w * h from overflowing. The area limit
    // is the tighter one: 4096 x 1024 is exactly 4194304 pixels and passes, while 4096 x 2048 is
    // refused.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
        if (error)
            *error = kind + " of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large";
        return nullptr;
    }
    const ImageLibrary* image = ImageLibrary::Get();
    if (!image) {
        if (error) *error = "cannot be decoded: SDL_image is not available";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? image->load_rw(rw, 1) : nullptr;
    if (!loaded) {
        if (error) *error = std::string("cannot be decoded: ") + SDL_GetError();
        return nullptr;
    }
    // Converting gives callers one pixel layout whatever the file held; the loaded surface is
    // freed whether or not this works.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb && error) *error = std::string("cannot be converted: ") + SDL_GetError();
    if (argb) SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
    return argb;
}

bool WebViewImages::DecodeDataUrl(const std::string& url, std::string& bytes) {
    if (!StartsWithNoCase(url, "data:")) return false;
    size_t comma = url.find(',');
    if (comma == std::string::npos) return false;
    std::string meta = url.substr(5, comma - 5);
    std::string data = url.substr(comma + 1);
    // ";base64" is 7 characters long, so matching the last 7 as a prefix tests that the header
    // ends with it.
    bool base64 = meta.size() >= 7 && StartsWithNoCase(meta.substr(meta.size() - 7), ";base64");
    // Percent escapes first: they may also appear inside base64 (%2B).
    std::string unescaped;
    for (size_t i = 0; i < data.size(); ++i) {
        // %2B becomes 2 * 16 + 11 = 43, a '+'. A '%' without two hex digits after it is kept as it
        // stands.
        if (data[i] == '%' && i + 2 < data.size() && HexValue(data[i + 1]) >= 0 &&
            HexValue(data[i + 2]) >= 0) {
            unescaped += static_cast<char>(HexValue(data[i + 1]) * 16 + HexValue(data[i + 2]));
            i += 2;
        } else {
            unescaped += data[i];
        }
    }
    if (!base64) {
        bytes = std::move(unescaped);
        return true;
    }
    std::string compact;
    for (char c : unescaped)
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    auto decoded = Base64::Decode(compact);
    if (!decoded) return false;
    bytes.assign(decoded->begin(), decoded->end());
    return true;
}

void WebViewImages::Request(const std::string& url) {
    // Failed addresses have an entry too, so they are neither fetched nor logged again until
    // Clear.
    if (url.empty() || _entries.count(url)) return;
    auto entry = std::make_unique<Entry>();
    if (StartsWithNoCase(url, "data:")) {
        std::string bytes, error;
        if (!DecodeDataUrl(url, bytes)) {
            Log::Warning("Web view: a data: picture address is malformed");
        } else if (!(entry->surface = Decode(bytes, &error))) {
            Log::Warning("Web view: a data: picture " + error);
        }
    } else if (StartsWithNoCase(url, "https://") || IsLoopbackHttp(url)) {
        if (HttpClient* client = HttpClient::Current()) {
            entry->request = client->Request(url);
            entry->loading = true;
        } else {
            Log::Warning("Web view: no HTTP client to fetch " + ForLog(url));
        }
    } else {
        Log::Warning("Web view: pictures come only from https or data: addresses, not " + ForLog(url));
    }
    _entries[url] = std::move(entry);
}

SDL_Surface* WebViewImages::Get(const std::string& url) const {
    auto it = _entries.find(url);
    return it == _entries.end() ? nullptr : it->second->surface;
}

bool WebViewImages::loading() const {
    for (auto& [url, e] : _entries)
        if (e->loading) return true;
    return false;
}

bool WebViewImages::Poll() {
    bool arrived = false;
    for (auto& [url, e] : _entries) {
        if (!e->loading || !e->request.isDone()) continue;
        // Cleared before the outcome is examined, so each fetch is handled once and a failed one
        // no longer counts as loading.
        e->loading = false;
        if (!e->request.succeeded()) {
            Log::Warning("Web view: cannot fetch " + ForLog(url) + ": " + e->request.errorText());
        } else if (e->request.statusCode() != 200) {
            Log::Warning("Web view: " + ForLog(url) + " answered " + std::to_string(e->request.statusCode()));
        } else {
            std::string error;
            e->surface = Decode(e->request.body(), &error);
            if (e->surface)
                arrived = true;
            else
                Log::Warning("Web view: the picture " + ForLog(url) + " " + error);
        }
        // The body has been decoded into its own surface by now, so the finished request can be
        // replaced with an empty one.
        e->request = HttpRequest();
    }
    return arrived;
}

}  // namespace engine
