// `ragdoll --headless --scene Samples/RenderBench --frames N --screenshot FILE` renders the sample
// scene off screen (no display needed) and writes it as a PNG of the default portrait size.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>

namespace {

int RunRagdoll(const std::string& args, std::string& output) {
    std::string cmd = std::string(RAGDOLL_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScreenshotCommand, RendersTheSampleSceneToAPng) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-shot-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path dir = pattern;
    std::string png = (dir / "sample.png").string();
    std::string out;
    int code = RunRagdoll("--headless --scene Samples/RenderBench --frames 3 --screenshot " + png + " --data-dir " +
                       (dir / "data").string(),
                   out);
    ASSERT_EQ(code, 0) << out;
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

    out.clear();
    EXPECT_EQ(RunRagdoll("--headless --frames 1 --screenshot", out), 2) << "a flag without its file";
    std::filesystem::remove_all(dir);
}

} // namespace
