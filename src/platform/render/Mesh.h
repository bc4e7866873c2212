// Triangle mesh on the CPU: positions, normals, indices. The renderer uploads it when first
// drawn and again after MarkChanged(). Shared by the renderers that draw it (shared_ptr);
// the built-in primitives are made once. Main thread only.
#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Built-in shapes, unit-sized around the origin (values are stored in authored data):
// Box 1×1×1; Sphere diameter 1; Capsule radius 0.5, height 2 along y; Cylinder radius 0.5,
// height 2 along y; Cone radius 0.5, height 1 along y, base at y = 0; Plane 10×10 in xz
// facing +y; Disc radius 0.5 facing +y; Torus ring radius 0.5, tube radius 0.15, in xz.
enum class PrimitiveType { None = 0, Box = 1, Sphere = 2, Capsule = 3, Cylinder = 4, Cone = 5, Plane = 6, Disc = 7, Torus = 8 };

class Mesh {
public:
    Mesh();

    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;     // one per vertex, unit length
    std::vector<std::uint32_t> Indices; // triangles, clockwise seen from outside (left-handed)

    // Call after editing the arrays: recomputes the bounds and re-uploads on the next draw.
    void MarkChanged();
    const Bounds& GetBounds() const { return _bounds; }
    // Identity and revision for the renderer's GPU cache.
    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

    // The shared built-in mesh (null for None).
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // A fresh copy of a built-in mesh, for code that edits it.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);

private:
    Bounds _bounds;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

using MeshPtr = std::shared_ptr<const Mesh>;

} // namespace platform
