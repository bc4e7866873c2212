// Scene lighting. A directional light (the sun: colour, intensity, optional soft shadows on
// everything that receives them) and ambient light (sky colour from above, ground colour from
// below). The brightest enabled directional light is the sun; ambient lights add up, and with
// none the scene gets a soft default. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

#include <vector>

namespace platform {

struct LightSetup;

class Light : public Component {
public:
    enum class LightType { Directional = 1, Ambient = 5 };
    enum class Shadows { None = 0, Hard = 1, Soft = 2 };

    ~Light() override;

    static const std::vector<Light*>& AllEnabled();
    // Fills the frame's light from the enabled lights.
    static void Gather(LightSetup& out);

    LightType Type() const { return _type; }
    void SetType(LightType t) { _type = t; }
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    Shadows GetShadows() const { return _shadows; }
    void SetShadows(Shadows s) { _shadows = s; }
    float ShadowStrength() const { return _shadowStrength; } // 0 none .. 1 black
    void SetShadowStrength(float s) { _shadowStrength = s; }
    Color GroundColor() const { return _groundColor; } // ambient only
    void SetGroundColor(Color c) { _groundColor = c; }

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    LightType _type = LightType::Directional;
    Color _color{1, 0.96f, 0.9f, 1};
    float _intensity = 1;
    Shadows _shadows = Shadows::Soft;
    float _shadowStrength = 0.55f;
    int _shadowResolution = 2048; // texels per side of the shadow map
    float _shadowDistance = 40;   // world units from the camera that get shadows
    Color _groundColor{0.38f, 0.34f, 0.32f, 1};
    bool _listed = false;
};

} // namespace platform
