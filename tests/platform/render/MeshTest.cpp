// The built-in meshes: documented sizes, and triangles that face the way their normals point
// (clockwise from outside in our left-handed world), so culling keeps the outside.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(PrimitiveMesh, SizesAndWindingMatchTheirNormals) {
    struct Case {
        PrimitiveType type;
        Vector3 min, max;
    };
    const Case cases[] = {
        {PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Cone, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
        {PrimitiveType::Disc, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {PrimitiveType::Torus, {-0.65f, -0.15f, -0.65f}, {0.65f, 0.15f, 0.65f}},
    };
    for (auto& c : cases) {
        auto mesh = Mesh::Primitive(c.type);
        ASSERT_NE(mesh, nullptr);
        // Adds the primitive's enum number to failures in this pass, since the loop shares its
        // checks among the shapes.
        SCOPED_TRACE(int(c.type));
        // Both this and the next check must stop the test: the loop below uses one index for a
        // vertex and its normal, and reads indices three at a time.
        ASSERT_EQ(mesh->Vertices.size(), mesh->Normals.size());
        ASSERT_EQ(mesh->Indices.size() % 3, 0u);
        const Bounds& b = mesh->GetBounds();
        EXPECT_TRUE(Vector3::Approximately(b.Min(), c.min, 2e-3f));
        EXPECT_TRUE(Vector3::Approximately(b.Max(), c.max, 2e-3f));
        int wrong = 0, faces = 0;
        for (size_t i = 0; i < mesh->Indices.size(); i += 3) {
            Vector3 a = mesh->Vertices[mesh->Indices[i]], p = mesh->Vertices[mesh->Indices[i + 1]],
                    q = mesh->Vertices[mesh->Indices[i + 2]];
            // For a clockwise face this cross product points outwards. With a at the origin, p =
            // (0,0,1) and q = (1,0,0), clockwise seen from above, it gives (0,1,0).
            Vector3 n = Vector3::Cross(p - a, q - a);
            // A collapsed triangle has no direction, so its dot product would be zero and count as
            // wrong.
            if (n.SqrMagnitude() < 1e-12f) continue; // pole slivers
            ++faces;
            // The sum is left unscaled because only the sign of the dot product matters.
            Vector3 avg = mesh->Normals[mesh->Indices[i]] + mesh->Normals[mesh->Indices[i + 1]] +
                          mesh->Normals[mesh->Indices[i + 2]];
            if (Vector3::Dot(n, avg) <= 0) ++wrong;
        }
        // Without this, a mesh whose triangles were all skipped would pass with zero wrong faces.
        EXPECT_GT(faces, 0);
        EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
    }
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::None), nullptr);
    // Compares the returned pointers, so a second call must hand out the same mesh and not an
    // equal copy.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box), Mesh::Primitive(PrimitiveType::Box)) << "shared";
}
