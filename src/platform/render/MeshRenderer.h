// Draws a mesh with its material, lit by the scene's light, casting and receiving shadows.
// The mesh comes from a MeshFilter on the same object or, without one, from this renderer's
// own primitive (`_mesh`). Main thread only.
#pragma once

#include "platform/render/Mesh.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
public:
    MeshPtr GetMesh() const;
    PrimitiveType Primitive() const { return _mesh; }
    void SetPrimitive(PrimitiveType type) { _mesh = type; }

    Bounds WorldBounds() const override;
    void Collect(RenderFrame& frame) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    PrimitiveType _mesh = PrimitiveType::None;
};

// World box of a local box under a matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

} // namespace platform
