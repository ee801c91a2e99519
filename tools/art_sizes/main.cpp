// floe_art_sizes: plays seeded bot sessions of the game headless at phone sizes and writes the raster
// sizes it made of each SVG file, for the art baked for the browser (scripts/record-art-sizes.sh).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/art_sizes/BotSession.h"
#include "tools/art_sizes/DrawnSizes.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: floe_art_sizes OUT.json [--seconds S] [--seeds N,N,...] [--sizes WxH,WxH,...]\n"
                 "  defaults: --seconds 300 --seeds 1,2 --sizes 540x960,1080x1920\n");
    return 2;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    return parts;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    char x = 0;
    std::istringstream in(text);
    return (in >> w >> x >> h) && x == 'x' && in.peek() == EOF && w > 0 && h > 0 && w <= 4096 && h <= 4096;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return Usage();
    const std::string out = argv[1];
    double seconds = 300;
    std::vector<uint64_t> seeds{1, 2};
    std::vector<std::pair<int, int>> sizes{{540, 960}, {1080, 1920}};
    for (int i = 2; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[i + 1];
        char* end = nullptr;
        if (option == "--seconds") {
            seconds = std::strtod(value.c_str(), &end);
            if (*end || !(seconds > 0)) return Usage();
        } else if (option == "--seeds") {
            seeds.clear();
            for (const std::string& s : Split(value)) {
                seeds.push_back(std::strtoull(s.c_str(), &end, 10));
                if (s.empty() || *end) return Usage();
            }
        } else if (option == "--sizes") {
            sizes.clear();
            for (const std::string& s : Split(value)) {
                int w = 0, h = 0;
                if (!ParseSize(s, w, h)) return Usage();
                sizes.push_back({w, h});
            }
        } else {
            return Usage();
        }
    }

    floe::art::DrawnSizes drawn;
    for (const auto& [w, h] : sizes) {
        for (uint64_t seed : seeds) {
            std::error_code ec;
            const fs::path dir = fs::temp_directory_path() / ("floe-art-sizes-" + std::to_string(w) + "x" +
                                                              std::to_string(h) + "-" + std::to_string(seed));
            fs::remove_all(dir, ec);
            fs::create_directories(dir, ec);
            std::fprintf(stderr, "floe_art_sizes: %dx%d, seed %llu, %.0f s ...\n", w, h,
                         static_cast<unsigned long long>(seed), seconds);
            std::string why;
            const bool ok = floe::art::RunBotSession({w, h, seed, seconds, dir.string()}, drawn, &why);
            fs::remove_all(dir, ec);
            if (!ok) {
                std::fprintf(stderr, "floe_art_sizes: the game did not run: %s\n", why.c_str());
                return 1;
            }
        }
    }
    std::string why;
    if (!drawn.Write(out, &why)) {
        std::fprintf(stderr, "floe_art_sizes: %s\n", why.c_str());
        return 1;
    }
    size_t count = 0;
    for (const auto& [file, views] : drawn.sizes())
        for (const auto& [view, s] : views)
            count += s.size();
    std::printf("%s: %zu sizes of %zu files\n", out.c_str(), count, drawn.sizes().size());
    return 0;
}
