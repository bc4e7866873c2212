/*
 * Draws bones as spheres at the joints and cylinders between linked joints, or one primitive when
 * no bone was drawn. Bone positions are read afresh in every call, so nothing has to be refreshed
 * when the skeleton moves. Collect fills the material, shadow and layer values once and reuses
 * that record, changing only mesh and matrix per shape.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"

#include <algorithm>

namespace platform {

REGISTER_COMPONENT(SkinnedMeshRenderer);

namespace {
// Linear search, run by Collect for each drawn bone with a parent, so the cost grows with the
// square of the bone count.
bool Listed(const std::vector<Ref<Transform>>& bones, const Transform* t) {
    return std::any_of(bones.begin(), bones.end(), [&](const Ref<Transform>& b) { return b.Get() == t; });
}
} // namespace

Bounds SkinnedMeshRenderer::WorldBounds() const {
    bool any = false;
    Bounds b;
    for (auto& bone : _bones) {
        if (!bone) continue;
        // A cube one limb diameter wide around the joint. A cylinder's ends lie inside the cubes
        // of its two joints, so the union covers the limbs too.
        Bounds s(bone->Position(), Vector3::one() * (_radius * 2));
        // The first box replaces the default one, which would otherwise become part of the union.
        if (!any) b = s;
        else b.Encapsulate(s);
        any = true;
    }
    if (any) return b;
    auto mesh = Mesh::Primitive(_mesh);
    if (!mesh) return Renderer::WorldBounds();
    return TransformBounds(mesh->GetBounds(), GetTransform()->LocalToWorldMatrix());
}

void SkinnedMeshRenderer::Collect(RenderFrame& frame) const {
    const Material& m = DrawMaterial();
    MeshDraw d;
    d.color = m.GetColor();
    d.smoothness = m.Smoothness();
    d.unlit = m.Unlit();
    d.castShadows = CastShadows();
    d.receiveShadows = ReceiveShadows();
    d.layer = GetGameObject()->Layer();

    bool anyBone = false;
    // The frame receives raw pointers, so the meshes must outlive it.
    const Mesh* sphere = Mesh::Primitive(PrimitiveType::Sphere).get();
    const Mesh* cylinder = Mesh::Primitive(PrimitiveType::Cylinder).get();
    Vector3 joint = Vector3::one() * (_radius * 2);
    for (auto& ref : _bones) {
        Transform* bone = ref.Get();
        if (!bone || !bone->GetGameObject()->ActiveInHierarchy()) continue;
        anyBone = true;
        Vector3 p = bone->Position();
        d.mesh = sphere;
        d.model = Matrix4x4::TRS(p, Quaternion::identity(), joint);
        frame.meshes.push_back(d);
        Transform* parent = bone->Parent();
        // A root bone, or one whose parent is not listed, stays a sphere alone.
        if (!parent || !Listed(_bones, parent)) continue;
        Vector3 q = parent->Position();
        Vector3 dir = p - q;
        float len = dir.Magnitude();
        // Joints that coincide give no direction, and dividing by their distance would produce
        // invalid numbers.
        if (len < 1e-4f) continue;
        // The unit cylinder spans y in [-1, 1].
        d.mesh = cylinder;
        // Joints at y = 0 and y = 3 give len 3: centre at 1.5 and y scale 1.5, which stretches the
        // cylinder to exactly 3.
        d.model = Matrix4x4::TRS((p + q) * 0.5f, Quaternion::FromToRotation(Vector3::up(), dir / len),
                                 {_radius * 2, len * 0.5f, _radius * 2});
        frame.meshes.push_back(d);
    }
    if (anyBone) return;
    auto mesh = Mesh::Primitive(_mesh);
    if (!mesh) return;
    d.mesh = mesh.get();
    d.model = GetTransform()->LocalToWorldMatrix();
    frame.meshes.push_back(d);
}

void SkinnedMeshRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v("_bones", _bones);
    v("_radius", _radius);
    v("_mesh", _mesh);
}

} // namespace platform
