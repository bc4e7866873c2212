#include "platform/render/Mesh.h"

#include "platform/math/Mathf.h"

#include <array>
#include <atomic>
#include <cmath>

namespace platform {

namespace {
std::atomic<std::uint64_t> g_nextId{1};

constexpr float Pi = 3.14159265358979f;
// Round shapes stay low-poly: smooth normals hide the facets, and every vertex and tiny
// triangle costs on phones and on the software rasteriser alike.
constexpr int SEGMENTS = 20;
constexpr int STACKS = 12;

struct Builder {
    Mesh& m;
    std::uint32_t Vertex(Vector3 p, Vector3 n) {
        m.Vertices.push_back(p);
        m.Normals.push_back(n.Normalized());
        return std::uint32_t(m.Vertices.size() - 1);
    }
    // Front face seen from outside is clockwise in our left-handed world; GL culls with
    // glFrontFace(GL_CW) to match.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { m.Indices.insert(m.Indices.end(), {a, b, c}); }
    // Quad a-b-c-d going clockwise when seen from the side its normal faces.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

void BuildBox(Builder& b) {
    // Each face: normal n and axes u, v with v × u = n, so the corners (-u-v, -u+v, +u+v, +u-v)
    // run clockwise when seen from outside.
    const std::array<std::array<Vector3, 3>, 6> faces = {{
        {Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)},
        {Vector3(-1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0)},
        {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)},
        {Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {Vector3(0, 0, 1), Vector3(-1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
    }};
    for (auto& f : faces) {
        Vector3 n = f[0], u = f[1] * 0.5f, v = f[2] * 0.5f, c = n * 0.5f;
        auto a = b.Vertex(c - u - v, n);
        auto bb = b.Vertex(c - u + v, n);
        auto cc = b.Vertex(c + u + v, n);
        auto d = b.Vertex(c + u - v, n);
        b.Quad(a, bb, cc, d);
    }
}

// A surface of revolution about y from a profile of (radius, y, normal-in-profile) points.
// The profile runs from bottom to top; rings are joined in order.
struct ProfilePoint {
    float radius;
    float y;
    float nr; // normal, radial part
    float ny; // normal, y part
};

void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    std::uint32_t first = std::uint32_t(b.m.Vertices.size());
    for (auto& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Pi * float(s) / float(segments);
            float c = std::cos(a), sn = std::sin(a);
            b.Vertex({p.radius * c, p.y, p.radius * sn}, {p.nr * c, p.ny, p.nr * sn});
        }
    }
    int ring = segments + 1;
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t i0 = first + std::uint32_t(r * ring + s);
            std::uint32_t i1 = i0 + 1;
            std::uint32_t j0 = i0 + ring;
            std::uint32_t j1 = j0 + 1;
            // Angle grows from +x toward +z: seen from outside, going up then around is clockwise.
            b.Quad(i0, j0, j1, i1);
        }
    }
}

// A flat cap at height y facing up (+1) or down (-1).
void Cap(Builder& b, float radius, float y, float facing, int segments) {
    Vector3 n(0, facing, 0);
    auto centre = b.Vertex({0, y, 0}, n);
    std::uint32_t first = std::uint32_t(b.m.Vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * Pi * float(s) / float(segments);
        b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (int s = 0; s < segments; ++s) {
        if (facing > 0) b.Tri(centre, first + s + 1, first + s);
        else b.Tri(centre, first + s, first + s + 1);
    }
}

void BuildSphere(Builder& b, float radius, float yBottom, float yTop, int stacks, int segments) {
    // Two hemispheres centred at yBottom and yTop (equal for a sphere); a capsule gets both
    // equator rings so its straight part has vertical normals.
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= stacks; ++i) {
        float phi = -Pi / 2 + Pi * float(i) / float(stacks);
        float nr = std::cos(phi), ny = std::sin(phi);
        if (i == stacks / 2 && yTop != yBottom) {
            profile.push_back({radius, yBottom, 1, 0});
            profile.push_back({radius, yTop, 1, 0});
            continue;
        }
        float y = (phi < 0 ? yBottom : yTop) + radius * ny;
        profile.push_back({radius * nr, y, nr, ny});
    }
    Revolve(b, profile, segments);
}

void BuildCylinder(Builder& b) {
    Revolve(b, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, SEGMENTS);
    Cap(b, 0.5f, 1, 1, SEGMENTS);
    Cap(b, 0.5f, -1, -1, SEGMENTS);
}

void BuildCone(Builder& b) {
    // Side normal leans up by the slope: radius 0.5 over height 1.
    float len = std::sqrt(1.0f + 0.25f);
    float nr = 1.0f / len, ny = 0.5f / len;
    Revolve(b, {{0.5f, 0, nr, ny}, {0.0f, 1, nr, ny}}, SEGMENTS);
    Cap(b, 0.5f, 0, -1, SEGMENTS);
}

void BuildPlane(Builder& b) {
    // A 10×10 grid so per-vertex effects (fog, shadows at grazing angles) stay smooth.
    const int n = 10;
    std::uint32_t first = std::uint32_t(b.m.Vertices.size());
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) b.Vertex({-5.0f + x, 0, -5.0f + z}, {0, 1, 0});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            std::uint32_t i = first + z * (n + 1) + x;
            b.Quad(i, i + n + 1, i + n + 2, i + 1);
        }
}

void BuildTorus(Builder& b) {
    const int rings = 28, sides = 12;
    const float R = 0.5f, r = 0.15f;
    std::uint32_t first = std::uint32_t(b.m.Vertices.size());
    for (int i = 0; i <= rings; ++i) {
        float a = 2 * Pi * float(i) / float(rings);
        Vector3 dir(std::cos(a), 0, std::sin(a));
        for (int j = 0; j <= sides; ++j) {
            float t = 2 * Pi * float(j) / float(sides);
            Vector3 n = dir * std::cos(t) + Vector3(0, std::sin(t), 0);
            b.Vertex(dir * R + n * r, n);
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            std::uint32_t i0 = first + i * (sides + 1) + j;
            std::uint32_t i1 = i0 + sides + 1;
            b.Quad(i0, i0 + 1, i1 + 1, i1);
        }
}

void Build(Mesh& m, PrimitiveType type) {
    Builder b{m};
    switch (type) {
    case PrimitiveType::None: break;
    case PrimitiveType::Box: BuildBox(b); break;
    case PrimitiveType::Sphere: BuildSphere(b, 0.5f, 0, 0, STACKS, SEGMENTS); break;
    case PrimitiveType::Capsule: BuildSphere(b, 0.5f, -0.5f, 0.5f, STACKS, SEGMENTS); break;
    case PrimitiveType::Cylinder: BuildCylinder(b); break;
    case PrimitiveType::Cone: BuildCone(b); break;
    case PrimitiveType::Plane: BuildPlane(b); break;
    case PrimitiveType::Disc: Cap(b, 0.5f, 0, 1, SEGMENTS); break;
    case PrimitiveType::Torus: BuildTorus(b); break;
    }
    m.MarkChanged();
}
} // namespace

Mesh::Mesh() : _id(g_nextId++) {}

void Mesh::MarkChanged() {
    ++_version;
    if (Vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    Vector3 lo = Vertices[0], hi = Vertices[0];
    for (auto& v : Vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::shared_ptr<const Mesh> cache[9];
    int i = int(type);
    if (i <= 0 || i > 8) return nullptr;
    if (!cache[i]) cache[i] = CreatePrimitive(type);
    return cache[i];
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    auto m = std::make_shared<Mesh>();
    Build(*m, type);
    return m;
}

} // namespace platform
