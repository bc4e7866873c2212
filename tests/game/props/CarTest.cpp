// The car: drives along its forward direction each physics step, loops back to its start point
// in the step it passes its distance, and with a prop of its own waits for the first pick.
#include "game/props/Car.h"
#include "game/props/ItemController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

template <class T> void SetCarField(Component* c, const char* name, T value) {
    FieldList fields;
    c->VisitFields(fields);
    const FieldList::Entry* e = fields.Find(name);
    ASSERT_NE(e, nullptr) << name;
    *static_cast<T*>(e->field) = value;
}

struct Road {
    Car* car;
    Rigidbody* body;
    ItemController* prop = nullptr;
};

// A kinematic car at the origin facing +x (turned 90° about y), start point at the origin.
Road MakeCar(float speed, float distance, bool withProp) {
    GameObject* start = GameObject::Create("Start");
    GameObject* go = GameObject::Create("Car");
    go->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    Road r{go->AddComponent<Car>(), rb};
    SetCarField(r.car, "_speedCar", speed);
    SetCarField(r.car, "_distanceCar", distance);
    SetCarField(r.car, "_rb", Ref<Rigidbody>(rb));
    SetCarField(r.car, "_startTransform", Ref<Transform>(start->GetTransform()));
    if (withProp) {
        r.prop = go->AddComponent<ItemController>();
        SetCarField(r.car, "_itemController", Ref<ItemController>(r.prop));
    }
    return r;
}

int GreaterLogged(Harness& h) {
    int n = 0;
    for (auto& m : h.Log().Messages())
        n += m.message == "greater";
    return n;
}

// One fixed step of 0.02 s per frame; rows differ in speed and distance.
TEST(Car, PassingItsDistancePutsItBackAtTheStartInTheSameStepAndItDrivesOn) {
    struct Case {
        float speed, distance;
        int stepsToPass; // steps until the body stands beyond the distance
    } cases[] = {{5, 2.05f, 21}, {10, 1.1f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Harness h;
        Road r = MakeCar(c.speed, c.distance, false);
        const float step = c.speed * 0.02f;
        h.Frames(c.stepsToPass, 0.02);
        EXPECT_NEAR(r.body->Position().x, step * static_cast<float>(c.stepsToPass), 1e-3f);
        EXPECT_NEAR(r.body->Position().z, 0, 1e-4f) << "along its own forward, world x";
        EXPECT_EQ(GreaterLogged(h), 0);
        h.Frame(0.02);
        EXPECT_EQ(GreaterLogged(h), 1);
        EXPECT_NEAR(r.body->Position().x, 0, 1e-4f) << "back at the start, the step's move dropped";
        h.Frames(3, 0.02);
        EXPECT_NEAR(r.body->Position().x, 3 * step, 1e-3f) << "and driving on";
        EXPECT_EQ(GreaterLogged(h), 1);
    }
}

TEST(Car, WithItsOwnPropItWaitsForTheFirstPickThenDrivesForGood) {
    Harness h;
    Road r = MakeCar(5, 100, true);
    h.Frames(10, 0.02);
    EXPECT_FALSE(r.car->CanMove);
    EXPECT_NEAR(r.body->Position().x, 0, 1e-5f);
    r.prop->IsSelected = true; // as the first pick sets it
    h.Frames(10, 0.02);
    EXPECT_TRUE(r.car->CanMove);
    EXPECT_NEAR(r.body->Position().x, 1, 1e-3f);
}

TEST(Car, WithoutAPropItDrivesFromTheStartUnlessStopped) {
    Harness h;
    Road r = MakeCar(5, 100, false);
    h.Frames(10, 0.02);
    EXPECT_NEAR(r.body->Position().x, 1, 1e-3f);
    r.car->CanMove = false;
    h.Frames(10, 0.02);
    EXPECT_NEAR(r.body->Position().x, 1, 1e-3f);
}

} // namespace
