/*
 * Counts game time and, at each interval, copies the template at a random point around the spawner
 * with the spawner's rotation.
 */
#include "game/props/Spawner.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"

using namespace platform;

REGISTER_COMPONENT(Spawner);

void Spawner::Update() {
    timer += Time::DeltaTime();
    if (timer < timeToSpawn) return;
    // Time past the interval is dropped, so one long frame yields one copy. A missing template
    // restarts the count too.
    timer = 0;
    if (!prefab) return;
    Transform* t = GetTransform();
    Vector3 position = t->Position() + Random::InsideUnitSphere() * randomRange;
    GameObject* copy = Instantiate(prefab.Get(), position, t->Rotation());
    // Switches the copy on, so the template itself may be kept inactive.
    if (copy) copy->SetActive(true);
}

void Spawner::VisitFields(FieldVisitor& v) {
    v("prefab", prefab);
    v("randomRange", randomRange);
    v("timeToSpawn", timeToSpawn);
    // The count is authored too: starting at 3 with an interval of 4 brings the first copy after 1
    // second.
    v("timer", timer);
}
