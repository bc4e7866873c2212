// The hammer's blow: a sound and a light camera shake. Called by an event of the hammer's swing
// clip (the animator on the same object), never by code. Main thread only.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class HammerAction : public platform::Component {
public:
    void SoundHammer();
    void VisitFields(platform::FieldVisitor& v) override;

    int Blows() const { return _blows; }

private:
    platform::AudioClipPtr _hammerSound;
    int _blows = 0; // SoundHammer calls, for inspection
};
