/*
 * Polls the drag distance that the prop's last OnDrag stored and, past the limit, makes the joint
 * too weak to hold.
 */
#include "game/props/HangContainer.h"

#include "game/common/LogText.h"
#include "game/props/ItemController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/physics/ConfigurableJoint.h"

using namespace platform;

REGISTER_COMPONENT(HangContainer);

void HangContainer::VisitFields(FieldVisitor& v) {
    v("_joint", _joint);
    v("_distanceLimit", _distanceLimit);
    v("_itemController", _itemController);
}

std::string HangContainer::ValidateFields() const {
    return _itemController ? std::string() : "_itemController: expected the container's ItemController";
}

void HangContainer::Update() {
    // DistanceBreak keeps its last value after release, so while it exceeds the limit this acts
    // again every frame.
    if (ItemController* prop = _itemController.Get()) OnJointBreakAction(prop->DistanceBreak);
}

void HangContainer::OnJointBreakAction(float distance) {
    // The test is strict: with the default limit of 4, a distance of 4 holds and 4.1 breaks.
    if (!(distance > _distanceLimit)) return;
    Debug::Log("Break " + FloatText(distance));
    if (ConfigurableJoint* joint = _joint.Get()) joint->SetBreakForce(0);
}
