/*
 * Answers with the mesh set from code when there is one, otherwise the built-in shape.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(MeshFilter);

MeshPtr MeshFilter::GetMesh() const { return _custom ? _custom : Mesh::Primitive(_mesh); }

void MeshFilter::VisitFields(FieldVisitor& v) { v("_mesh", _mesh); }

} // namespace platform
