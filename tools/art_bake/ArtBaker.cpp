#include "ArtBaker.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "PngFile.h"
#include "SvgRaster.h"

namespace fs = std::filesystem;

namespace floe::art {

namespace {

struct FileJob {
    std::string name;  // relative to the art folder, '/'-separated
    double width = 0, height = 0;
    std::vector<BakePlan::Size> levels;
    std::vector<std::string> pictures;  // relative to the output folder, one per level
    std::string error;
};

std::string PictureName(const std::string& svgName, BakePlan::Size size) {
    const std::string stem = svgName.substr(0, svgName.size() - 4);  // without ".svg"
    return stem + "." + std::to_string(size.first) + "x" + std::to_string(size.second) + ".png";
}

void BakeFile(const fs::path& artDir, const fs::path& outDir, const BakePlan& plan, FileJob& job,
              std::atomic<uint64_t>& bytes) {
    SvgRaster svg((artDir / job.name).string());
    if (!svg.ok()) {
        job.error = job.name + ": " + svg.error();
        return;
    }
    job.levels = plan.LevelsFor(job.name);
    for (const BakePlan::Size& size : job.levels) {
        std::string why;
        std::vector<unsigned char> rgba = svg.Draw(size.first, size.second, &why);
        const std::string picture = PictureName(job.name, size);
        const fs::path path = outDir / picture;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (rgba.empty() || !PngFile::Write(path.string(), rgba, size.first, size.second, &why)) {
            job.error = job.name + " at " + std::to_string(size.first) + "x" + std::to_string(size.second) +
                        ": " + why;
            return;
        }
        bytes += fs::file_size(path, ec);
        job.pictures.push_back(picture);
    }
}

std::string ManifestText(const std::vector<FileJob>& jobs) {
    std::string out = "{\n  \"format\": 1,\n  \"sprites\": {";
    bool first = true;
    for (const FileJob& job : jobs) {
        nlohmann::ordered_json entry;
        entry["size"] = {job.width, job.height};
        entry["levels"] = nlohmann::ordered_json::array();
        for (size_t i = 0; i < job.levels.size(); ++i)
            entry["levels"].push_back({{"width", job.levels[i].first},
                                       {"height", job.levels[i].second},
                                       {"file", job.pictures[i]}});
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += nlohmann::json(job.name).dump() + ": " + entry.dump();
    }
    out += "\n  }\n}\n";
    return out;
}

}  // namespace

bool ArtBaker::Bake(const std::string& artDirText, BakePlan plan, const std::string& outDirText, int jobs,
                    BakeResult* result, std::string* why) {
    const fs::path artDir = artDirText, outDir = outDirText;
    std::error_code ec;
    if (!fs::is_directory(artDir, ec)) {
        if (why) *why = "no art folder at '" + artDirText + "'";
        return false;
    }
    std::vector<FileJob> files;
    for (const auto& item :
         fs::recursive_directory_iterator(artDir, fs::directory_options::follow_directory_symlink, ec))
        if (item.is_regular_file() && item.path().extension() == ".svg") {
            FileJob job;
            job.name = item.path().lexically_relative(artDir).generic_string();
            files.push_back(std::move(job));
        }
    if (ec) {
        if (why) *why = "cannot list '" + artDirText + "': " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end(), [](const FileJob& a, const FileJob& b) { return a.name < b.name; });
    // Every drawing's size first: a file's levels may follow a sibling's.
    std::map<std::string, BakePlan::DocumentSize> documents;
    for (FileJob& job : files) {
        SvgRaster svg((artDir / job.name).string());
        if (!svg.ok()) {
            if (why) *why = job.name + ": " + svg.error();
            return false;
        }
        job.width = svg.width(), job.height = svg.height();
        documents[job.name] = {job.width, job.height};
    }
    plan.SetDocumentSizes(std::move(documents));

    const fs::path staging = outDir.string() + ".new";
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    if (ec) {
        if (why) *why = "cannot make '" + staging.string() + "': " + ec.message();
        return false;
    }
    std::atomic<size_t> next{0};
    std::atomic<uint64_t> bytes{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < std::max(1, jobs); ++i)
        workers.emplace_back([&] {
            for (size_t f = next++; f < files.size(); f = next++)
                BakeFile(artDir, staging, plan, files[f], bytes);
        });
    for (std::thread& t : workers)
        t.join();
    for (const FileJob& job : files)
        if (!job.error.empty()) {
            if (why) *why = job.error;
            fs::remove_all(staging, ec);
            return false;
        }

    {
        std::ofstream manifest(staging / "manifest.json", std::ios::binary | std::ios::trunc);
        manifest << ManifestText(files);
        if (!manifest) {
            if (why) *why = "cannot write the manifest in '" + staging.string() + "'";
            return false;
        }
    }
    fs::remove_all(outDir, ec);
    fs::rename(staging, outDir, ec);
    if (ec) {
        if (why) *why = "cannot put the baked art at '" + outDirText + "': " + ec.message();
        return false;
    }
    if (result) {
        result->files = static_cast<int>(files.size());
        result->pictures = 0;
        for (const FileJob& job : files)
            result->pictures += static_cast<int>(job.pictures.size());
        result->bytes = bytes;
    }
    return true;
}

}  // namespace floe::art
