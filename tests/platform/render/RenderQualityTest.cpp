// The render tier: the step down from high when frames stay over budget, never back up, and the
// tiers forced by the settings key.
#include "platform/render/RenderQuality.h"
#include "platform/core/AppSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Feeds `seconds` of frames of `frame` seconds each; returns how many stepped the tier down.
int Feed(RenderQuality& q, double& now, double seconds, double frame) {
    int steps = 0;
    for (double end = now + seconds; now < end - 1e-9;) {
        now += frame;
        steps += q.OnFrame(now, frame) ? 1 : 0;
    }
    return steps;
}

TEST(RenderQuality, StepsDownOneTierPerSlowWindowAndNeverBackUp) {
    RenderQuality q;
    q.Configure(std::nullopt, true);
    ASSERT_EQ(q.Tier(), QualityTier::High);
    double now = 100;
    EXPECT_EQ(Feed(q, now, 1.9, 0.030), 0) << "no verdict before two seconds of frames";
    EXPECT_EQ(Feed(q, now, 0.2, 0.030), 1);
    EXPECT_EQ(q.Tier(), QualityTier::Medium);
    EXPECT_TRUE(q.ShadowsOn());
    EXPECT_FALSE(q.SoftShadows());

    EXPECT_EQ(Feed(q, now, 30, 0.008), 0) << "fast frames never step back up";
    EXPECT_EQ(q.Tier(), QualityTier::Medium);

    // Mostly fast with a slow spike every few frames: the median is under budget.
    for (int i = 0; i < 600; ++i) {
        double frame = i % 4 == 0 ? 0.1 : 0.015;
        now += frame;
        EXPECT_FALSE(q.OnFrame(now, frame));
    }
    EXPECT_EQ(q.Tier(), QualityTier::Medium);

    EXPECT_EQ(Feed(q, now, 10, 0.050), 2) << "medium -> low -> lowest, one step per window";
    EXPECT_EQ(q.Tier(), QualityTier::Lowest);
    EXPECT_FLOAT_EQ(q.RenderScale(), 0.75f);
    EXPECT_EQ(Feed(q, now, 10, 0.050), 0) << "lowest is the floor";
}

TEST(RenderQuality, ExactlyOnBudgetKeepsTheTier) {
    RenderQuality q;
    q.Configure(std::nullopt, true);
    double now = 0;
    EXPECT_EQ(Feed(q, now, 5, RenderQuality::FRAME_BUDGET), 0);
    EXPECT_EQ(q.Tier(), QualityTier::High);
}

TEST(RenderQuality, TheSettingsKeyForcesATierThatSlowFramesDoNotMove) {
    for (const char* name : {"high", "medium", "low", "lowest"}) {
        AppSettings s;
        std::string error;
        ASSERT_TRUE(AppSettings::Parse(std::string(R"({"render_quality": ")") + name + "\"}", s, error))
            << error;
        RenderQuality q;
        q.Configure(RenderQuality::Parse(s.renderQuality), true);
        ASSERT_EQ(RenderQuality::Name(q.Tier()), std::string(name));
        double now = 0;
        EXPECT_EQ(Feed(q, now, 10, 0.1), 0) << name;
        EXPECT_EQ(RenderQuality::Name(q.Tier()), std::string(name));
    }
    // Without the key a run that may not adapt (headless, screenshots) stays at high.
    RenderQuality fixed;
    fixed.Configure(RenderQuality::Parse(""), false);
    double now = 0;
    EXPECT_EQ(Feed(fixed, now, 10, 0.1), 0);
    EXPECT_EQ(fixed.Tier(), QualityTier::High);

    AppSettings bad;
    std::string error;
    for (const char* json : {R"({"render_quality": "ultra"})", R"({"render_quality": 2})"}) {
        EXPECT_FALSE(AppSettings::Parse(json, bad, error)) << json;
        EXPECT_EQ(error, R"(render_quality: expected "high", "medium", "low" or "lowest")");
    }
}

} // namespace
