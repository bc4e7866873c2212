/*
 * Pins down the small shared helpers, covering list and dictionary lookups, layer masks, angles,
 * text and colours, shuffling and moving objects to the root, together with the errors they log on
 * bad input. Each CommonFunctions test makes its own Harness, which supplies the log and engine it
 * looks at. The arrow test instead catches the drawn lines through a DebugDraw sink.
 */
#include "Tessarine/Utils/CommonFunctions.h"
#include "Tessarine/Utils/DrawArrow.h"

#include "platform/core/DebugDraw.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>

using namespace platform;
using Tessarine::Utils::CommonFunctions;
using Tessarine::Utils::DrawArrow;

TEST(CommonFunctions, IndexOrHighestClampsAndLogs) {
    Harness h;
    std::vector<int> list{10, 20, 30};
    EXPECT_EQ(CommonFunctions::GetIndexOrHighest(list, 1), 20);
    // Past the end the last element is returned and the index logged; below zero, as with -2, it
    // is the first.
    EXPECT_EQ(CommonFunctions::GetIndexOrHighest(list, 7), 30);
    EXPECT_TRUE(h.Log().Contains("Error: array out of bound, index 7", LogType::Error));
    EXPECT_EQ(CommonFunctions::GetIndexOrHighest(list, -2), 10);
    // An empty list has no element to clamp to, so the fourth argument is returned.
    EXPECT_EQ(CommonFunctions::GetIndexOrHighest(std::vector<int>{}, 0, true, 5), 5);
    // Removes the errors from the calls above, so the count covers only the call with logging
    // switched off.
    h.Log().Clear();
    EXPECT_EQ(CommonFunctions::GetIndexOrHighest(list, 9, false), 30);
    EXPECT_EQ(h.Log().Count(LogType::Error), 0);
    // Counts from one: index 1 is element 0.
    EXPECT_EQ(CommonFunctions::GetArrayStartAtOne(list, 1), 10);
    int arr[] = {4, 5};
    EXPECT_EQ(CommonFunctions::GetIndexOrHighest(arr, 3), 5);
}

TEST(CommonFunctions, DictionaryMissLogsWhateverShowErrorSays) {
    Harness h;
    std::map<std::string, int> d{{"a", 1}};
    EXPECT_EQ(CommonFunctions::GetDict(d, std::string("a")), 1);
    // A miss returns 0, the default int. Passing false does not silence the log here, unlike in
    // GetIndexOrHighest.
    EXPECT_EQ(CommonFunctions::GetDict(d, std::string("zz"), false), 0);
    EXPECT_TRUE(h.Log().Contains("Error: dictionary does not contain index zz", LogType::Error));
}

TEST(CommonFunctions, LayersAnglesTextAndColours) {
    Harness h;
    // The lowest set bit wins: of bits 3 and 5 the result is 3. An empty mask also gives 0, the
    // same as layer 0, so only the logged error tells them apart.
    EXPECT_EQ(CommonFunctions::LayerMaskToLayer((1 << 3) | (1 << 5)), 3);
    EXPECT_EQ(CommonFunctions::LayerMaskToLayer(0), 0);
    EXPECT_TRUE(h.Log().Contains("Invalid LayerMask.", LogType::Error));
    auto* go = GameObject::Create("g");
    go->SetLayer(9);
    // The second argument is a mask, not a layer number, hence the shift.
    EXPECT_TRUE(CommonFunctions::IsInLayerMask(go, 1 << 9));
    EXPECT_FALSE(CommonFunctions::IsInLayerMask(go, 1 << 8));

    struct Case {
        Vector3 from, to;
        float expected;
    };
    // A `to` with negative x gives 360 minus the plain angle: (-1, 0, 0) is 90° away from forward,
    // so the result is 360 - 90 = 270.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90},
        {{0, 0, 1}, {-1, 0, 0}, 270},
        {{0, 0, 1}, {0, 0, 1}, 0},
        {{0, 0, 1}, {0, 0, 0}, 0},   // zero `to`: the plain angle
        {{1, 0, 0}, {-1, 0, 1}, 225}, // side from `to` alone: 360 - 135
    };
    for (auto& c : cases)
        EXPECT_NEAR(CommonFunctions::GetAngle360(c.from, c.to), c.expected, 1e-3)
            << c.to.ToString();

    EXPECT_EQ(CommonFunctions::HighlightText("a [b] c"), "a <color=yellow>b</color> c");
    EXPECT_EQ(CommonFunctions::HighlightText("[x]", "red"), "<color=red>x</color>");
    // Alpha comes from the first colour, 0.4, and not from the second, which has 1.
    Color c = CommonFunctions::SetColorKeepAlpha({0.1f, 0.2f, 0.3f, 0.4f}, {1, 1, 1, 1});
    EXPECT_FLOAT_EQ(c.a, 0.4f);
    EXPECT_FLOAT_EQ(CommonFunctions::SetAlpha(Color::red(), 0.5f).a, 0.5f);
    EXPECT_TRUE(Vector3::Approximately(CommonFunctions::YToZ({1, 2}), {1, 0, 2}));
}

TEST(CommonFunctions, ShuffleIsAPermutationAndDeterministicForASeed) {
    Harness h;
    std::vector<int> a(20), b(20);
    std::iota(a.begin(), a.end(), 0);
    // Copied before either shuffle: equal seeds give equal orders only from the same starting
    // order.
    b = a;
    SystemRandom r1(42), r2(42);
    CommonFunctions::Shuffle(a, &r1);
    CommonFunctions::Shuffle(b, &r2);
    EXPECT_EQ(a, b);
    // Sorting a copy and comparing it with 0 to 19 shows that no element was lost or doubled.
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    // A caller's generator is the only one drawn from: the engine's sequence is untouched.
    Random::InitState(7);
    // The first value after seeding with 7 is the reference. After reseeding and shuffling with
    // r3, the engine must still give it; a single draw by Shuffle would have moved the sequence
    // on.
    const float next = Random::Value();
    Random::InitState(7);
    SystemRandom r3(42);
    CommonFunctions::Shuffle(a, &r3);
    EXPECT_EQ(Random::Value(), next);
    std::map<int, int> m{{1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(CommonFunctions::Shuffle(m).size(), 3u);
    EXPECT_EQ(CommonFunctions::GetRandom(std::vector<int>{}), 0);
    EXPECT_TRUE(h.Log().ContainsSubstring("empty list"));
}

TEST(CommonFunctions, SetRootThenDontDestroyDetachesAndSurvives) {
    Harness h;
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c");
    child->GetTransform()->SetParent(parent->GetTransform());
    // The child starts under a parent, so both effects show: it is detached, and it moves to the
    // scene that is kept across loads.
    CommonFunctions::SetRootThenDontDestroy(child);
    EXPECT_EQ(child->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(child->GetScene(), h.GetEngine().DontDestroyScene());
}

TEST(DrawArrow, HeadStrokesPointBackFromTheTip) {
    std::vector<DebugLine> lines;
    DebugDraw::SetSink([&](const DebugLine& l) { lines.push_back(l); });
    DrawArrow::ForDebug({0, 0, 0}, {0, 0, 2}, Color::red());
    // The sink holds a reference to the local `lines`, so it must be removed before the test
    // returns.
    DebugDraw::SetSink(nullptr);
    // An assertion that stops the test, because the checks below index three entries: the shaft
    // first, then the two head strokes.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Vector3::Approximately(lines[0].to, {0, 0, 2}));
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(Vector3::Approximately(lines[i].from, {0, 0, 2}));
        Vector3 d = lines[i].to - lines[i].from;
        // 0.25 is the head length used when the caller gives none.
        EXPECT_NEAR(d.Magnitude(), 0.25f, 1e-4);
        EXPECT_LT(d.z, 0) << "points back";
    }
    EXPECT_NEAR(lines[1].to.x, -lines[2].to.x, 1e-4) << "one stroke each side";
}
