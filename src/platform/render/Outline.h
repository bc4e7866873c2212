// Highlight around an object: a flat-coloured rim of constant pixel width around the silhouette
// of every mesh renderer on the object and its children. On while the component is enabled
// (a hint switches it on, picking the prop switches it off). Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

#include <vector>

namespace platform {

struct RenderFrame;

class Outline : public Component {
public:
    ~Outline() override;

    static const std::vector<Outline*>& AllEnabled();

    Color OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color c) { _outlineColor = c; }
    float OutlineWidth() const { return _outlineWidth; } // pixels at the reference 1080-wide screen
    void SetOutlineWidth(float w) { _outlineWidth = w; }
    // A second, wider rim drawn outside the first, so the highlight shows on light and dark
    // surroundings alike; none while its colour is fully transparent.
    Color EdgeColor() const { return _edgeColor; }
    float EdgeWidth() const { return _edgeWidth; } // total width, same units as OutlineWidth

    void Collect(RenderFrame& frame) const;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Color _outlineColor{1, 0.85f, 0.1f, 1};
    float _outlineWidth = 8;
    Color _edgeColor{0, 0, 0, 0};
    float _edgeWidth = 0;
    bool _listed = false;
};

} // namespace platform
