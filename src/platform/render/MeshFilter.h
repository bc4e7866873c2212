// Which mesh a MeshRenderer on the same object draws: a built-in primitive or a mesh set from
// code. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshFilter : public Component {
public:
    // The set mesh, else the primitive (null for None).
    MeshPtr GetMesh() const;
    void SetMesh(MeshPtr mesh) { _custom = std::move(mesh); }
    PrimitiveType Primitive() const { return _mesh; }
    void SetPrimitive(PrimitiveType type) {
        _mesh = type;
        _custom.reset();
    }

    void VisitFields(FieldVisitor& v) override;

private:
    PrimitiveType _mesh = PrimitiveType::None;
    MeshPtr _custom;
};

} // namespace platform
