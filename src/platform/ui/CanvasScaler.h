// How a root canvas maps canvas units to pixels: constant, or scaled so a reference resolution
// (1080x1920 portrait) fits the screen, matching its width, its height or a blend of the two
// (0 = width, 1 = height, geometric blend between). Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode UiScaleMode() const { return _uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode) { _uiScaleMode = mode; }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 r) { _referenceResolution = r; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = m; }
    float ConstantScaleFactor() const { return _scaleFactor; }
    void SetConstantScaleFactor(float s) { _scaleFactor = s; }

    // Pixels per canvas unit for a screen of this size.
    float ScaleFor(Vector2 screenSize) const;

    void VisitFields(FieldVisitor& v) override;

private:
    ScaleMode _uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1080, 1920};
    float _matchWidthOrHeight = 0;
    float _scaleFactor = 1; // ConstantPixelSize
};

} // namespace platform
