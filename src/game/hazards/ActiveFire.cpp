/*
 * Lights a set of flame systems on a particle hit or a solid contact. Both callbacks log what
 * arrived and end in Ignite, which keeps no lit flag.
 */
#include "game/hazards/ActiveFire.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ParticleSystem.h"

using namespace platform;

REGISTER_COMPONENT(ActiveFire);

void ActiveFire::Start() {
    Debug::Log("GameOBject" + GetGameObject()->Name());
}

void ActiveFire::OnParticleCollision(GameObject* other) {
    // A null object is logged with an empty name and still lights the fire.
    Debug::Log("Fire hit by particles of " + (other ? other->Name() : std::string()));
    Ignite();
}

void ActiveFire::OnCollisionEnter(const Collision& other) {
    Debug::Log("Fire touched by " + (other.gameObject ? other.gameObject->Name() : std::string()));
    Ignite();
}

// Playing a system that plays changes nothing, so every hit keeps the fire going.
void ActiveFire::Ignite() {
    // Empty or destroyed entries are skipped, so the remaining flames still start.
    for (auto& fx : _fireFXs)
        if (ParticleSystem* ps = fx.Get()) ps->Play();
}

void ActiveFire::VisitFields(FieldVisitor& v) {
    v("_fireFXs", _fireFXs);
}
