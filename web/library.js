// Functions of emscripten's library that the page replaces.
mergeInto(LibraryManager.library, {
  // Canvas pixels per CSS pixel, as SDL sizes the canvas by: the screen's own, capped (the page's
  // `Module.maxPixelRatio`) so that a small phone's GPU still draws 60 frames a second.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, Module['maxPixelRatio'] || 2);
  },
});
