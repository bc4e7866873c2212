// A UI picture: a colour, an optional sprite (PNG resource path), drawn simple, nine-sliced or
// filled (health and progress bars, radial timers). With no sprite and a corner radius it draws
// a rounded rectangle. Main thread only.
#pragma once

#include "platform/math/Vector4.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace platform {

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90 corners
    // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 edges Bottom 0, Left 1,
    // Top 2, Right 3; Radial360 starts at Bottom 0, Right 1, Top 2, Left 3.

    const std::string& SpritePath() const { return _sprite; }
    // Empty clears the sprite; false (and no sprite) when the resource is missing.
    bool SetSprite(const std::string& path);
    const Sprite* GetSprite() const;

    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool cw) { _fillClockwise = cw; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    // Nine-slice borders in sprite pixels: left, bottom, right, top.
    Vector4 SpriteBorder() const { return _spriteBorder; }
    void SetSpriteBorder(Vector4 border) { _spriteBorder = border; }
    // Canvas units; 0 = square corners. Used when there is no sprite.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void AddSimple(UiMesh& mesh, const Rect& rect, int texture, Color color);
    void AddSliced(UiMesh& mesh, const Rect& rect, int texture, Vector4 borderPx, Vector4 borderLocal, Vector2 texSize, Color color);
    void AddFilled(UiMesh& mesh, const Rect& rect, int texture, Color color);

    std::string _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    Vector4 _spriteBorder;
    float _pixelsPerUnitMultiplier = 1; // sliced borders: sprite pixels per canvas unit
    float _cornerRadius = 0;
    const Sprite* _loaded = nullptr;
    std::string _loadedPath;
};

} // namespace platform
