// The doll's damage model and destruction routes on the gameplay screen: the limb list and its
// parts, hit points and endurance, the contact latch, particle hits, the direct route of
// hazards, the real- and game-time waits, and the win hand-off with its tutorial keys.
#include "game/support/GamePlayFixture.h"
#include "game/support/ItemControllerWorld.h"

#include "game/doll/AnimatorManager.h"
#include "game/common/Const.h"
#include "game/tracking/DataTimeTracking.h"
#include "game/props/ItemController.h"
#include "game/doll/RagdollController.h"
#include "game/doll/RagdollPart.h"
#include "game/level/SlowMotionEfx.h"
#include "game/sound/SoundAndVibration.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/kit/ActiveRagdoll.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform;
using gameplaytest::GamePlayScreen;
using gameplaytest::SetField;

namespace {

class DollOnScreen : public GamePlayScreen {
protected:
    // Opens the screen on `level` and puts a fresh dog doll on its floor, not started yet:
    // `configure` may still change its editor values.
    void Place(int level = 3, const std::function<void(RagdollController*)>& configure = {}, bool tutorials = false) {
        Open(level, tutorials);
        slow = GameObject::Create("SlowMotion")->AddComponent<SlowMotionEfx>();
        SetField(slow, "_slowMotionTimescale", 0.2f);
        GameObject* proto = Resources::Load("Doll/DogDoll");
        ASSERT_NE(proto, nullptr);
        GameObject* go = Instantiate(proto, Vector3{2.5f, 0.3f, 0}, Quaternion::identity());
        doll = go->GetComponent<RagdollController>();
        ASSERT_NE(doll, nullptr);
        SetField(doll, "_slowMotion", Ref<SlowMotionEfx>(slow));
        SetField(doll, "_timeDestroy", 0.5f);
        if (configure) configure(doll);
        h->Frame();
        h->Log().Clear();
    }

    // A prop of that kind, away from the doll; with a particle effect of its own.
    ItemController* Prop(const std::string& name, DestroyStatement kind) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(Const::LayerObstacle);
        go->SetLayer(LayerMask::Obstacle);
        go->GetTransform()->SetPosition({-3, 3, 0});
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>()->SetUseGravity(false);
        auto* item = go->AddComponent<ItemController>();
        GameObject* fx = GameObject::Create(name + "Fx");
        fx->GetTransform()->SetParent(go->GetTransform(), false);
        auto* ps = fx->AddComponent<ParticleSystem>();
        SetField(item, "_typeDestroy", kind);
        SetField(item, "_vfxItem", Ref<ParticleSystem>(ps));
        return item;
    }
    // The prop's collider touches a limb at `speed`.
    void Hit(ItemController* prop, float speed) {
        Collision c;
        c.collider = prop->GetComponent<Collider>();
        c.gameObject = prop->GetGameObject();
        c.transform = prop->GetTransform();
        c.relativeVelocity = {speed, 0, 0};
        doll->OnRagdollCollision(&c, nullptr);
    }
    int Logged(const std::string& line) const {
        int n = 0;
        for (auto& m : h->Log().Messages()) n += m.message == line;
        return n;
    }
    float Endurance() const { return doll->Endurance(); }

    SlowMotionEfx* slow = nullptr;
    RagdollController* doll = nullptr;
};

TEST_F(DollOnScreen, AShortColliderListIsRebuiltFromTheDollAndEveryColliderGetsAPart) {
    struct Case {
        int authored;
        size_t expected;
    } cases[] = {{0, 12}, {18, 12}, {19, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.authored);
        Place(3, [&](RagdollController* d) {
            std::vector<Collider*> own;
            d->GetGameObject()->GetComponentsInChildren<Collider>(own);
            ASSERT_EQ(own.size(), 12u);
            std::vector<Ref<Collider>> list;
            // The pelvis twice over: an editor list that is long but not the doll's own.
            for (int i = 0; i < c.authored; ++i) list.push_back(own[i < 12 ? i : 0]);
            SetField(d, "_collidersPart", list);
        });
        EXPECT_EQ(doll->CollidersPart().size(), c.expected);
        for (auto& collider : doll->CollidersPart()) {
            ASSERT_TRUE(collider);
            EXPECT_NE(collider->GetComponent<RagdollPart>(), nullptr) << collider->Name();
        }
        std::vector<RagdollPart*> parts;
        doll->GetGameObject()->GetComponentsInChildren<RagdollPart>(parts);
        EXPECT_EQ(parts.size(), 12u) << "one per limb, never two";
        h.reset();
        SetUp();
    }
}

TEST_F(DollOnScreen, TouchHitsCostAHitPointAndTheLastOneDestroys) {
    struct Case {
        int hp;
        bool firstKills;
    } cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        Place(3, [&](RagdollController* d) { SetField(d, "_hpCount", c.hp); });
        ItemController* blade = Prop("Blade", DestroyStatement::TouchDestroy);
        Hit(blade, 1);
        EXPECT_EQ(doll->IsDestroy(), c.firstKills);
        EXPECT_EQ(Logged("Touch Destroy"), c.firstKills ? 1 : 0);
        EXPECT_TRUE(doll->IsCollision());
        if (!c.firstKills) {
            EXPECT_EQ(doll->HpCount(), 1);
            h->Frame(0.02);
            EXPECT_TRUE(doll->IsCollision()) << "the latch holds for 0.05 s of game time";
            h->Frames(3, 0.02);
            EXPECT_FALSE(doll->IsCollision());
            Hit(blade, 1);
            EXPECT_TRUE(doll->IsDestroy()) << "the second touch destroys";
        }
        EXPECT_FALSE(doll->_canDrag) << "a touch kill takes the doll from the finger";
        h.reset();
        SetUp();
    }
}

// Endurance 10 to begin with; each row is one hit after the other.
TEST_F(DollOnScreen, CollisionsSpendTheEnduranceFirstThenHitPoints) {
    Place(3, [](RagdollController* d) {
        SetField(d, "_endurance", 10.0f);
        SetField(d, "_hpCount", 3);
    });
    ItemController* bat = Prop("Bat", DestroyStatement::CollisionDestroy);
    struct Step {
        float speed;
        float endurance;
        int hp;
    } steps[] = {
        {4, 6, 3},    // below: only the endurance drops
        {6, 0, 2},    // equal: spent, and it costs a hit point
        {0.5f, -0.5f, 1}, // after: every hit costs one, however soft
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.speed);
        bat->_canDrag = false;
        doll->_canDrag = false;
        h->Log().Clear();
        Hit(bat, s.speed);
        EXPECT_FLOAT_EQ(Endurance(), s.endurance);
        EXPECT_EQ(doll->HpCount(), s.hp);
        EXPECT_EQ(Logged("PlayVFX"), 1) << "the prop's effect plays on every hit";
        EXPECT_FALSE(doll->IsDestroy());
        if (s.endurance > 0) {
            EXPECT_FALSE(doll->IsCollision()) << "absorbed: the next contact is taken at once";
            EXPECT_TRUE(bat->_canDrag);
            EXPECT_TRUE(doll->_canDrag) << "back to its value at start-up";
        } else {
            EXPECT_TRUE(doll->IsCollision());
        }
        h->Frames(4, 0.02);
        EXPECT_FALSE(doll->IsCollision());
    }
    // A particle of the bat's effect: speed 0, and it still costs the last point.
    doll->_canDrag = true;
    doll->OnRagdollCollision(nullptr, bat->VfxItem()->GetGameObject());
    EXPECT_EQ(doll->HpCount(), 0);
    EXPECT_TRUE(doll->IsDestroy());
    EXPECT_TRUE(doll->_canDrag) << "a collision kill leaves dragging alone";
}

// A hit that leaves the doll whole shows what it cost: the body flashes (in real time, even under
// slow motion) and keeps a bruise, deeper for a hit point than for a bump the endurance took; the
// head winces; a knock sounds as loud as the hit. The hit that leaves the last hit point flashes
// red and cracks. A kill shows no flash.
TEST_F(DollOnScreen, ASurvivedHitShowsWhatItCost) {
    enum class Shows { Nothing, Bump, HitPoint, LastHitPoint };
    struct Case {
        const char* what;
        DestroyStatement kind;
        float endurance;
        int hp;
        float speed;
        Shows shows;
    } cases[] = {
        {"gentle bump the endurance takes", DestroyStatement::CollisionDestroy, 10, 1, 1, Shows::Bump},
        {"hard bump the endurance takes", DestroyStatement::CollisionDestroy, 10, 1, 8, Shows::Bump},
        {"touch with two hit points left", DestroyStatement::TouchDestroy, 0, 3, 3, Shows::HitPoint},
        {"collision with a hit point left", DestroyStatement::CollisionDestroy, 0, 2, 3, Shows::LastHitPoint},
        {"killing touch", DestroyStatement::TouchDestroy, 0, 1, 3, Shows::Nothing},
    };
    float gentleKnock = -1, bumpBruise = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(3, [&](RagdollController* d) {
            SetField(d, "_endurance", c.endurance);
            SetField(d, "_hpCount", c.hp);
        });
        auto* anim = doll->GetComponent<AnimatorManager>();
        auto* driver = doll->GetComponent<ActiveRagdoll>();
        Transform* head = doll->GetTransform()->Find("Pelvis/Chest/Head/HeadMesh");
        ASSERT_NE(head, nullptr);
        const Vector3 headScale = head->LocalScale();
        ASSERT_FALSE(anim->SkinMeshs().empty());
        Renderer* body = anim->SkinMeshs()[0].Get();
        const Color before = body->GetMaterial()->GetColor();
        auto playing = [](const char* clip) {
            float volume = -1;
            for (auto& channel : SoundAndVibration::Instance()->SoundAudioSources())
                if (channel->Clip() && channel->Clip()->Name() == clip && channel->IsPlaying())
                    volume = channel->Volume();
            return volume;
        };
        Time::SetTimeScale(0.2f);
        Hit(Prop("Hitter", c.kind), c.speed);
        const bool survives = c.shows != Shows::Nothing;
        EXPECT_EQ(doll->IsDestroy(), !survives);
        const float knock = playing("DoorClose");
        EXPECT_EQ(knock > 0, survives) << "knocked";
        EXPECT_EQ(body->GetMaterial()->GetColor() != before, survives) << "flashed";
        h->Frame();
        // (A kill plays the break itself.)
        if (survives) {
            EXPECT_NE(head->LocalScale(), headScale) << "the head winced";
            EXPECT_FLOAT_EQ(driver->MuscleWeight(), 1) << "drawn only: the body is not weakened";
            EXPECT_EQ(playing("Break") > 0, c.shows == Shows::LastHitPoint) << "cracked";
        }
        if (c.shows == Shows::LastHitPoint) {
            EXPECT_LT(body->GetMaterial()->GetColor().g, 0.2f) << "red";
        }
        if (c.speed == 1) gentleKnock = knock;
        if (c.speed == 8) {
            EXPECT_GT(knock, gentleKnock) << "a harder hit knocks louder";
        }
        h->RunFor(1);
        if (survives) {
            EXPECT_EQ(head->LocalScale(), headScale) << "the wince is over";
            EXPECT_NE(body->GetMaterial()->GetColor(), before) << "a bruise stays";
            if (c.shows == Shows::Bump)
                bumpBruise = anim->Bruise();
            else
                EXPECT_GT(anim->Bruise(), bumpBruise);
        }
        Time::SetTimeScale(1);
        h.reset();
        SetUp();
    }
}

// A bump reaches the doll as contacts of one limb after another, each absorbed on its own: it
// knocks once, unless a later contact lands much harder, not too soon after; a bump after a pause
// knocks again.
TEST_F(DollOnScreen, ABurstOfContactsKnocksOnce) {
    Place(3, [](RagdollController* d) { SetField(d, "_endurance", 1000.0f); });
    ItemController* deck = Prop("Deck", DestroyStatement::CollisionDestroy);
    auto knocks = [] {
        int n = 0;
        for (auto& channel : SoundAndVibration::Instance()->SoundAudioSources())
            n += channel->Clip() && channel->Clip()->Name() == "DoorClose";
        return n;
    };
    struct Step {
        float speed;
        double after; // real seconds since the last contact
        int knocks;
    } steps[] = {{3, 0, 1},    {3, 0, 1},    {3.2f, 0.07, 1}, {2, 0.07, 1}, {3, 0.07, 1},
                 {3, 0.07, 1}, {3, 0.07, 1}, {6, 0.05, 2},    {8, 0.05, 2}, {3, 1.0, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.speed) + " after " + std::to_string(s.after));
        if (s.after > 0) h->Frame(s.after);
        Hit(deck, s.speed);
        EXPECT_EQ(knocks(), s.knocks);
    }
    EXPECT_NEAR(Endurance(), 1000 - 3 * 6 - 3.2f - 2 - 6 - 8, 1e-3f)
        << "every contact still spends the endurance";
}

// On top of each death, what that kind of kill leaves: its particles, a mark on the floor under a
// shock, a blast or a fire, and its own sound.
TEST_F(DollOnScreen, EachKindOfKillLeavesItsOwnCues) {
    struct Case {
        DestroyStatement kind;
        std::vector<const char*> effects; // the kill's own, with particles in the air
        float mark;                       // floor mark across, 0 = none
        const char* sound;                // besides the death's own
    } cases[] = {
        {DestroyStatement::TouchDestroy, {"Sparks", "Debris"}, 0, "Creak"},
        {DestroyStatement::CollisionDestroy, {"Dust", "Debris"}, 0, "DoorClose"},
        {DestroyStatement::ElectricDestroy, {"Sparks"}, 1.1f, "Electric"},
        {DestroyStatement::Explosion, {"Debris", "Smoke"}, 1.9f, nullptr},
        {DestroyStatement::BurnDestroy, {"Smoke"}, 1.0f, "Crackle"},
    };
    const std::vector<const char*> all{"Sparks", "Debris", "Dust", "Smoke"};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Place();
        ItemController* killer = Prop("Killer", c.kind);
        killer->GetTransform()->SetPosition(doll->GetTransform()->Position() + Vector3{-1, 0.5f, 0});
        Hit(killer, 6);
        h->Frame();
        ASSERT_TRUE(doll->IsDestroy());
        for (const char* name : all) {
            const bool expected =
                std::find(c.effects.begin(), c.effects.end(), std::string(name)) != c.effects.end();
            ParticleSystem* fx = nullptr;
            std::vector<ParticleSystem*> systems;
            doll->GetGameObject()->GetComponentsInChildren<ParticleSystem>(systems);
            for (ParticleSystem* ps : systems)
                if (ps->GetGameObject()->Name() == name) fx = ps;
            ASSERT_NE(fx, nullptr) << name;
            EXPECT_EQ(fx->ParticleCount() > 0, expected) << name;
        }
        auto* mark =
            doll->GetTransform()->Find("Effects/FloorMark")->GetGameObject()->GetComponent<Renderer>();
        EXPECT_EQ(mark->Enabled(), c.mark > 0);
        if (c.mark > 0) {
            EXPECT_FLOAT_EQ(mark->GetTransform()->LocalScale().x, c.mark);
            // Under the doll, on what it stood on (here a block half a metre high).
            const Vector3 at = mark->GetTransform()->Position(),
                          pelvis = doll->GetTransform()->Find("Pelvis")->Position();
            EXPECT_NEAR(at.y, 0.5f, 0.05f);
            EXPECT_NEAR(Vector3::Distance({at.x, 0, at.z}, {pelvis.x, 0, pelvis.z}), 0, 0.6f);
        }
        if (c.sound) {
            bool heard = false;
            for (auto& channel : SoundAndVibration::Instance()->SoundAudioSources())
                heard |= channel->Clip() && channel->Clip()->Name() == c.sound && channel->IsPlaying();
            EXPECT_TRUE(heard) << c.sound;
        }
        h.reset();
        SetUp();
    }
}

TEST_F(DollOnScreen, AParticleHitCountsAndStartsSlowMotionEvenWhenItDoesNotKill) {
    Place(3, [](RagdollController* d) { SetField(d, "_hpCount", 2); });
    ItemController* hose = Prop("Hose", DestroyStatement::CollisionDestroy);
    doll->OnRagdollCollision(nullptr, hose->VfxItem()->GetGameObject());
    EXPECT_EQ(doll->HpCount(), 1);
    EXPECT_FALSE(doll->IsDestroy());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);
    EXPECT_EQ(doll->ItemInteract(), hose);

    // Particles that belong to no prop do nothing and leave the doll open to the next hit.
    h->RunFor(1);
    ASSERT_FLOAT_EQ(Time::TimeScale(), 1);
    GameObject* steam = GameObject::Create("Steam");
    steam->AddComponent<ParticleSystem>();
    doll->OnRagdollCollision(nullptr, steam);
    EXPECT_EQ(doll->HpCount(), 1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(doll->IsCollision());
}

TEST_F(DollOnScreen, ASecondContactWhileOneIsHandledIsIgnoredEntirely) {
    Place(3, [](RagdollController* d) { SetField(d, "_hpCount", 3); });
    ItemController* blade = Prop("Blade", DestroyStatement::TouchDestroy);
    ItemController* spikes = Prop("Spikes", DestroyStatement::TouchDestroy);
    Hit(blade, 1);
    h->Log().Clear();
    Hit(spikes, 1);
    doll->OnRagdollCollision(nullptr, spikes->VfxItem()->GetGameObject());
    EXPECT_EQ(doll->HpCount(), 2);
    EXPECT_EQ(Logged("PlayVFX"), 0);
    EXPECT_EQ(doll->ItemInteract(), blade);
}

TEST_F(DollOnScreen, TakeDameWithoutANodeReplaysTheEffectOfThePropThatHitLast) {
    Place();
    ItemController* pillow = Prop("Pillow", DestroyStatement::None);
    Hit(pillow, 1);
    EXPECT_TRUE(doll->IsCollision()) << "a None contact keeps the latch";
    pillow->VfxItem()->Stop(true, true);
    h->Log().Clear();
    doll->TakeDame(DestroyStatement::TouchDestroy, nullptr);
    EXPECT_EQ(Logged("PlayVFX"), 1);
    EXPECT_TRUE(pillow->VfxItem()->IsPlaying());
    EXPECT_EQ(doll->ItemInteract(), pillow);
    EXPECT_FALSE(doll->_canDrag);
    h->Frame();
    EXPECT_EQ(Logged("Touch Destoy"), 1);
    EXPECT_TRUE(doll->IsDestroy());
}

// Time runs at half speed; the wait is 1 s: one route counts it in real time, the other in game.
TEST_F(DollOnScreen, TheExplosionWaitsInRealTimeOnContactAndInGameTimeWhenDirect) {
    struct Case {
        bool direct;
        double handOff; // real seconds
    } cases[] = {{false, 1}, {true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direct);
        Place(3, [](RagdollController* d) { SetField(d, "_timeDestroy", 1.0f); });
        ItemController* bomb = Prop("Bomb", DestroyStatement::Explosion);
        SetField(slow, "_slowMotionTimescale", 0.5f);
        slow->StartSlowMotion();
        if (c.direct) doll->TakeDame(DestroyStatement::Explosion, bomb->GetTransform());
        else Hit(bomb, 1);
        h->Frame(0.02);
        EXPECT_EQ(Logged("Explosion Destroy"), 1);
        EXPECT_FALSE(bomb->GetGameObject()->ActiveSelf()) << "the bomb is gone";
        h->RunFor(c.handOff - 0.1, 0.02);
        EXPECT_EQ(Logged("Dispatch "), 0);
        h->RunFor(0.15, 0.02);
        EXPECT_EQ(Logged("Dispatch "), 1);
        EXPECT_EQ(Logged("_isDestroy True"), c.direct ? 0 : 1) << "only the contact route logs its flag";
        h.reset();
        SetUp();
    }
}

TEST_F(DollOnScreen, OnlyTheFirstOfTwoFinishingRoutinesHandsOffTheWin) {
    Place();
    ItemController* wire = Prop("Wire", DestroyStatement::ElectricDestroy);
    Hit(wire, 1); // hands off after 5 s of real time
    doll->TakeDame(DestroyStatement::TouchDestroy, nullptr); // after 0.5 s
    h->RunFor(1, 0.05);
    EXPECT_EQ(Logged("Dispatch "), 1);
    EXPECT_FALSE(doll->IsDestroy());
    h->RunFor(5, 0.05);
    EXPECT_EQ(Logged("Dispatch "), 1) << "the electric routine finds the flag cleared";
}

// A bump the endurance absorbs clears only the latch: a doll already cooking in the oven, or
// blown up by a drum on the direct route, still hands off its win.
TEST_F(DollOnScreen, ABumpTheEnduranceAbsorbsDoesNotCancelAKillUnderWay) {
    struct Case {
        DestroyStatement kind;
        double handOff; // real seconds after the kill starts
    } cases[] = {{DestroyStatement::BurnDestroy, 7}, {DestroyStatement::Explosion, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Place(3, [](RagdollController* d) { SetField(d, "_endurance", 100.0f); });
        ItemController* drum = Prop("Drum", DestroyStatement::Explosion);
        doll->TakeDame(c.kind, c.kind == DestroyStatement::Explosion ? drum->GetTransform() : nullptr);
        h->Frame(0.02);
        ASSERT_TRUE(doll->IsDestroy());
        ItemController* crate = Prop("Crate", DestroyStatement::CollisionDestroy);
        Hit(crate, 2);
        EXPECT_FLOAT_EQ(Endurance(), 98) << "the endurance took the bump";
        EXPECT_FALSE(doll->IsCollision());
        EXPECT_TRUE(doll->IsDestroy()) << "the kill under way is kept";
        h->RunFor(c.handOff + 0.3, 0.02);
        EXPECT_EQ(Logged("Dispatch "), 1) << "the win is handed off";
        h.reset();
        SetUp();
    }
}

TEST_F(DollOnScreen, DuringAReloadOnlyTheCompletionTimeIsRecorded) {
    Place(1, {}, true);
    Gm()->IsReload = true;
    DataTimeTracking::Instance()->SetTimerStageSec(42);
    doll->TakeDame(DestroyStatement::TouchDestroy, nullptr);
    h->RunFor(1, 0.05);
    EXPECT_EQ(Logged("Dispatch "), 0);
    EXPECT_TRUE(doll->IsDestroy()) << "the flag stays set";
    // The stage clock ticks on by 0.05 s a frame during the wait.
    EXPECT_NEAR(Gp()->UserDataTracking.time_complete, 42, 1.5);
    EXPECT_EQ(PlayerPrefs::GetInt(Const::Tutorial_Level_1), 0);
}

TEST_F(DollOnScreen, WinningRecordsTheFirstCompletionTimeAndTheTutorialKeyOfLevelsOneAndTwo) {
    struct Case {
        int level;
        float timeComplete; // already recorded
        int tutorial1, tutorial2;
        float expectedTime;
    } cases[] = {{1, 0, 1, 0, 42}, {2, 0, 0, 2, 42}, {3, 0, 0, 0, 42}, {3, 7, 0, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Place(c.level, {}, true);
        Gp()->UserDataTracking.time_complete = c.timeComplete;
        DataTimeTracking::Instance()->SetTimerStageSec(42);
        doll->TakeDame(DestroyStatement::TouchDestroy, nullptr);
        h->RunFor(0.7, 0.05);
        EXPECT_EQ(Logged("Dispatch "), 1);
        // The stage clock ticks on by 0.05 s a frame during the wait; a recorded time stays exact.
        EXPECT_NEAR(Gp()->UserDataTracking.time_complete, c.expectedTime, c.timeComplete > 0 ? 0 : 1);
        EXPECT_EQ(PlayerPrefs::GetInt(Const::Tutorial_Level_1), c.tutorial1);
        EXPECT_EQ(PlayerPrefs::GetInt(Const::Tutorial_Level_2), c.tutorial2);
        h.reset();
        SetUp();
    }
}

// The level author and the bot count on it: untouched, the doll stands and the level stays open.
TEST_F(DollOnScreen, LeftAloneTheDollStandsStillForAMinuteAndNothingIsWon) {
    Place();
    Transform* head = doll->GetTransform()->Find("Pelvis/Chest/Head");
    ASSERT_NE(head, nullptr);
    h->RunFor(1, 0.05);
    Vector3 start = head->Position();
    float drift = 0;
    for (int i = 0; i < 59; ++i) {
        h->RunFor(1, 0.05);
        drift = std::max(drift, Vector3::Distance(head->Position(), start));
    }
    EXPECT_LT(drift, 0.05f) << head->Position().ToString();
    EXPECT_GT(head->Position().y, 1.4f);
    EXPECT_FALSE(doll->IsCollision());
    EXPECT_EQ(Logged("Dispatch "), 0);
    EXPECT_NE(Gm()->StatusGame, GameplayEventType::WinGame);
}

// Thrown hard, a prop made of several colliders (the anvil) or a thin one (the blade) strikes the
// doll and stops at it; it never passes through between two physics steps unseen.
TEST_F(DollOnScreen, AFastPropHitsTheDollInsteadOfPassingThroughIt) {
    for (const char* name : {"Props/Anvil", "Props/Blade"}) {
        SCOPED_TRACE(name);
        Place(3, [](RagdollController* d) { SetField(d, "_hpCount", 5); });
        h->RunFor(0.5);
        Transform* pelvis = doll->GetTransform()->Find("Pelvis");
        ASSERT_NE(pelvis, nullptr);
        const Vector3 at = pelvis->Position();
        GameObject* proto = Resources::Load(name);
        ASSERT_NE(proto, nullptr);
        GameObject* go = Instantiate(proto, at + Vector3{-3, 0, 0}, Quaternion::identity());
        auto* rb = go->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        rb->SetUseGravity(false);
        // 0.8 m a step at 50 steps a second: more than a limb is thick.
        rb->SetVelocity({40, 0, 0});
        const int hpBefore = doll->HpCount();
        h->RunFor(0.3);
        EXPECT_LT(doll->HpCount(), hpBefore) << "the doll took the hit";
        EXPECT_LT(rb->Position().x, at.x + 0.5f) << "the prop stopped at the doll";
        h.reset();
        SetUp();
    }
}

// The engine tells a limb once that a prop starts touching it. A touch the doll could not take
// (busy with another hit) counts once it is free, if the prop is still there; a touch hazard the
// doll lies on goes on hurting; a blunt prop that rests on it does not.
TEST_F(DollOnScreen, APropThatStaysOnTheDollIsNotForgotten) {
    auto contact = [](ItemController* prop, float speed) {
        Collision c;
        c.collider = prop->GetComponent<Collider>();
        c.gameObject = prop->GetGameObject();
        c.transform = prop->GetTransform();
        c.relativeVelocity = {speed, 0, 0};
        return c;
    };
    // Stay reports every frame for `seconds` from each (part, prop) pair.
    auto touching = [&](std::vector<std::pair<RagdollPart*, ItemController*>> pairs, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            for (auto& [part, prop] : pairs)
                part->OnCollisionStay(contact(prop, 0.1f));
            h->Frame();
        }
    };
    Place(3, [](RagdollController* d) { SetField(d, "_hpCount", 3); });
    RagdollPart* pelvis = doll->GetTransform()->Find("Pelvis")->GetGameObject()->GetComponent<RagdollPart>();
    RagdollPart* chest =
        doll->GetTransform()->Find("Pelvis/Chest")->GetGameObject()->GetComponent<RagdollPart>();
    ASSERT_NE(pelvis, nullptr);
    ASSERT_NE(chest, nullptr);

    // Spikes under the pelvis: the first touch costs a hit point, lying on them costs more.
    ItemController* spikes = Prop("Spikes", DestroyStatement::TouchDestroy);
    pelvis->OnCollisionEnter(contact(spikes, 2));
    EXPECT_EQ(doll->HpCount(), 2);
    touching({{pelvis, spikes}}, 0.3);
    EXPECT_EQ(doll->HpCount(), 2) << "not before the interval";
    touching({{pelvis, spikes}}, 0.4);
    EXPECT_EQ(doll->HpCount(), 1);
    pelvis->OnCollisionExit(contact(spikes, 0));
    touching({}, 1);

    // A bat lands on the chest in the same instant as a blade: the bat's blow counts once the
    // doll is free, with the speed it came at; resting on it afterwards costs nothing.
    h.reset();
    SetUp();
    Place(3, [](RagdollController* d) {
        SetField(d, "_hpCount", 3);
        SetField(d, "_endurance", 5.0f);
    });
    pelvis = doll->GetTransform()->Find("Pelvis")->GetGameObject()->GetComponent<RagdollPart>();
    chest = doll->GetTransform()->Find("Pelvis/Chest")->GetGameObject()->GetComponent<RagdollPart>();
    ItemController* blade = Prop("Blade", DestroyStatement::TouchDestroy);
    ItemController* bat = Prop("Bat", DestroyStatement::CollisionDestroy);
    pelvis->OnCollisionEnter(contact(blade, 2));
    chest->OnCollisionEnter(contact(blade, 2)); // one swipe across two limbs is one blow
    chest->OnCollisionEnter(contact(bat, 3));
    EXPECT_EQ(doll->HpCount(), 2);
    EXPECT_FLOAT_EQ(Endurance(), 5) << "busy with the blade";
    pelvis->OnCollisionExit(contact(blade, 0));
    touching({{chest, bat}, {chest, blade}}, 0.3);
    EXPECT_FLOAT_EQ(Endurance(), 2) << "the bat's blow, once";
    EXPECT_EQ(doll->HpCount(), 2) << "the blade's swipe, once";
    chest->OnCollisionExit(contact(blade, 0));
    touching({{chest, bat}}, 2);
    EXPECT_FLOAT_EQ(Endurance(), 2);
    EXPECT_EQ(doll->HpCount(), 2);
}

} // namespace
