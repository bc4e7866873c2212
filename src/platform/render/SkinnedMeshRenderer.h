// Stand-in for a skinned body: one smooth shape that follows a chain of bones. Each bone whose
// parent transform is also listed gets a rounded limb (cylinder with spherical ends) from the
// parent to it; without bones the renderer draws its primitive (`_mesh`, default capsule) on its
// own transform. Hidden by disabling it, as the doll does when its per-limb meshes take over.
// Main thread only.
#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace platform {

class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    const std::vector<Ref<Transform>>& Bones() const { return _bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { _bones = std::move(bones); }
    float Radius() const { return _radius; } // limb radius, world units
    void SetRadius(float r) { _radius = r; }

    Bounds WorldBounds() const override;
    void Collect(RenderFrame& frame) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Ref<Transform>> _bones;
    float _radius = 0.12f;
    PrimitiveType _mesh = PrimitiveType::Capsule;
};

} // namespace platform
