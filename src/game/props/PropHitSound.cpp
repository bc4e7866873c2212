/*
 * Sends both collision and trigger contacts through Hit, which accepts only the doll layer and
 * limits how often the clip plays.
 */
#include "game/props/PropHitSound.h"

#include "game/common/Const.h"
#include "game/sound/SoundAndVibration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

using namespace platform;

REGISTER_COMPONENT(PropHitSound);

void PropHitSound::VisitFields(FieldVisitor& v) {
    v("_clip", _clip);
    v("_minInterval", _minInterval);
}

std::string PropHitSound::ValidateFields() const {
    return _clip ? std::string() : "_clip: expected a sound";
}

void PropHitSound::OnCollisionEnter(const Collision& collision) {
    Hit(collision.gameObject);
}

void PropHitSound::OnTriggerEnter(Collider* other) {
    Hit(other ? other->GetGameObject() : nullptr);
}

void PropHitSound::Hit(GameObject* other) {
    if (!other || other->Layer() != LayerMask::NameToLayer(Const::LayerDoll) || !_clip) return;
    const float now = Time::RealtimeSinceStartup();
    // After a play at 10.0 s, hits at 10.1 and 10.2 are silent and one at 10.4 sounds. Silent hits
    // leave _lastPlay alone, so steady contact cannot hold the sound off; its far negative start
    // lets the first hit through.
    if (now - _lastPlay < _minInterval) return;
    _lastPlay = now;
    ++_played;
    SoundAndVibration::Instance()->PlaySound(_clip, 1, 0);
}
