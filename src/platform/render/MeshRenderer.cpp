/*
 * Turns a mesh and its transform into a draw entry and a world box. Both start from GetMesh, so
 * the box belongs to the mesh that is drawn; with no mesh, nothing is added and the base class's
 * box stands in.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderFrame.h"

#include <cmath>

namespace platform {

REGISTER_COMPONENT(MeshRenderer);

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    // Absolute values give the farthest reach of any corner: extents of 0.5 turned 45° about y
    // give x = 0.707·0.5 + 0.707·0.5 ≈ 0.707.
    Vector3 e;
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                 std::fabs(m(row, 2)) * local.extents.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

MeshPtr MeshRenderer::GetMesh() const {
    if (auto* f = GetComponent<MeshFilter>()) {
        // A filter that yields null still falls through to this renderer's own primitive.
        if (auto m = f->GetMesh()) return m;
    }
    return Mesh::Primitive(_mesh);
}

Bounds MeshRenderer::WorldBounds() const {
    auto mesh = GetMesh();
    if (!mesh) return Renderer::WorldBounds();
    return TransformBounds(mesh->GetBounds(), GetTransform()->LocalToWorldMatrix());
}

void MeshRenderer::Collect(RenderFrame& frame) const {
    auto mesh = GetMesh();
    if (!mesh || mesh->Indices.empty()) return;
    const Material& m = DrawMaterial();
    MeshDraw d;
    // The frame borrows a raw pointer, so the mesh's owner must keep it until drawing ends.
    d.mesh = mesh.get();
    d.model = GetTransform()->LocalToWorldMatrix();
    d.color = m.GetColor();
    d.smoothness = m.Smoothness();
    d.unlit = m.Unlit();
    d.castShadows = CastShadows();
    d.receiveShadows = ReceiveShadows();
    d.layer = GetGameObject()->Layer();
    frame.meshes.push_back(d);
}

void MeshRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v("_mesh", _mesh);
}

} // namespace platform
