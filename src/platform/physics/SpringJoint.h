// Spring between the anchor and the connected anchor: pulls them back within
// [MinDistance, MaxDistance] of each other (0 and 0 by default: the anchors' start positions,
// which coincide when the connected anchor is worked out). Main thread only.
#pragma once

#include "platform/physics/Joint.h"

namespace platform {

class SpringJoint : public Joint {
public:
    float Spring() const { return _spring; }     // N/m
    void SetSpring(float spring);
    float Damper() const { return _damper; }     // N*s/m
    void SetDamper(float damper);
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance);
    float Tolerance() const { return _tolerance; }

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;
    void Describe(JointDesc& desc) const override;

private:
    float _spring = 10;
    float _damper = 0.2f;
    float _minDistance = 0;
    float _maxDistance = 0;
    float _tolerance = 0.025f;
};

} // namespace platform
