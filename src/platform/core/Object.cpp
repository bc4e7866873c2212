/*
 * Clears the slot's target on destruction, if a slot was made.
 */
#include "platform/core/Object.h"

namespace platform {

Object::Object() = default;

Object::~Object() {
    if (_slot) _slot->target = nullptr;
}

} // namespace platform
