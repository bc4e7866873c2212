#include "platform/ui/CanvasScaler.h"

#include "platform/core/ComponentRegistry.h"

#include <cmath>

namespace platform {

REGISTER_COMPONENT(CanvasScaler);

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (_uiScaleMode == ScaleMode::ConstantPixelSize) return _scaleFactor > 0 ? _scaleFactor : 1;
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending in log space keeps a 0.5 match fair: a screen twice as wide and half as tall
    // as the reference scales by exactly 1.
    float logWidth = std::log2(screen.x / _referenceResolution.x);
    float logHeight = std::log2(screen.y / _referenceResolution.y);
    float m = _matchWidthOrHeight < 0 ? 0 : (_matchWidthOrHeight > 1 ? 1 : _matchWidthOrHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
    v("_uiScaleMode", _uiScaleMode);
    v("_referenceResolution", _referenceResolution);
    v("_matchWidthOrHeight", _matchWidthOrHeight);
    v("_scaleFactor", _scaleFactor);
}

} // namespace platform
