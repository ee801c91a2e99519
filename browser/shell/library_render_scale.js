// The pixel ratio SDL sizes the canvas's drawing buffer by: the screen's own times the share of its
// pixels the game draws at (Module.floeRenderScale, stepped by app/browser/CanvasResolution.cpp). The
// canvas keeps its CSS size, so the browser scales the picture up to the screen.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var screen = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return screen * (Module['floeRenderScale'] || 1.0);
  },
});
