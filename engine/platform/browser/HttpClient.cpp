// The browser build's HTTP client: each GET is the page's own fetch(), which runs while the game waits
// for the next animation frame. The page keeps each request's outcome until Poll collects it, so nothing
// calls back into the game from a promise.
//
// The same rules as the desktop client: only http and https, plain http only to this machine, a time-out
// over the whole transfer, a cap on the reply's size (read as it streams in), no redirect from https to
// anything else. The browser verifies TLS itself and sends no cookies or credentials. A server on
// another origin must allow the page with CORS; a refusal looks like a failed connection, as the
// browser tells the page nothing more.

#include "engine/platform/HttpClient.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

// clang-format off
// 0: not an absolute address; 1: https; 2: http to this machine; 3: http elsewhere; 4: another scheme.
EM_JS(int, floe_http_classify, (const char* urlPtr), {
    let url;
    try { url = new URL(UTF8ToString(urlPtr)); } catch (e) { return 0; }
    if (url.protocol === 'https:') return 1;
    if (url.protocol !== 'http:') return 4;
    const h = url.hostname.toLowerCase();
    const parts = h.split('.');
    const v4 = parts.length === 4 && parts.every((p) => p !== "" && String(Number(p)) === p && Number(p) < 256);
    const loopback = h === 'localhost' || h === '[::1]' || (v4 && parts[0] === '127');
    return loopback ? 2 : 3;
});

// Error codes as HttpError numbers them: 0 None, 2 SchemeNotAllowed, 3 Connect, 4 Timeout, 6 TooLarge,
// 7 TooManyRedirects, 8 Protocol, 9 Cancelled. The headers are handed over as "name: value" lines.
EM_JS(int, floe_http_start, (const char* urlPtr, const char* headersPtr, double timeoutMs, double maxBytes,
                             int maxRedirects, int httpsOnly), {
    const all = Module.floeHttp || (Module.floeHttp = { next: 1, requests: {} });
    const id = all.next++;
    const r = { done: false, status: 0, error: 0, errorText: "", headers: "", body: new Uint8Array(0),
                url: "", controller: new AbortController(), why: 0 };
    all.requests[id] = r;
    const finish = (error, text) => {
        if (r.done) return;
        r.done = true;
        r.error = error;
        r.errorText = text;
        if (error !== 0) r.body = new Uint8Array(0);
        clearTimeout(r.timer);
    };
    const texts = { 4: 'no reply within ' + Math.round(timeoutMs) + ' ms',
                    6: 'the reply is larger than ' + maxBytes + ' bytes; the transfer was stopped',
                    9: 'the request was cancelled' };
    const stop = (why) => { r.why = why; r.controller.abort(); finish(why, texts[why]); };
    r.stop = stop;
    r.timer = setTimeout(() => stop(4), timeoutMs);
    const headers = new Headers();
    for (const line of UTF8ToString(headersPtr).split('\n')) {
        const colon = line.indexOf(':');
        if (colon > 0) headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
    }
    const url = UTF8ToString(urlPtr);
    const init = { method: 'GET', headers, credentials: 'omit', cache: 'no-store', signal: r.controller.signal,
                   redirect: maxRedirects > 0 ? 'follow' : 'manual', referrerPolicy: 'no-referrer' };
    (async () => {
        const res = await fetch(url, init);
        if (res.type === 'opaqueredirect') return finish(7, 'the server redirected and no redirect is allowed');
        r.url = res.url || url;
        if (httpsOnly && !r.url.startsWith('https:')) return finish(2, 'a redirect left https');
        r.status = res.status;
        let lines = "";
        res.headers.forEach((value, name) => { lines += name + ': ' + value + '\n'; });
        r.headers = lines;
        const declared = Number(res.headers.get('content-length'));
        if (declared > maxBytes) { stop(6); return; }
        const chunks = [];
        let size = 0;
        if (res.body) {
            const reader = res.body.getReader();
            for (;;) {
                const { done, value } = await reader.read();
                if (done) break;
                size += value.length;
                if (size > maxBytes) { stop(6); return; }
                chunks.push(value);
            }
        }
        const body = new Uint8Array(size);
        let at = 0;
        for (const c of chunks) { body.set(c, at); at += c.length; }
        r.body = body;
        finish(0, "");
    })().catch((e) => {
        if (r.done) return;  // stopped: time-out, size or cancel
        if (e && e.name === 'TypeError')
            return finish(3, 'the server could not be reached, or it does not allow this page (CORS): ' + e.message);
        finish(8, String(e && e.message || e));
    });
    return id;
});

EM_JS(int, floe_http_done, (int id), {
    const r = Module.floeHttp.requests[id];
    return !r || r.done ? 1 : 0;
});

EM_JS(int, floe_http_error, (int id), {
    const r = Module.floeHttp.requests[id];
    return r ? r.error : 9;
});

EM_JS(int, floe_http_status, (int id), {
    const r = Module.floeHttp.requests[id];
    return r ? r.status : 0;
});

// Part 0: the body; 1: the header lines; 2: the error text; 3: the address the reply came from.
EM_JS(int, floe_http_part_size, (int id, int part), {
    const r = Module.floeHttp.requests[id];
    if (!r) return 0;
    if (part === 0) return r.body.length;
    const text = [r.headers, r.errorText, r.url][part - 1] || "";
    r.encoded = new TextEncoder().encode(text);
    return r.encoded.length;
});

EM_JS(void, floe_http_part_copy, (int id, int part, char* out), {
    const r = Module.floeHttp.requests[id];
    if (!r) return;
    HEAPU8.set(part === 0 ? r.body : r.encoded, out);
});

EM_JS(void, floe_http_cancel, (int id), {
    const r = Module.floeHttp.requests[id];
    if (r && !r.done) r.stop(9);
});

EM_JS(void, floe_http_release, (int id), {
    delete Module.floeHttp.requests[id];
});
// clang-format on

namespace engine {

namespace {

// The page reports errors by these numbers.
static_assert(static_cast<int>(HttpError::SchemeNotAllowed) == 2 &&
              static_cast<int>(HttpError::Connect) == 3 && static_cast<int>(HttpError::Timeout) == 4 &&
              static_cast<int>(HttpError::TooLarge) == 6 &&
              static_cast<int>(HttpError::TooManyRedirects) == 7 &&
              static_cast<int>(HttpError::Protocol) == 8 && static_cast<int>(HttpError::Cancelled) == 9);

HttpClient* gCurrent = nullptr;

// Drops the query from an address for the log: the feed's query carries the device's data.
std::string ForLog(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

std::string Part(int id, int part) {
    std::string text(static_cast<size_t>(floe_http_part_size(id, part)), '\0');
    if (!text.empty()) floe_http_part_copy(id, part, text.data());
    return text;
}

std::shared_ptr<detail::HttpTransfer> Refused(const std::string& url, HttpError error, std::string text) {
    auto t = std::make_shared<detail::HttpTransfer>();
    t->url = url;
    t->done = true;
    t->error = error;
    t->errorText = std::move(text);
    Log::Info(fmt::format("HTTP GET {} refused: {}", ForLog(url), t->errorText));
    return t;
}

std::vector<HttpHeader> ParseHeaders(const std::string& lines) {
    std::vector<HttpHeader> headers;
    size_t start = 0;
    for (size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = lines.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        size_t value = line.find_first_not_of(' ', colon + 1);
        headers.push_back({line.substr(0, colon), value == std::string::npos ? "" : line.substr(value)});
    }
    return headers;
}

}  // namespace

HttpClient::HttpClient(Engine* engine) : _engine(engine) {
    if (_engine) _engine->AddModule(this);
    gCurrent = this;
}

HttpClient::~HttpClient() {
    while (!_active.empty())
        Cancel(*_active.back());
    if (_engine && Engine::Current() == _engine) _engine->RemoveModule(this);
    if (gCurrent == this) gCurrent = nullptr;
}

HttpClient* HttpClient::Current() {
    return gCurrent;
}

HttpRequest HttpClient::Request(const std::string& url, const HttpRequestOptions& options) {
    const int kind = floe_http_classify(url.c_str());
    if (kind == 0) return HttpRequest(Refused(url, HttpError::InvalidUrl, "not a valid absolute address"));
    if (kind == 4)
        return HttpRequest(Refused(url, HttpError::SchemeNotAllowed, "only http and https are allowed"));
    // Cleartext goes nowhere but this machine (the designers' local feed server): anything on the way
    // could read the device's data in the query or swap the page.
    if (kind == 3)
        return HttpRequest(Refused(url, HttpError::SchemeNotAllowed,
                                   "plain http is only allowed to this machine; use https"));
    if (Application::internetReachability() == NetworkReachability::NotReachable && kind != 2)
        return HttpRequest(Refused(url, HttpError::Connect, "the internet is not reachable (offline)"));

    std::string headerLines;
    for (const std::string& line : options.headers)
        headerLines += line + "\n";
    auto t = std::make_shared<detail::HttpTransfer>();
    t->owner = this;
    t->url = url;
    t->maxBodyBytes = options.maxBodyBytes;
    const double timeoutMs = std::max(1.0, std::round(static_cast<double>(options.timeoutSeconds) * 1000.0));
    t->fetchId =
        floe_http_start(url.c_str(), headerLines.c_str(), timeoutMs,
                        static_cast<double>(options.maxBodyBytes), options.maxRedirects, kind == 1 ? 1 : 0);
    _active.push_back(t);
    return HttpRequest(std::move(t));
}

void HttpClient::Poll() {
    // Finish may remove entries, so walk a copy.
    std::vector<std::shared_ptr<detail::HttpTransfer>> active = _active;
    for (const auto& t : active)
        if (t->fetchId && floe_http_done(t->fetchId)) Finish(*t, floe_http_error(t->fetchId));
}

void HttpClient::Finish(detail::HttpTransfer& t, int errorCode) {
    const int id = t.fetchId;
    t.status = floe_http_status(id);
    t.effectiveUrl = Part(id, 3);
    t.headers = ParseHeaders(Part(id, 1));
    t.error = static_cast<HttpError>(errorCode);
    if (t.error == HttpError::None) {
        t.body = Part(id, 0);
    } else {
        t.errorText = Part(id, 2);
        Log::Info(
            fmt::format("HTTP GET {} failed ({}): {}", ForLog(t.url), HttpErrorName(t.error), t.errorText));
    }
    Release(t);
}

void HttpClient::Cancel(detail::HttpTransfer& t) {
    if (t.fetchId) floe_http_cancel(t.fetchId);
    t.error = HttpError::Cancelled;
    t.errorText = "the request was cancelled";
    t.body.clear();
    Release(t);
}

void HttpClient::Release(detail::HttpTransfer& t) {
    if (t.fetchId) floe_http_release(t.fetchId);
    t.fetchId = 0;
    t.owner = nullptr;
    t.done = true;
    // Last, since this may drop the final reference to `t`.
    auto it = std::find_if(_active.begin(), _active.end(), [&](const auto& p) { return p.get() == &t; });
    if (it != _active.end()) _active.erase(it);
}

}  // namespace engine
