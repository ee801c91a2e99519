#pragma once
// Runs the layout passes over a tree of rectangles (see LayoutInterfaces.h). Canvases call it before
// they take pointers and before they draw; code that reads a layout-driven size right after changing
// the content can call it at once.

namespace engine {

class RectTransform;

class LayoutRebuilder {
  public:
    static void RebuildTree(RectTransform& root);
    static void ForceRebuildLayoutImmediate(RectTransform& root) { RebuildTree(root); }
};

}  // namespace engine
