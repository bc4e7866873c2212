// The rope the doll hangs from: snaps once when the first rope is stretched past its limit or
// the Space key goes down, lets go of the doll's hip, splits every rope in the middle, removes
// the pieces and destroys the doll by touch without a push. Checked every physics step.
// Main thread only.
//
// | state   | each physics step                                              |
// |---------|----------------------------------------------------------------|
// | intact  | Space down this frame, or first rope longer than _limitBreak:  |
// |         | snapped, DollBreak()                                           |
// | snapped | nothing                                                        |
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace platform {
class Rope;
class RopeAttachment;
} // namespace platform

class RagdollController;

class RopeController : public platform::Component {
public:
    bool IsSplited() const { return _isSplited; }

    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void DollBreak();
    void SplitRope();

    std::vector<platform::Ref<platform::Rope>> _ropes;      // the first one is watched
    std::vector<platform::Ref<platform::Rope>> _ropesSpilt; // receives the pieces of a split
    std::int32_t _indexSplit = 2;                           // authored, read by nothing
    bool _isSplited = false;
    platform::Ref<RagdollController> _dogDollController;
    float _limitBreak = 5;                                                // length of the first rope, units
    std::vector<platform::Ref<platform::RopeAttachment>> _hipConnectRope; // ropes to the hip
};
