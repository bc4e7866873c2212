/*
 * Plays small JSON clips on rigs built in code and checks the poses, state changes and operation
 * calls that come out, then runs the doll and tutorial hand controllers from the assets. An
 * Animator gets its layers or a controller first, and then moves on either by direct Evaluate
 * calls or by the harness's frames and physics steps. Evaluate(0) applies a changed weight to the
 * pose without moving time on.
 */
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/testing/Harness.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace platform;

namespace {

AnimationClipPtr Clip(const char* json) {
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. The parse error becomes the failure message.
    auto clip = AnimationClip::FromJson(Json::parse(json), "test", &error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

// Turns "Arm" about y: 0 -> 40 degrees over a second, held after.
const char* TURN = R"({"loop": false, "interpolation": "linear",
                       "curves": {"Arm": {"rotation": [[0, [0, 0, 0]], [1, [0, 40, 0]]]}}})";

// Maps the 0 to 360 range to signed degrees, so 340 reads as -20 and can be compared with negative
// turns.
float YawOf(Transform* t) {
    float a = t->LocalEulerAngles().y;
    return a > 180 ? a - 360 : a;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = GameObject::Create("Rig");
        arm = GameObject::Create("Arm")->GetTransform();
        arm->SetParent(root->GetTransform(), false);
        // A rest yaw other than zero shows whether a clip turns the bone from its rest pose or
        // replaces that pose.
        arm->SetLocalRotation(Quaternion::Euler(0, 10, 0)); // rest pose
        arm->SetLocalPosition({1, 2, 3});
    }
    Animator* Make(std::vector<AnimatorLayer> layers) {
        auto* a = root->AddComponent<Animator>();
        a->SetLayers(std::move(layers));
        return a;
    }
    static AnimatorLayer Layer(const char* name, float weight, AnimationClipPtr clip) {
        AnimatorLayer l;
        l.Name = name;
        l.Weight = weight;
        // The one state shares the layer's name, and no default is named, so the layer plays its
        // only state.
        l.States.push_back({name, std::move(clip), 1});
        return l;
    }
    Harness h;
    GameObject* root = nullptr;
    Transform* arm = nullptr;
};

TEST_F(AnimatorTest, LayersBlendByWeightFromTheRestPoseUpward) {
    auto turn = Clip(TURN);
    // A single key makes a constant pose: -30 from the rest of 10 is -20 at any time.
    auto back = Clip(R"({"loop": false, "curves": {"Arm": {"rotation": [[0, [0, -30, 0]]]}}})");
    auto* a = Make({Layer("Turn", 1, turn), Layer("Back", 0, back)});
    a->Evaluate(1.0f);
    EXPECT_NEAR(YawOf(arm), 50, 0.01f); // rest 10 + 40, about the parent's axis
    // Half of the 40 degree turn on top of rest: 10 + 20.
    a->SetLayerWeight(0, 0.5f);
    a->Evaluate(0);
    EXPECT_NEAR(YawOf(arm), 30, 0.01f);
    a->SetLayerWeight(0, 0);
    a->Evaluate(0);
    EXPECT_NEAR(YawOf(arm), 10, 0.01f); // back to rest: the layer gave the bone back
    // A later layer overrides the ones below by its weight.
    a->SetLayerWeight(0, 1);
    // At full weight the second layer hides the first: the result is its own -20, not 50 - 30.
    a->SetLayerWeight(1, 1);
    a->Evaluate(0);
    EXPECT_NEAR(YawOf(arm), -20, 0.01f);
    // Halfway between the 50 below and its own -20 is 15.
    a->SetLayerWeight(1, 0.5f);
    a->Evaluate(0);
    EXPECT_NEAR(YawOf(arm), 15, 0.01f);
    EXPECT_EQ(arm->LocalPosition(), Vector3(1, 2, 3)); // no position curve: untouched

    // Index 5 is past the two layers and earns a log message; the weight of 7 after it is cut to
    // 1.
    a->SetLayerWeight(5, 1);
    EXPECT_TRUE(h.Log().ContainsSubstring("Invalid layer index 5"));
    a->SetLayerWeight(1, 7);
    EXPECT_EQ(a->GetLayerWeight(1), 1.0f);
}

TEST_F(AnimatorTest, TriggersSwitchStatesAndWaitUntilATransitionTakesThem) {
    AnimatorLayer l;
    l.Name = "Base";
    l.DefaultState = "Lvl1";
    l.States = {{"Lvl1", Clip(TURN), 1}, {"Lvl2", nullptr, 1}};
    // The transition can be taken from Lvl1 although it doesn't name it, and it uses up its
    // trigger. No transition names Unused, so that trigger stays set.
    l.Transitions = {{"Any", "Lvl2", "PlayLvl2"}};
    auto* a = Make({l});
    a->SetTrigger("Unused");
    h.Frame();
    EXPECT_EQ(a->CurrentState(0), "Lvl1");
    EXPECT_TRUE(a->IsTriggerSet("Unused"));
    a->SetTrigger("PlayLvl2");
    h.Frame();
    EXPECT_EQ(a->CurrentState(0), "Lvl2");
    EXPECT_FALSE(a->IsTriggerSet("PlayLvl2"));
    EXPECT_TRUE(a->IsTriggerSet("Unused"));
    a->Play("Lvl1");
    EXPECT_EQ(a->CurrentState(0), "Lvl1");
    EXPECT_EQ(a->CurrentStateTime(0), 0.0f);
    a->Play("Nowhere");
    EXPECT_TRUE(h.Log().ContainsSubstring("has no state Nowhere"));
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTimeIsFrozenAndStopHoldsThePose) {
    auto* frozen = Make({Layer("Turn", 1, Clip(TURN))});
    GameObject* other = GameObject::Create("Hand");
    auto* realTime = other->AddComponent<Animator>();
    realTime->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    // Hand has no child called Arm, so this animator is judged by its state time alone.
    realTime->SetLayers({Layer("Turn", 1, Clip(TURN))});
    Time::SetTimeScale(0);
    h.RunFor(0.5);
    EXPECT_NEAR(frozen->CurrentStateTime(0), 0, 1e-6f);
    EXPECT_NEAR(realTime->CurrentStateTime(0), 0.5f, 1e-3f);

    Time::SetTimeScale(1);
    h.RunFor(0.5);
    // About 30 degrees, at 0.5 s. Half the turn is still to come, so the yaw has to grow once
    // playback starts again.
    float held = YawOf(arm);
    frozen->StopPlayback();
    h.RunFor(0.3);
    EXPECT_EQ(YawOf(arm), held);
    frozen->StartPlayback();
    h.RunFor(0.3);
    EXPECT_GT(YawOf(arm), held);
}

TEST(AnimationClip, SmoothCurvesPassThroughTheirKeysAndLoopSeamlessly) {
    auto c = Clip(R"({"length": 2, "curves": {"A": {"rotation": [[0, [0, 0, 0]], [0.5, [10, 0, 0]],
                      [1.5, [-10, 0, 0]], [2, [0, 0, 0]]]}}})");
    // The clip doesn't mention loop, so looping is the default.
    EXPECT_TRUE(c->Loop());
    EXPECT_NEAR(c->Sample(0, 0.5f).x, 10, 1e-5f);
    EXPECT_NEAR(c->Sample(0, 1.5f).x, -10, 1e-5f);
    EXPECT_NEAR(c->Sample(0, 2.5f).x, 10, 1e-4f); // wrapped
    // Across the seam the motion goes on in the same direction.
    EXPECT_LT(c->Sample(0, 1.99f).x, 0);
    // 2.01 s wraps to 0.01 s. The curve climbs from -10 at 1.5 s to 10 half a second into the next
    // pass, so x must change sign at the seam.
    EXPECT_GT(c->Sample(0, 2.01f).x, 0);
}

TEST(AnimationClip, ParseErrorsSayWhere) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"curves": {"A": {"spin": [[0, [0, 0, 0]]]}}})", "curves/A/spin: unknown channel (rotation, position, scale)"},
        {R"({"curves": {"A": {"rotation": [[0, [0, 0]]]}}})", "curves/A/rotation/0: expected [seconds, [x, y, z]]"},
        {R"({"curves": {"A": {"rotation": []}}})", "curves/A/rotation: expected a list of [seconds, [x, y, z]] keys"},
        {R"({"loop": 1, "curves": {}})", "loop: expected true or false"},
        {R"({"interpolation": "cubic", "curves": {}})", "interpolation: expected \"smooth\" or \"linear\""},
        {R"([1, 2])", "expected an object"},
        {R"({"curves": {}, "events": [{"function": "Ring"}]})", "events/0/time: expected seconds"},
        {R"({"curves": {}, "events": [{"time": 0.5}]})", "events/0/function: expected an operation name"},
        {R"({"length": 1, "curves": {}, "events": [{"time": 2, "function": "Ring"}]})",
         "events: Ring at 2.000000 s is past the clip's end"},
    };
    // A failure gives a null clip, and the text leads with the path to the bad value where there
    // is one, such as curves/A/rotation/0 for the first key.
    for (auto& c : cases) {
        std::string error;
        EXPECT_EQ(AnimationClip::FromJson(Json::parse(c.json), "x", &error), nullptr) << c.json;
        EXPECT_EQ(error, c.error);
    }
}

// Reads the arm's pose at every physics step, as a body that follows it would.
class StepProbe : public Component {
public:
    void FixedUpdate() override { yaws.push_back(YawOf(arm)); }
    Transform* arm = nullptr;
    std::vector<float> yaws;
};

TEST_F(AnimatorTest, PhysicsAnimatorsPoseEachStepAlikeAtAnyFrameRate) {
    // Each rate gets its own rig, started at the same phase of the physics steps.
    auto stepsSeen = [&](Animator::UpdateMode mode, double frameTime) {
        GameObject* rig = GameObject::Create("Rig");
        Transform* bone = GameObject::Create("Arm")->GetTransform();
        bone->SetParent(rig->GetTransform(), false);
        auto* a = rig->AddComponent<Animator>();
        a->SetUpdateMode(mode);
        a->SetLayers({Layer("Turn", 1, Clip(TURN))});
        auto* probe = rig->AddComponent<StepProbe>();
        probe->arm = bone;
        h.RunFor(0.5, frameTime);
        // Copied before the rig is destroyed, because the probe goes with it.
        std::vector<float> yaws = probe->yaws;
        EXPECT_NEAR(a->CurrentStateTime(0), 0.5f, 1e-3f) << "advanced once per step or frame, not both";
        Destroy(rig);
        // 0.1 s is five whole steps of 0.02 s, so the next rig starts at the same point between
        // steps.
        h.Frame(0.1);
        return yaws;
    };
    h.RunFor(0.1);
    const auto at30 = stepsSeen(Animator::UpdateMode::AnimatePhysics, 1.0 / 30);
    const auto at120 = stepsSeen(Animator::UpdateMode::AnimatePhysics, 1.0 / 120);
    ASSERT_EQ(at30.size(), 25u);
    ASSERT_EQ(at120.size(), at30.size());
    for (size_t i = 0; i < at30.size(); ++i) {
        // This bone has no rest turn, so each step adds 40 x 0.02 = 0.8 degrees: 0.8 at the first
        // step and 20 at the 25th.
        EXPECT_NEAR(at30[i], 0.8f * (i + 1), 0.01f) << "step " << i << ": posed at the step's own time";
        EXPECT_NEAR(at120[i], at30[i], 1e-4f) << "step " << i;
    }
    // Posed per frame, a step sees whatever the last frame left: the rates part ways.
    const auto framed30 = stepsSeen(Animator::UpdateMode::Normal, 1.0 / 30);
    const auto framed120 = stepsSeen(Animator::UpdateMode::Normal, 1.0 / 120);
    float apart = 0;
    for (size_t i = 0; i < framed30.size() && i < framed120.size(); ++i)
        apart = std::max(apart, std::abs(framed30[i] - framed120[i]));
    // A frame at 30 per second covers 1.33 degrees of the turn and one at 120 covers 0.33, so what
    // a step finds can differ by about a degree.
    EXPECT_GT(apart, 0.5f);
}

// Counts the calls its clip events make.
class EventBell : public Component {
public:
    void Ring() { ++rings; }
    void Knock() { ++knocks; }
    int rings = 0, knocks = 0;
};
// Clip events name their operation as text, and registration makes Ring and Knock callable by that
// name.
REGISTER_OPERATION(EventBell, Ring);
REGISTER_OPERATION(EventBell, Knock);

TEST_F(AnimatorTest, ClipEventsCallTheirOperationOncePerPassOnTheAnimatorsObject) {
    auto clip = Clip(R"({"length": 1, "loop": true, "curves": {"Arm": {"rotation": [[0, [0, 0, 0]], [1, [0, 40, 0]]]}},
                         "events": [{"time": 0, "function": "Knock"}, {"time": 0.5, "function": "Ring"},
                                    {"time": 0.75, "function": "Nobody"}]})");
    auto* bell = root->AddComponent<EventBell>();
    // Silent plays the same clip at weight 0 and must call nothing, or the counts would double.
    auto* a = Make({Layer("Swing", 1, clip), Layer("Silent", 0, clip)});
    struct Step {
        float seconds;
        int rings, knocks;
    } steps[] = {{0.25f, 0, 1}, {0.25f, 1, 1}, {0.2f, 1, 1}, {0.4f, 1, 2}, {2.0f, 3, 4}};
    // The total times are 0.25, 0.5, 0.7, 1.1 and 3.1 s. An event on the exact end of a step
    // counts, so Ring fires at 0.5. The fourth step wraps past 1 s and knocks again; the last
    // crosses 1.5, 2, 2.5 and 3 s, adding two of each.
    for (const Step& s : steps) {
        a->Evaluate(s.seconds);
        EXPECT_EQ(bell->rings, s.rings) << "after " << a->CurrentStateTime(0) << " s";
        EXPECT_EQ(bell->knocks, s.knocks) << "after " << a->CurrentStateTime(0) << " s";
    }
    // Nobody comes due at 0.75, 1.75 and 2.75 s, but only the first time is reported.
    int warnings = 0;
    for (auto& m : h.Log().Messages()) warnings += m.message.find("Nobody") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "an event nobody receives is reported once";
}

// The doll rig as the physics layer builds it: a tree of named bones.
class DollRig : public ::testing::Test {
protected:
    void SetUp() override {
        doll = GameObject::Create("Doll");
        const char* tree[][2] = {
            {"Pelvis", ""},         {"Chest", "Pelvis"},         {"Head", "Chest"},          {"Tail", "Pelvis"},
            {"UpperArm_L", "Chest"}, {"LowerArm_L", "UpperArm_L"}, {"UpperArm_R", "Chest"},  {"LowerArm_R", "UpperArm_R"},
            {"UpperLeg_L", "Pelvis"}, {"LowerLeg_L", "UpperLeg_L"}, {"UpperLeg_R", "Pelvis"}, {"LowerLeg_R", "UpperLeg_R"},
        };
        // The rows list a parent before its children, since bones[parent] would add a null pointer
        // for a name not yet in the map.
        for (auto& [name, parent] : tree) {
            Transform* t = GameObject::Create(name)->GetTransform();
            t->SetParent(*parent ? bones[parent] : doll->GetTransform(), false);
            bones[name] = t;
        }
    }
    std::map<std::string, Quaternion> Pose() {
        std::map<std::string, Quaternion> p;
        for (auto& [n, t] : bones) p[n] = t->LocalRotation();
        return p;
    }
    Harness h;
    GameObject* doll = nullptr;
    std::map<std::string, Transform*> bones;
};

TEST_F(DollRig, EveryPoseOfTheDollControllerMovesTheRigOnItsLayer) {
    struct Shared {
        const char* name;
        int layer;
    } layers[] = {{"Idle", 0},    {"Dance", 1},    {"Sitting", 2},    {"KeepBall", 3}, {"ShockWave", 4},
                  {"Burning", 5}, {"JabCross", 6}, {"LookAround", 7}, {"Waving", 8},   {"FormalBow", 9},
                  {"PickFruit", 10}};
    auto* anim = doll->AddComponent<Animator>();
    ASSERT_TRUE(anim->SetController("Anim/Doll"));
    ASSERT_EQ(anim->LayerCount(), 11);
    auto rest = Pose();
    for (auto& l : layers) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(anim->GetLayerIndex(l.name), l.layer);
        EXPECT_EQ(anim->GetLayerWeight(l.layer), 0.0f);
        anim->SetLayerWeight(l.layer, 1);
        anim->Evaluate(0.37f);
        int moved = 0;
        // Adds one for each bone turned more than 2 degrees from rest, so tiny differences don't
        // count as movement.
        for (auto& [n, q] : Pose()) moved += Quaternion::Angle(q, rest[n]) > 2.0f;
        EXPECT_GE(moved, 2);
        // The weight goes back to 0 so the next layer is measured alone, and the rig must return
        // to rest rather than keep the last pose.
        anim->SetLayerWeight(l.layer, 0);
        anim->Evaluate(0);
        for (auto& [n, q] : Pose()) EXPECT_LT(Quaternion::Angle(q, rest[n]), 0.01f) << n;
    }
    EXPECT_FALSE(h.Log().ContainsSubstring("finds no transform"));
    EXPECT_EQ(h.Log().Count(LogType::Error), 0);
    // Tried last, since it writes to the log that was checked for errors just above.
    EXPECT_FALSE(anim->SetController("Anim/Nope"));
    EXPECT_TRUE(h.Log().ContainsSubstring("no controller Anim/Nope.controller"));
}

TEST_F(DollRig, TheTutorialHandSwitchesGestureOnPlayLvl2WhileTimeIsFrozen) {
    // A UI image: its position keys move the anchored position, which the layout keeps.
    RectTransform* hand = RectTransform::CreateObject("Hand");
    hand->SetAnchoredPosition({40, 60});
    auto* anim = hand->GetGameObject()->AddComponent<Animator>();
    ASSERT_TRUE(anim->SetController("Anim/TutorialHand"));
    anim->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    Time::SetTimeScale(0); // the tutorial freezes the game
    h.RunFor(0.5);
    EXPECT_EQ(anim->CurrentState(0), "Lvl1");
    Vector2 p1 = hand->AnchoredPosition();
    EXPECT_GT(Vector2::Distance(p1, {40, 60}), 10.0f);
    EXPECT_LT(hand->LocalScale().x, 1.0f); // pressing
    anim->SetTrigger("PlayLvl2");
    h.RunFor(0.5);
    EXPECT_EQ(anim->CurrentState(0), "Lvl2");
    // Compared with the Lvl1 position and not the start, to show that the second gesture takes the
    // hand elsewhere.
    EXPECT_GT(Vector2::Distance(hand->AnchoredPosition(), p1), 10.0f);
}

} // namespace
