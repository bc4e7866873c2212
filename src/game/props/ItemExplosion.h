// A prop that blows the doll up: the same drag, sounds and effect as any prop, kept as its own
// type so level templates can tell a bomb from other props. Main thread only.
#pragma once

#include "game/props/ItemController.h"

class ItemExplosion : public ItemController {};
