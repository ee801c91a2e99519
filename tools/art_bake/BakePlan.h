#pragma once
// Which pictures of each SVG file to bake (whole drawing, pixels), from the sizes the game was seen to
// draw it at per view size (tools/art_bake/drawn_sizes.json):
// - the largest size drawn at any view (1080x1920: a phone's screen), so nothing is ever blown up;
// - optionally every size drawn at a reference view (e.g. 540x960), so those frames are the desktop's
//   rasters to the pixel, and rungs of the game's raster buckets every `ladderStep` buckets in between,
//   so no picture is shrunk by much. Both cost download size, which the browser build keeps small.
// Other sizes are cut from the nearest larger level at run time. A file never seen drawn takes the sizes
// of a sibling drawn the same way (same folder, same name but for its number, same drawing size: the
// fifty scarves), else its own size.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace floe::art {

class BakePlan {
  public:
    using Size = std::pair<int, int>;
    using DocumentSize = std::pair<double, double>;

    // Reads the drawn sizes file; false with `why` when it cannot be read.
    bool ReadDrawnSizes(const std::string& path, std::string* why);
    // "" (the default): no view's sizes are baked exactly but the largest.
    void SetReferenceView(std::string view) { _referenceView = std::move(view); }
    void SetLadderStep(int step) { _ladderStep = step; }
    // The drawing size of every file to bake, for finding siblings.
    void SetDocumentSizes(std::map<std::string, DocumentSize> sizes) { _documents = std::move(sizes); }

    // The sizes to bake `file` at, smallest first.
    std::vector<Size> LevelsFor(const std::string& file) const;
    // The game's raster size of a drawing at bucket `bucket` (scale 1.25^bucket).
    static Size BucketSize(DocumentSize document, int bucket);
    // The least bucket whose raster of that drawing is at least `size` (tiny rasters of several buckets
    // can share a width).
    static int BucketAtOrAbove(DocumentSize document, Size size);

  private:
    using Views = std::map<std::string, std::set<Size>>;
    // The drawn sizes of `file`, or of a sibling drawn the same way; nullptr when there are none.
    const Views* DrawnOrSibling(const std::string& file) const;

    std::map<std::string, Views> _drawn;
    std::map<std::string, DocumentSize> _documents;
    std::string _referenceView;
    int _ladderStep = 0;
};

}  // namespace floe::art
