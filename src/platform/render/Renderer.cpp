/*
 * Tracks the enabled renderers and decides whether a material is shared or this renderer's own.
 * The _ownsMaterial flag drives that choice: GetMaterial clones only while it is false.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Transform.h"

#include <algorithm>

namespace platform {

namespace {
std::vector<Renderer*>& EnabledList() {
    static std::vector<Renderer*> list;
    return list;
}
} // namespace

Renderer::~Renderer() {
    if (_listed) std::erase(EnabledList(), this);
}

const std::vector<Renderer*>& Renderer::AllEnabled() { return EnabledList(); }

void Renderer::OnEnable() {
    if (!_listed) EnabledList().push_back(this);
    _listed = true;
}

void Renderer::OnDisable() {
    if (_listed) std::erase(EnabledList(), this);
    _listed = false;
}

Material* Renderer::GetMaterial() {
    if (!_ownsMaterial) {
        // Cloning through SharedMaterial also covers a null material, which yields a copy of the
        // default.
        _material = SharedMaterial()->Clone();
        _ownsMaterial = true;
    }
    return _material.get();
}

void Renderer::SetMaterial(MaterialPtr material) {
    // The default is cloned here because later edits through GetMaterial would otherwise change it
    // for everyone.
    _material = material ? std::move(material) : Material::Default()->Clone();
    _ownsMaterial = true;
}

const MaterialPtr& Renderer::SharedMaterial() const { return _material ? _material : Material::Default(); }

void Renderer::SetSharedMaterial(MaterialPtr material) {
    _material = std::move(material);
    // Clearing the flag makes the next GetMaterial clone again instead of editing the shared
    // material.
    _ownsMaterial = false;
}

Bounds Renderer::WorldBounds() const { return Bounds(GetTransform()->Position(), Vector3::zero()); }

void Renderer::VisitFields(FieldVisitor& v) {
    v("_material", _material);
    v("_castShadows", _castShadows);
    v("_receiveShadows", _receiveShadows);
}

} // namespace platform
