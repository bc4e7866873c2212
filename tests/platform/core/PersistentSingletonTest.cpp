/*
 * Checks the life of a component derived from PersistentSingleton: it is made on first use, stays
 * the only one, outlives a scene load and is forgotten with its engine. Service is a minimal such
 * component, and each Harness supplies the engine it lives in.
 */
#include "platform/core/PersistentSingleton.h"
#include "platform/core/Resources.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Service : PersistentSingleton<Service> {
    int calls = 0;
};
REGISTER_COMPONENT(Service);

TEST(PersistentSingleton, CreatedOnFirstUseSecondOneDestroysItselfSurvivesLoads) {
    Harness h;
    Resources::SetAssetRoot(RAGDOLL_TEST_ASSETS);
    Service* first = Service::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->Name(), "Service");
    EXPECT_EQ(Service::Instance(), first);

    auto* intruder = GameObject::Create("intruder");
    intruder->AddComponent<Service>();
    Ref<GameObject> intruderRef(intruder);
    // Destroy takes effect at the end of a frame, so the intruder's object is checked only after a
    // whole one.
    h.Frame();
    EXPECT_FALSE(intruderRef) << "a second instance destroys its own object";
    EXPECT_EQ(Service::Instance(), first);

    Ref<Service> ref(first);
    ASSERT_TRUE(h.LoadScene("Empty"));
    EXPECT_TRUE(ref) << "survives a single scene load";
    Resources::SetAssetRoot({});
}

TEST(PersistentSingleton, FindsAnInstanceAlreadyInTheSceneAndForgetsItWithTheEngine) {
    {
        Harness h;
        auto* placed = GameObject::Create("placed")->AddComponent<Service>();
        // Instance must adopt the component already in the scene, not create a second one beside
        // it.
        EXPECT_EQ(Service::Instance(), placed);
    }
    // Asked after the harness has gone out of scope, and through HasInstance because Instance may
    // create one.
    EXPECT_FALSE(Service::HasInstance()) << "a new engine starts without the old instance";
}

} // namespace
