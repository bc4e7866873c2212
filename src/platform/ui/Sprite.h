// A picture the UI draws: RGBA pixels of a PNG in the resources ("UI/Button" reads
// assets/Resources/UI/Button.png, see ImageFile.h), registered once with the renderer's UI
// textures and kept for the process. Main thread only.
#pragma once

#include <string>

namespace platform {

class Sprite {
public:
    // Cached by file; null (with one logged error naming the path) when missing or unreadable.
    static const Sprite* Load(const std::string& path);
    // Built in: a white disc with soft edges, for rounded rectangles (its middle is opaque).
    static const Sprite* Disc();

    int TextureId() const { return _textureId; }
    int Width() const { return _width; }   // pixels
    int Height() const { return _height; }

    Sprite(int textureId, int width, int height) : _textureId(textureId), _width(width), _height(height) {}

private:
    int _textureId = 0;
    int _width = 0;
    int _height = 0;
};

} // namespace platform
