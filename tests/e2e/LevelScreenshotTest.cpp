// Levels as a player first sees them, rendered off screen by the program: a real picture (not a
// cleared frame) with the golden dog in it.
#include "support/Program.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <set>
#include <string>

namespace {

struct Picture {
    int width = 0, height = 0;
    size_t colours = 0;  // distinct colours over a sample of pixels
    size_t furPixels = 0; // the dog's golden fur, whatever the light on it
};

Picture Look(const std::string& png) {
    Picture p;
    int channels = 0;
    unsigned char* px = stbi_load(png.c_str(), &p.width, &p.height, &channels, 4);
    if (!px) return p;
    std::set<unsigned> colours;
    for (int i = 0; i < p.width * p.height; ++i) {
        const int r = px[i * 4], g = px[i * 4 + 1], b = px[i * 4 + 2];
        if (i % 97 == 0) colours.insert(r << 16 | g << 8 | b);
        // The fur's hue (#F2B765) survives light and shadow as the ratios of its channels; orange
        // walls and wooden props are redder.
        const float gr = static_cast<float>(g) / static_cast<float>(r > 0 ? r : 1);
        const float br = static_cast<float>(b) / static_cast<float>(r > 0 ? r : 1);
        if (r > 120 && gr > 0.70f && gr < 0.80f && br > 0.33f && br < 0.50f) ++p.furPixels;
    }
    stbi_image_free(px);
    p.colours = colours.size();
    return p;
}

// Runs the program with `args` and looks at the frame it leaves.
Picture Shoot(const std::string& args) {
    testsupport::TempDir dir("ragdoll-level-shot");
    const std::string png = (dir.Path() / "shot.png").string();
    const auto run = testsupport::RunRagdoll(args + " --online --screenshot " + png + " --data-dir " + (dir.Path() / "data").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return Look(png);
}

constexpr size_t DOG_PIXELS = 2500; // the dog covers 4000-15000 pixels in the shipped levels

TEST(LevelScreenshotCheck, FindsNoDogWhereThereIsNone) {
    const Picture p = Shoot("--headless --scene Samples/RenderBench --frames 3");
    ASSERT_EQ(p.width, 540);
    EXPECT_LT(p.furPixels, DOG_PIXELS);
}

class LevelScreenshot : public ::testing::TestWithParam<int> {};

TEST_P(LevelScreenshot, ShowsTheSceneWithTheDogInIt) {
    const Picture p = Shoot("--headless --level " + std::to_string(GetParam()) + " --seconds 2");
    ASSERT_EQ(p.width, 540) << "not a readable PNG of the portrait window";
    EXPECT_EQ(p.height, 960);
    EXPECT_GT(p.colours, 150u) << "a lit scene, not a cleared frame";
    EXPECT_GT(p.furPixels, DOG_PIXELS) << "the dog is not in the picture";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScreenshot, ::testing::Values(1, 5, 10));

// The physical props' sample scenes, each with the dog beside its prop (inside the gravity
// zone's tinted field the fur no longer reads as fur).
struct PropSampleShot {
    const char* scene;
    bool dogInClearView;
};

void PrintTo(const PropSampleShot& shot, std::ostream* os) { *os << shot.scene; }

class PropSampleScreenshot : public ::testing::TestWithParam<PropSampleShot> {};

TEST_P(PropSampleScreenshot, ShowsThePropWithTheDog) {
    const Picture p = Shoot(std::string("--headless --scene Samples/") + GetParam().scene + " --seconds 1");
    ASSERT_EQ(p.width, 540) << "not a readable PNG of the portrait window";
    EXPECT_GT(p.colours, 150u) << "a lit scene, not a cleared frame";
    if (GetParam().dogInClearView) {
        EXPECT_GT(p.furPixels, DOG_PIXELS) << "the dog is not in the picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, PropSampleScreenshot,
                         ::testing::Values(PropSampleShot{"PropsCar", true}, PropSampleShot{"PropsBumper", true},
                                           PropSampleShot{"PropsGravityZone", false}, PropSampleShot{"PropsGiveWay", true},
                                           PropSampleShot{"PropsRope", true}, PropSampleShot{"PropsSpinner", true}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The hazards' sample scenes as they open: lit, the dog in view (their effects are checked headless
// in tests/game/hazards).
class HazardSampleScreenshot : public ::testing::TestWithParam<const char*> {};

TEST_P(HazardSampleScreenshot, ShowsThePropAtWork) {
    const Picture p = Shoot(std::string("--headless --scene Samples/") + GetParam() + " --frames 3");
    ASSERT_EQ(p.width, 540) << "not a readable PNG of the portrait window";
    EXPECT_GT(p.colours, 100u) << "a lit scene, not a cleared frame";
    EXPECT_GT(p.furPixels, 300u) << "the dog is not in the picture";
}

INSTANTIATE_TEST_SUITE_P(Samples, HazardSampleScreenshot,
                         ::testing::Values("HazardFire", "HazardGasDrum", "HazardCannon", "HazardGun",
                                           "HazardMicrowave", "HazardSaw", "HazardHammer", "HazardSwitch"));

} // namespace
