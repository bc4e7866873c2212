// A camera-facing ribbon through a list of points (the rubber band of a dragged object):
// positions in world space (or the object's local space), width and colour from start to end,
// unlit. Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace platform {

class LineRenderer : public Renderer {
public:
    LineRenderer();

    int PositionCount() const { return int(_positions.size()); }
    // Grows with copies of the last point (or zeros) and shrinks from the end.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const; // zero outside the range
    void SetPosition(int index, Vector3 position); // ignored outside the range
    void SetPositions(const std::vector<Vector3>& positions) { _positions = positions; }
    const std::vector<Vector3>& Positions() const { return _positions; }

    float StartWidth() const { return _startWidth; }
    void SetStartWidth(float w) { _startWidth = w; }
    float EndWidth() const { return _endWidth; }
    void SetEndWidth(float w) { _endWidth = w; }
    // Both ends.
    void SetWidth(float w) { _startWidth = _endWidth = w; }
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color c) { _startColor = c; }
    Color EndColor() const { return _endColor; }
    void SetEndColor(Color c) { _endColor = c; }
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }

    Bounds WorldBounds() const override;
    void Collect(RenderFrame& frame) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Vector3> _positions;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::white();
    Color _endColor = Color::white();
    bool _useWorldSpace = true;
};

} // namespace platform
