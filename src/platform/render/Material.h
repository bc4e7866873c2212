// Surface look of a renderer: main colour, smoothness, unlit. Renderers share a material until
// one asks for its own instance (Renderer::GetMaterial). Authored inline in a renderer
// ({"color": "#RRGGBB", "smoothness": 0.2, "unlit": false}) or as "@Materials/Name", a file
// assets/Resources/Materials/Name.json of the same fields, loaded once. Main thread only.
#pragma once

#include "platform/core/Fields.h"
#include "platform/math/Color.h"

#include <memory>
#include <string>

namespace platform {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
public:
    Material() = default;
    explicit Material(Color color) : _color(color) {}

    const std::string& Name() const { return _name; }
    // "Materials/Name" for a material loaded from the resources; empty for instances.
    const std::string& ResourcePath() const { return _resourcePath; }
    void SetName(std::string name) { _name = std::move(name); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Smoothness() const { return _smoothness; } // 0 matte .. 1 glossy highlight
    void SetSmoothness(float s) { _smoothness = s; }
    bool Unlit() const { return _unlit; }            // colour as is, no light or shadow
    void SetUnlit(bool unlit) { _unlit = unlit; }

    template <class V>
    void Fields(V& v) {
        v("color", _color);
        v("smoothness", _smoothness);
        v("unlit", _unlit);
    }

    // The material every renderer starts with: soft white. Shared; never modify it.
    static const MaterialPtr& Default();
    // "Materials/Name" (the resource path, without "@"); null with a logged error when missing.
    static MaterialPtr Load(const std::string& path, std::string* error = nullptr);
    static void ClearCache();
    // A copy the caller owns (what a renderer's own instance starts from).
    MaterialPtr Clone() const;

private:
    std::string _name;
    std::string _resourcePath;
    Color _color{0.9f, 0.9f, 0.9f, 1};
    float _smoothness = 0.2f;
    bool _unlit = false;
};

// Material fields: inline object, "@Materials/Name" (shared, cached), or null (the default).
// Clones share the source's material, as copies of an authored object do.
template <>
struct FieldCodec<MaterialPtr> {
    static std::string Read(const Json& j, MaterialPtr& v, LoadContext& ctx, const std::string& path);
    static Json Write(const MaterialPtr& v, SaveContext& ctx);
    static void Copy(MaterialPtr& d, const MaterialPtr& s, const CloneContext&) { d = s; }
};

} // namespace platform
