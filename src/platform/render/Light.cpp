/*
 * Tracks enabled lights in a shared list and condenses them into one LightSetup per Gather call.
 * OnEnable and OnDisable maintain the list; Gather picks one directional light as the sun and sums
 * the ambient ones.
 */
#include "platform/render/Light.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderFrame.h"

#include <algorithm>

namespace platform {

REGISTER_COMPONENT(Light);

namespace {
std::vector<Light*>& EnabledList() {
    static std::vector<Light*> list;
    return list;
}
} // namespace

Light::~Light() {
    if (_listed) std::erase(EnabledList(), this);
}

const std::vector<Light*>& Light::AllEnabled() { return EnabledList(); }

void Light::OnEnable() {
    if (!_listed) EnabledList().push_back(this);
    _listed = true;
}

void Light::OnDisable() {
    if (_listed) std::erase(EnabledList(), this);
    _listed = false;
}

void Light::Gather(LightSetup& out) {
    // Resetting first drops values from an earlier call; whatever is not set below keeps the
    // LightSetup defaults.
    out = LightSetup();
    const Light* sun = nullptr;
    bool anyAmbient = false;
    Color sky(0, 0, 0, 1), ground(0, 0, 0, 1);
    for (const Light* l : EnabledList()) {
        if (l->_type == LightType::Directional) {
            // The strict comparison means that of equally bright lights the one enabled first
            // stays the sun.
            if (!sun || l->_intensity > sun->_intensity) sun = l;
        } else if (l->_type == LightType::Ambient) {
            anyAmbient = true;
            // Intensity weights each share: red 0.4 at intensity 0.5 plus red 0.2 at intensity 1
            // gives 0.4. Sums are not capped here.
            sky = sky + l->_color * l->_intensity;
            ground = ground + l->_groundColor * l->_intensity;
        }
    }
    if (anyAmbient) {
        // Alpha is set to 1 whatever the summing did to it.
        out.ambientSky = Color(sky.r, sky.g, sky.b, 1);
        out.ambientGround = Color(ground.r, ground.g, ground.b, 1);
    }
    if (!sun) return;
    out.hasSun = true;
    out.sunDirection = sun->GetTransform()->Forward().Normalized();
    out.sunColor = sun->_color;
    out.sunIntensity = sun->_intensity;
    // Zero strength turns shadows off even when the type is Hard or Soft.
    out.shadows = sun->_shadows != Shadows::None && sun->_shadowStrength > 0;
    out.shadowStrength = std::clamp(sun->_shadowStrength, 0.0f, 1.0f);
    out.shadowSoftness = sun->_shadows == Shadows::Soft ? 1.5f : 0.0f;
    // Authored resolutions are bounded here, not in the field: 100 becomes 256 and 8192 becomes
    // 4096.
    out.shadowResolution = std::clamp(sun->_shadowResolution, 256, 4096);
    out.shadowDistance = sun->_shadowDistance;
}

void Light::VisitFields(FieldVisitor& v) {
    v("_type", _type);
    v("_color", _color);
    v("_intensity", _intensity);
    v("_shadows", _shadows);
    v("_shadowStrength", _shadowStrength);
    v("_shadowResolution", _shadowResolution);
    v("_shadowDistance", _shadowDistance);
    v("_groundColor", _groundColor);
}

} // namespace platform
