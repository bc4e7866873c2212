// One step of a scripted show or hide: show or hide another animated object, or wait.
// Plain authored record; copied when a sequence starts.
#pragma once

#include "platform/core/Ref.h"

namespace Tessarine::SimpleAnimation {

class SimpleAnimObject;

class SimpleAnimSequence {
public:
    enum class Type { Wait = 0, Show = 1, Hide = 2 };

    Type SequenceType() const { return sequenceType; }
    void SetSequenceType(Type type) { sequenceType = type; }
    SimpleAnimObject* TargetObject() const { return targetObject.Get(); }
    void SetTargetObject(SimpleAnimObject* target) { targetObject = target; }
    float WaitDuration() const { return waitDuration; }
    void SetWaitDuration(float seconds) { waitDuration = seconds; }
    SimpleAnimSequence Clone() const { return *this; }

    template <class V>
    void Fields(V& v) {
        v("sequenceType", sequenceType);
        v("targetObject", targetObject);
        v("waitDuration", waitDuration);
    }

private:
    Type sequenceType = Type::Show;
    platform::Ref<SimpleAnimObject> targetObject;
    float waitDuration = 0; // seconds
};

} // namespace Tessarine::SimpleAnimation
