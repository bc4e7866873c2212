// `ragdoll --headless --scene Samples/RenderBench --frames N --screenshot FILE` renders the sample
// scene off screen (no display needed) and writes it as a PNG of the default portrait size.
#include "support/Program.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>

namespace {

TEST(ScreenshotCommand, RendersTheSampleSceneToAPng) {
    testsupport::TempDir dir("ragdoll-shot");
    const std::string png = (dir.Path() / "sample.png").string();
    const auto run = testsupport::RunRagdoll("--headless --scene Samples/RenderBench --frames 3 --screenshot " + png +
                                             " --data-dir " + (dir.Path() / "data").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr) << "not a readable PNG";
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // A scene, not a cleared frame: many distinct colours.
    std::set<unsigned> colours;
    for (int i = 0; i < w * h; i += 97) colours.insert(px[i * 4] << 16 | px[i * 4 + 1] << 8 | px[i * 4 + 2]);
    EXPECT_GT(colours.size(), 200u);
    stbi_image_free(px);

    EXPECT_EQ(testsupport::RunRagdoll("--headless --frames 1 --screenshot").exitCode, 2) << "a flag without its file";
}

TEST(ScreenshotCommand, SizeSetsTheFramesPixelsAtAnyTier) {
    testsupport::TempDir dir("ragdoll-shot-size");
    for (const char* tier : {"high", "lowest"}) {
        const std::string png = (dir.Path() / (std::string(tier) + ".png")).string();
        const auto run = testsupport::RunRagdoll(
            "--headless --scene Samples/RenderBench --frames 2 --size 720x1280 --quality " +
            std::string(tier) + " --screenshot " + png + " --data-dir " + (dir.Path() / "data").string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        int w = 0, h = 0, channels = 0;
        unsigned char* px = stbi_load(png.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(px, nullptr) << tier;
        EXPECT_EQ(w, 720) << tier;
        EXPECT_EQ(h, 1280) << tier;
        // The scene fills the whole frame at a reduced render scale too: the bottom-right corner
        // is not left black.
        const unsigned char* corner = px + (size_t(h - 2) * w + (w - 2)) * 4;
        EXPECT_GT(corner[0] + corner[1] + corner[2], 30) << tier;
        stbi_image_free(px);
    }
}

} // namespace
