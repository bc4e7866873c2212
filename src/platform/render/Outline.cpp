/*
 * Keeps a list of the enabled outlines and turns each into rim entries for a frame. OnEnable and
 * OnDisable maintain the list, the render system walks it through AllEnabled, and Collect appends
 * one or two entries for each mesh it can draw.
 */
#include "platform/render/Outline.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Screen.h"

#include <algorithm>

namespace platform {

REGISTER_COMPONENT(Outline);

namespace {
std::vector<Outline*>& EnabledList() {
    static std::vector<Outline*> list;
    return list;
}
} // namespace

Outline::~Outline() {
    // An outline destroyed while still enabled must leave the list, or the next frame would follow
    // a dangling pointer.
    if (_listed) std::erase(EnabledList(), this);
}

const std::vector<Outline*>& Outline::AllEnabled() { return EnabledList(); }

void Outline::OnEnable() {
    // The flag mirrors list membership, so a repeated enable adds no second entry and no doubled
    // rim.
    if (!_listed) EnabledList().push_back(this);
    _listed = true;
}

void Outline::OnDisable() {
    if (_listed) std::erase(EnabledList(), this);
    _listed = false;
}

void Outline::Collect(RenderFrame& frame) const {
    std::vector<MeshRenderer*> renderers;
    GetGameObject()->GetComponentsInChildren<MeshRenderer>(renderers);
    // Authored against a 1080-pixel-wide screen, like the UI, so it looks the same on any size.
    const float scale = float(Screen::Width()) / 1080.0f;
    // The inner rim first: at equal depth the wider edge drawn after it only shows outside it.
    const bool edge = _edgeColor.a > 0 && _edgeWidth > _outlineWidth;
    // The pass is the outer loop so that the inner rims of all the meshes come before any edge.
    for (int pass = 0; pass < (edge ? 2 : 1); ++pass)
        for (MeshRenderer* r : renderers) {
            if (!r->IsVisible()) continue;
            auto mesh = r->GetMesh();
            if (!mesh || mesh->Indices.empty()) continue;
            OutlineDraw d;
            d.mesh = mesh.get();
            d.model = r->GetTransform()->LocalToWorldMatrix();
            d.color = pass == 0 ? _outlineColor : _edgeColor;
            // With a screen 540 pixels wide, scale is 0.5 and the default width of 8 becomes 4
            // pixels.
            d.width = (pass == 0 ? _outlineWidth : _edgeWidth) * scale;
            d.layer = r->GetGameObject()->Layer();
            frame.outlines.push_back(d);
        }
}

void Outline::VisitFields(FieldVisitor& v) {
    v("_outlineColor", _outlineColor);
    v("_outlineWidth", _outlineWidth);
    v("_edgeColor", _edgeColor);
    v("_edgeWidth", _edgeWidth);
}

} // namespace platform
