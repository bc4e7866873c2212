// Marker left on level objects by the level authors; no behaviour. Main thread only.
#pragma once

#include "platform/core/Component.h"

class DestroyManager : public platform::Component {};
