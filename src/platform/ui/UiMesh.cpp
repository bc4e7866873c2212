/*
 * Collects coloured, textured triangles in screen pixels and batches them into draw commands.
 * Begin sets the map, multiplier and scissor for the shapes that follow, so it must precede each
 * graphic's output; the add methods drop invisible shapes and append to the command that Target
 * picks. Take moves the commands out but leaves the state from Begin in place.
 */
#include "platform/ui/UiMesh.h"

namespace platform {

void UiMesh::Begin(const UiAffine& toScreen, Color multiplier, std::optional<Rect> scissor) {
    _toScreen = toScreen;
    _multiplier = multiplier;
    _scissor = scissor;
}

std::vector<UiVertex>& UiMesh::Target(int textureId) {
    // Only the last command may be extended, because joining an earlier one would change paint
    // order: textures A, B, A make three commands. The returned reference holds only until the
    // next call, which may grow the list.
    if (_cmds.empty() || _cmds.back().textureId != textureId || _cmds.back().scissor != _scissor) {
        _cmds.emplace_back();
        // Most commands hold a few widgets' worth; start there rather than grow from one.
        _cmds.back().vertices.reserve(96);
        _cmds.back().textureId = textureId;
        _cmds.back().scissor = _scissor;
    }
    return _cmds.back().vertices;
}

void UiMesh::AddQuad(int textureId, const Vector2 (&pos)[4], const Vector2 (&uv)[4], Color color) {
    Color c = color * _multiplier;
    // Tested before Target, so an invisible shape neither opens an empty command nor splits a
    // batch.
    if (c.a <= 0) return;
    auto& v = Target(textureId);
    Vector2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = _toScreen.Apply(pos[i]);
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) v.push_back({p[i], uv[i], c});
}

void UiMesh::AddRect(int textureId, const Rect& r, Vector2 uvBL, Vector2 uvTR, Color color) {
    // Negative sizes are dropped too, so mirroring has to come from the map or the uvs.
    if (r.width <= 0 || r.height <= 0) return;
    const Vector2 pos[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    const Vector2 uv[4] = {{uvBL.x, uvBL.y}, {uvTR.x, uvBL.y}, {uvTR.x, uvTR.y}, {uvBL.x, uvTR.y}};
    AddQuad(textureId, pos, uv, color);
}

void UiMesh::AddTriangle(int textureId, const Vector2 (&pos)[3], const Vector2 (&uv)[3], Color color) {
    Color c = color * _multiplier;
    if (c.a <= 0) return;
    auto& v = Target(textureId);
    for (int i = 0; i < 3; ++i) v.push_back({_toScreen.Apply(pos[i]), uv[i], c});
}

void UiMesh::AddScreenRect(int textureId, const Rect& r, Vector2 uvBL, Vector2 uvTR, Color color) {
    Color c = color * _multiplier;
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    auto& v = Target(textureId);
    const Vector2 p[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    const Vector2 uv[4] = {{uvBL.x, uvBL.y}, {uvTR.x, uvBL.y}, {uvTR.x, uvTR.y}, {uvBL.x, uvTR.y}};
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) v.push_back({p[i], uv[i], c});
}

UiDrawList UiMesh::Take(int sortOrder) {
    UiDrawList list;
    list.sortOrder = sortOrder;
    // The swap leaves this mesh with the new list's empty vector.
    list.cmds.swap(_cmds);
    return list;
}

size_t UiMesh::VertexCount() const {
    size_t n = 0;
    for (auto& c : _cmds) n += c.vertices.size();
    return n;
}

} // namespace platform
