// Triangles of one canvas's draw list while the UI system builds it: graphics add quads in
// their local rect space, the mesh maps them to pixels, applies the inherited tint and batches
// runs of the same texture and scissor into one command. Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/UiAffine.h"

#include <optional>
#include <vector>

namespace platform {

class UiMesh {
public:
    // Starts a graphic: its local-to-screen map, the colour that multiplies everything it adds
    // (group alpha, selectable tint) and the clip rect it inherits.
    void Begin(const UiAffine& toScreen, Color multiplier, std::optional<Rect> scissor);
    const UiAffine& ToScreen() const { return _toScreen; }

    // Corners bottom-left, bottom-right, top-right, top-left; local units.
    void AddQuad(int textureId, const Vector2 (&pos)[4], const Vector2 (&uv)[4], Color color);
    // An axis-aligned local rect. Texture uvs have (0,0) at the top-left of the image, so the
    // whole image is uvBottomLeft (0,1), uvTopRight (1,0).
    void AddRect(int textureId, const Rect& local, Vector2 uvBottomLeft, Vector2 uvTopRight, Color color);
    void AddTriangle(int textureId, const Vector2 (&pos)[3], const Vector2 (&uv)[3], Color color);
    // A quad already in pixels (glyphs snapped to the pixel grid).
    void AddScreenRect(int textureId, const Rect& pixels, Vector2 uvBottomLeft, Vector2 uvTopRight, Color color);

    // Hands over the commands as one canvas's list and starts empty.
    UiDrawList Take(int sortOrder);
    void Clear() { _cmds.clear(); }
    bool Empty() const { return _cmds.empty(); }
    size_t VertexCount() const;

private:
    std::vector<UiVertex>& Target(int textureId);

    std::vector<UiDrawCmd> _cmds;
    UiAffine _toScreen;
    Color _multiplier = Color::white();
    std::optional<Rect> _scissor;
};

} // namespace platform
