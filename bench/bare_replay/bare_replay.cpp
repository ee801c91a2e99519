// The anchor of the drawn frame's figure: a bare SDL2 program, no engine, that replays one recorded
// frame of live play (floe_bench_frame_ladder --record FOLDER) with the same clears, clips, fills,
// copies (sizes, angles, flips, blend modes, tints) and geometry, frame after frame, and reports the
// median, p99 and mean time of a frame, presented. What a naive SDL renderer pays for the game's picture.
//
//   floe_bench_bare_replay FOLDER [--window] [--frames N]
//       headless: SDL's software renderer into a surface of the recorded size (as the game's --headless)
//       --window: a window of that size, SDL's software renderer into its framebuffer (run under xvfb-run)
// Prints one line of JSON: {"frames":N,"p50_us":..,"p99_us":..,"mean_us":..,"steps":..,"textures":..}.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One recorded drawing call, parsed by Load from one line of frame.txt and played back by Replay.
// The kind decides which fields count: a fill uses area, a clip uses rect, a copy uses both. The
// rest keep their defaults, and a texture of -1 means the step draws without one.
struct Step {
    enum Kind { Clear, Clip, NoClip, Fill, Copy, CopyEx, Geometry } kind;
    int texture = -1;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color color{255, 255, 255, 255};
    SDL_Rect rect{};   // clip, or the copy's source
    SDL_FRect area{};  // fill or destination
    double angle = 0;
    SDL_FPoint centre{};
    int flip = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// A whole recording. A texture's place in the list is its id from the file, so ids that were
// skipped leave null entries. The textures belong to the renderer given to Load, and main destroys
// them before that renderer.
struct Frame {
    int width = 0, height = 0;
    std::vector<SDL_Texture*> textures;
    std::vector<Step> steps;
};

// Reads through ints because extracting straight into a Uint8 takes a single character: "255"
// would give the code of '2'. A failed read shows in the stream, which Load tests after the whole
// line is parsed.
SDL_Color Colour(std::istringstream& in) {
    int r, g, b, a;
    in >> r >> g >> b >> a;
    return {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
}

// Turns frame.txt into textures and steps, one line at a time, in file order. It needs a live
// renderer, as the textures are created while parsing. On false, error holds the reason and the
// frame may be half filled, so it must not be replayed.
bool Load(const std::string& folder, SDL_Renderer* renderer, Frame& frame, std::string& error) {
    std::ifstream file(folder + "/frame.txt");
    std::string line;
    if (!std::getline(file, line) || line != "floe-frame 1") {
        error = folder + "/frame.txt is not a recorded frame";
        return false;
    }
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        // A fresh step for each line, so nothing carries over from the line before.
        Step s{};
        int mode = 0;
        if (word == "output") {
            in >> frame.width >> frame.height;
            continue;
        }
        if (word == "texture") {
            int id, w, h;
            std::string name;
            in >> id >> w >> h >> name;
            // Widened before the multiplication so that the product is computed as size_t. A 64 x
            // 32 texture makes 2048 texels, and the read below asks for 8192 bytes.
            std::vector<Uint32> texels(static_cast<size_t>(w) * h);
            std::ifstream raw(folder + "/" + name, std::ios::binary);
            raw.read(reinterpret_cast<char*>(texels.data()), static_cast<std::streamsize>(texels.size() * 4));
            // A file shorter than the texture sets the fail state and ends the load.
            if (!raw) {
                error = "cannot read " + folder + "/" + name;
                return false;
            }
            SDL_Texture* t =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
            if (!t || SDL_UpdateTexture(t, nullptr, texels.data(), w * 4) != 0) {
                error = std::string("cannot make a texture: ") + SDL_GetError();
                return false;
            }
            // The list grows to fit the id: id 3 on an empty list makes four entries, with 0 to 2
            // null until their own lines arrive.
            if (static_cast<int>(frame.textures.size()) <= id) frame.textures.resize(id + 1, nullptr);
            frame.textures[id] = t;
            continue;
        }
        if (word == "clear") {
            s.kind = Step::Clear;
            s.color = Colour(in);
        } else if (word == "clip") {
            std::string first;
            in >> first;
            // The first word is taken as text because it is either "none" or the x of a rectangle.
            if (first == "none") {
                s.kind = Step::NoClip;
            } else {
                s.kind = Step::Clip;
                s.rect.x = std::stoi(first);
                in >> s.rect.y >> s.rect.w >> s.rect.h;
            }
        } else if (word == "fill") {
            s.kind = Step::Fill;
            in >> mode;
            s.color = Colour(in);
            in >> s.area.x >> s.area.y >> s.area.w >> s.area.h;
        } else if (word == "copy" || word == "copyex") {
            s.kind = word == "copy" ? Step::Copy : Step::CopyEx;
            in >> s.texture >> mode;
            s.color = Colour(in);
            in >> s.rect.x >> s.rect.y >> s.rect.w >> s.rect.h >> s.area.x >> s.area.y >> s.area.w >>
                s.area.h;
            // Only a copyex line carries these four extra values after the fields it shares with
            // copy. The centre is measured from the destination's top left corner.
            if (s.kind == Step::CopyEx) in >> s.angle >> s.centre.x >> s.centre.y >> s.flip;
        } else if (word == "geometry") {
            s.kind = Step::Geometry;
            int count = 0, indexCount = 0;
            in >> s.texture >> mode;
            s.color = Colour(in);
            in >> count >> indexCount;
            // The counts come before the data, so both lists can be sized first and then filled in
            // place.
            s.vertices.resize(count);
            for (SDL_Vertex& v : s.vertices) {
                int r, g, b, a;
                in >> v.position.x >> v.position.y >> r >> g >> b >> a >> v.tex_coord.x >> v.tex_coord.y;
                v.color = {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                           static_cast<Uint8>(a)};
            }
            s.indices.resize(indexCount);
            for (int& i : s.indices)
                in >> i;
        } else {
            // Blank lines and words not known here are passed over without an error.
            continue;
        }
        // One test covers every field above, since a stream that failed once stays failed.
        // Reaching the end of the line on the last number is not a failure.
        if (!in) {
            error = "a damaged line in frame.txt: " + line.substr(0, 80);
            return false;
        }
        s.blend = static_cast<SDL_BlendMode>(mode);
        // Geometry may go without a texture, while a copy may not, so a copy with texture -1 is
        // refused below.
        const bool textured =
            s.kind == Step::Copy || s.kind == Step::CopyEx || (s.kind == Step::Geometry && s.texture >= 0);
        // Textures must be declared above the steps that use them, because the check runs as each
        // line is read. With ids 0 to 3 loaded, a step naming 4 is refused. Replay relies on this
        // and indexes the list unchecked.
        if (textured && (s.texture < 0 || s.texture >= static_cast<int>(frame.textures.size()) ||
                         !frame.textures[s.texture])) {
            error = "a step names a texture the file does not hold: " + line.substr(0, 80);
            return false;
        }
        frame.steps.push_back(std::move(s));
    }
    if (frame.width <= 0 || frame.height <= 0 || frame.steps.empty()) {
        error = folder + "/frame.txt holds no frame";
        return false;
    }
    return true;
}

// Draws the steps in recorded order and presents. Colour, blend mode and tint are state that SDL
// keeps, so each drawing step sets what it needs again instead of trusting the step before.
void Replay(SDL_Renderer* r, const Frame& frame) {
    for (const Step& s : frame.steps) {
        SDL_Texture* t = s.texture >= 0 ? frame.textures[s.texture] : nullptr;
        switch (s.kind) {
            case Step::Clear:
                SDL_SetRenderDrawColor(r, s.color.r, s.color.g, s.color.b, s.color.a);
                SDL_RenderClear(r);
                break;
            case Step::Clip:
                // The clip holds for the following steps until another clip or a "none" replaces
                // it, even into the next call.
                SDL_RenderSetClipRect(r, &s.rect);
                break;
            case Step::NoClip:
                SDL_RenderSetClipRect(r, nullptr);
                break;
            case Step::Fill:
                SDL_SetRenderDrawBlendMode(r, s.blend);
                SDL_SetRenderDrawColor(r, s.color.r, s.color.g, s.color.b, s.color.a);
                SDL_RenderFillRectF(r, &s.area);
                break;
            case Step::Copy:
            case Step::CopyEx:
                // Tint, alpha and blend mode live on the texture, which several steps may share
                // with different values.
                SDL_SetTextureColorMod(t, s.color.r, s.color.g, s.color.b);
                SDL_SetTextureAlphaMod(t, s.color.a);
                SDL_SetTextureBlendMode(t, s.blend);
                if (s.kind == Step::Copy)
                    SDL_RenderCopyF(r, t, &s.rect, &s.area);
                else
                    SDL_RenderCopyExF(r, t, &s.rect, &s.area, s.angle, &s.centre,
                                      static_cast<SDL_RendererFlip>(s.flip));
                break;
            case Step::Geometry:
                // SDL takes the blend mode from the texture when there is one, and from the
                // renderer's draw state otherwise.
                if (t) {
                    SDL_SetTextureColorMod(t, s.color.r, s.color.g, s.color.b);
                    SDL_SetTextureAlphaMod(t, s.color.a);
                    SDL_SetTextureBlendMode(t, s.blend);
                } else {
                    SDL_SetRenderDrawBlendMode(r, s.blend);
                }
                // Without indices SDL takes the vertices in order, three to a triangle.
                SDL_RenderGeometry(r, t, s.vertices.data(), static_cast<int>(s.vertices.size()),
                                   s.indices.empty() ? nullptr : s.indices.data(),
                                   static_cast<int>(s.indices.size()));
                break;
        }
    }
    // SDL may queue draws until the present, so it belongs inside the timed call: without it, part
    // of the drawing could go unmeasured.
    SDL_RenderPresent(r);
}

}  // namespace

// Parses the options, makes a target of the recorded size, loads the frame into it, then warms up,
// measures and reports. Returns 2 for a missing folder and 1 when SDL or the recording fails.
int main(int argc, char** argv) {
    std::string folder;
    bool window = false;
    // The count is kept at 1 or more: "--frames 0" or a word that is no number gives 1, so the
    // percentiles below have a time to pick.
    int frames = 1200;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            window = true;
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else
            folder = argv[i];
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: floe_bench_bare_replay FOLDER [--window] [--frames N]\n");
        return 2;
    }
    // Hints for the video driver must be set before SDL_Init, which chooses it. The dummy driver
    // needs no display.
    if (!window) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // A software renderer into the window's own framebuffer, as the game's window uses without a GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floe_bench_bare_replay: %s\n", SDL_GetError());
        return 1;
    }
    // The output size comes from the file; read it first with a throw-away renderer's worth of parsing.
    int width = 0, height = 0;
    {
        // Load needs a renderer, and the renderer needs a target of the right size, so the size
        // has to be known before either. A file that cannot be opened leaves both at 0 and is
        // caught below.
        std::ifstream file(folder + "/frame.txt");
        std::string line;
        while (std::getline(file, line))
            if (std::sscanf(line.c_str(), "output %d %d", &width, &height) == 2) break;
    }
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "floe_bench_bare_replay: %s/frame.txt holds no output size\n", folder.c_str());
        return 1;
    }
    SDL_Surface* surface = nullptr;
    SDL_Window* win = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (window) {
        win = SDL_CreateWindow("bare replay", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               0);
        if (win) renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    // Also catches a window or surface that could not be made, since the renderer then stays null.
    if (!renderer) {
        std::fprintf(stderr, "floe_bench_bare_replay: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    Frame frame;
    std::string error;
    if (!Load(folder, renderer, frame, error)) {
        std::fprintf(stderr, "floe_bench_bare_replay: %s\n", error.c_str());
        return 1;
    }
    for (int i = 0; i < 30; ++i)  // warm caches, as the game's frames are warm
        Replay(renderer, frame);
    std::vector<double> times;
    // Reserved up front so that the list does not reallocate between measured frames.
    times.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        Replay(renderer, frame);
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        // After the time is taken, so handling window events stays out of the figure.
        SDL_PumpEvents();
    }
    double sum = 0;
    for (double t : times)
        sum += t;
    // Sorted so that a percentile is an index. With 1200 frames the median is entry 600 and p99 is
    // entry 1188, with 11 entries after it; with one frame both are entry 0.
    std::sort(times.begin(), times.end());
    std::printf(
        "{\"frames\":%d,\"width\":%d,\"height\":%d,\"target\":\"%s\",\"p50_us\":%.1f,\"p99_us\":%.1f,"
        "\"mean_us\":%.1f,\"steps\":%zu,\"textures\":%zu}\n",
        frames, width, height, window ? "window" : "headless", times[times.size() / 2],
        times[std::min(times.size() - 1, times.size() * 99 / 100)], sum / times.size(), frame.steps.size(),
        frame.textures.size());
    // Textures go before their renderer, because destroying the renderer frees the ones it still
    // holds. The surface and window go after it, as it draws into them.
    for (SDL_Texture* t : frame.textures)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (win) SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
