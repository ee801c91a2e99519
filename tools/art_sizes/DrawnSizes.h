#pragma once
// The raster sizes the game makes of each SVG file, per view size, gathered from seeded bot sessions and
// kept in tools/art_bake/drawn_sizes.json, from which the build bakes the art for the browser. Sizes are
// of the whole drawing, in pixels, whatever part of it a sprite shows.

#include <map>
#include <set>
#include <string>
#include <utility>

namespace floe::art {

class DrawnSizes {
  public:
    using Size = std::pair<int, int>;

    // `view` names the view size ("540x960"); `file` is relative to the art folder ("world/floe.svg").
    void Add(const std::string& file, const std::string& view, int width, int height) {
        _sizes[file][view].insert({width, height});
    }
    void Note(const std::string& session) { _sessions.insert(session); }
    const std::map<std::string, std::map<std::string, std::set<Size>>>& sizes() const { return _sizes; }

    // One file per line, so a renewal's change reads well in a diff.
    std::string ToJson() const;
    bool Write(const std::string& path, std::string* why) const;

  private:
    std::map<std::string, std::map<std::string, std::set<Size>>> _sizes;
    std::set<std::string> _sessions;
};

}  // namespace floe::art
