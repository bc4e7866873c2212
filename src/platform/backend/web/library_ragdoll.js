// The page's own additions to the emscripten runtime.
mergeInto(LibraryManager.library, {
  // At most two drawn pixels per CSS pixel: a 3x phone screen would fill 2.25 times the pixels
  // for detail nobody sees, at a frame rate everybody sees. SDL sizes the canvas from this.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    return Math.min(ratio, 2);
  },
});
