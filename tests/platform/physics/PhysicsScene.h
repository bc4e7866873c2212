// Small builders for physics tests: bodies and static shapes made in code, and a component that
// writes down every contact, trigger and particle callback it receives.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace physicstest {

using namespace platform;

// The size is in full edge lengths, so a box of size 1 at z = 10 has its front face at 9.5.
// Without a body the box is a static collider and mass is ignored.
inline GameObject* Box(const std::string& name, Vector3 position, Vector3 size, bool body, float mass = 1) {
    auto* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    if (body) go->AddComponent<Rigidbody>()->SetMass(mass);
    return go;
}

inline GameObject* Ball(const std::string& name, Vector3 position, float radius, bool body, float mass = 1) {
    auto* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    if (body) go->AddComponent<Rigidbody>()->SetMass(mass);
    return go;
}

// The slab is 1 thick and centred half a unit below top: with top = 0 it spans y from -1 to 0, and
// a ball of radius 0.5 comes to rest at y = 0.5.
inline GameObject* Ground(float top = 0) { return Box("Ground", {0, top - 0.5f, 0}, {40, 1, 40}, false); }

// "Enter:Other", "Stay:Other", "Exit:Other", "TriggerEnter:Other", ..., "Particle:System".
class ContactLog : public Component {
public:
    // Kept in order of arrival and only ever appended to here; a test that wants a fresh start
    // clears it itself.
    std::vector<std::string> events;
    // Overwritten by each collision enter; triggers, stays and exits leave it alone.
    Collision lastEnter;
    // Off by default because stay callbacks repeat for as long as a contact lasts and would flood
    // the list.
    bool logStay = false;

    // Matches whole strings, so "Enter:Ball" does not count "TriggerEnter:Ball".
    int Count(const std::string& e) const {
        int n = 0;
        for (auto& x : events) n += x == e;
        return n;
    }
    void OnCollisionEnter(const Collision& c) override {
        lastEnter = c;
        events.push_back("Enter:" + Name(c.gameObject));
    }
    void OnCollisionStay(const Collision& c) override {
        if (logStay) events.push_back("Stay:" + Name(c.gameObject));
    }
    void OnCollisionExit(const Collision& c) override { events.push_back("Exit:" + Name(c.gameObject)); }
    void OnTriggerEnter(Collider* c) override { events.push_back("TriggerEnter:" + Name(c)); }
    void OnTriggerStay(Collider* c) override {
        if (logStay) events.push_back("TriggerStay:" + Name(c));
    }
    void OnTriggerExit(Collider* c) override { events.push_back("TriggerExit:" + Name(c)); }
    void OnParticleCollision(GameObject* other) override { events.push_back("Particle:" + Name(other)); }

private:
    // The null case lets a callback whose other object no longer exists still be recorded.
    static std::string Name(const GameObject* go) { return go ? go->Name() : "(gone)"; }
    static std::string Name(const Collider* c) { return c ? c->GetGameObject()->Name() : "(gone)"; }
};

} // namespace physicstest
