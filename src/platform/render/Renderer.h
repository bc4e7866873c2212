// Base of everything that draws in the world (mesh, skinned body, line, sprite renderers):
// visible while enabled and active, with a material that is shared until GetMaterial() makes
// this renderer its own instance. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"

#include <vector>

namespace platform {

struct RenderFrame;

class Renderer : public Component {
public:
    ~Renderer() override;

    // Every enabled renderer on an active object, in the order they were enabled.
    static const std::vector<Renderer*>& AllEnabled();

    // This renderer's own material: the first call copies the shared one, so changing it never
    // touches other renderers.
    Material* GetMaterial();
    void SetMaterial(MaterialPtr material); // becomes this renderer's own
    // The material as authored, possibly shared with other renderers (never null).
    const MaterialPtr& SharedMaterial() const;
    void SetSharedMaterial(MaterialPtr material);

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool on) { _castShadows = on; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool on) { _receiveShadows = on; }
    bool IsVisible() const { return IsActiveAndEnabled(); }

    // World-space box around what this draws (empty at the object's position by default).
    virtual Bounds WorldBounds() const;
    // Adds what this renderer draws this frame.
    virtual void Collect(RenderFrame& frame) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    const Material& DrawMaterial() const { return *SharedMaterial(); }

private:
    MaterialPtr _material;
    bool _ownsMaterial = false;
    bool _castShadows = true;
    bool _receiveShadows = true;
    bool _listed = false;
};

} // namespace platform
