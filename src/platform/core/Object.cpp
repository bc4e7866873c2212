#include "platform/core/Object.h"

namespace platform {

Object::Object() : _slot(std::make_shared<ObjectSlot>()) { _slot->target = this; }

Object::~Object() { _slot->target = nullptr; }

} // namespace platform
