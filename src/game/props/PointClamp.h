// Marker of the pull point of a draggable object: the drag pulls from this node and moves the
// first rigid body on it or below it. No behaviour. Main thread only.
#pragma once

#include "platform/core/Component.h"

class PointClamp : public platform::Component {};
