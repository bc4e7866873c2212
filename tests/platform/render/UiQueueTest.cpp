// The UI → renderer hand-over: lists sorted by sort order (stable), textures re-uploaded when
// their pixels change and never reused after release.
#include "platform/render/UiDrawList.h"

#include <gtest/gtest.h>

#include <array>

using namespace platform;

TEST(UiRenderQueue, TakeSortsStablyBySortOrderAndEmptiesTheFrame) {
    UiRenderQueue::Clear();
    const int orders[] = {3, -1, 3, 0, -1};
    for (int i = 0; i < 5; ++i) {
        UiDrawList l{orders[i], {}};
        l.cmds.resize(size_t(i)); // marks submission order
        UiRenderQueue::Submit(l);
    }
    EXPECT_EQ(UiRenderQueue::Pending().size(), 5u);
    auto lists = UiRenderQueue::Take();
    std::vector<std::pair<int, size_t>> got;
    for (auto& l : lists) got.emplace_back(l.sortOrder, l.cmds.size());
    // Order -1 was submitted as numbers 1 and 4, and order 3 as numbers 0 and 2. Lists of equal
    // order must keep that sequence, since it decides which one is drawn over the other.
    EXPECT_EQ(got, (std::vector<std::pair<int, size_t>>{{-1, 1}, {-1, 4}, {0, 3}, {3, 0}, {3, 2}}));
    EXPECT_TRUE(UiRenderQueue::Pending().empty());
}

TEST(UiTextures, UpdateBumpsTheVersionAndReleasedIdsStayDead) {
    const unsigned char px[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int a = UiTextures::Register(2, 1, px);
    int b = UiTextures::Register(1, 1, px);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    auto v = UiTextures::Find(a)->version;
    EXPECT_EQ(UiTextures::Find(a)->pixels, std::vector<unsigned char>(px, px + 8));
    // An update may change the size as well: the 2x1 texture becomes 1x1, holding only the second
    // pixel's four bytes.
    EXPECT_TRUE(UiTextures::Update(a, 1, 1, px + 4));
    EXPECT_GT(UiTextures::Find(a)->version, v);
    EXPECT_EQ(UiTextures::Find(a)->width, 1);
    UiTextures::Release(a);
    EXPECT_EQ(UiTextures::Find(a), nullptr);
    EXPECT_FALSE(UiTextures::Update(a, 1, 1, px));
    // A fresh id even though one was just freed, so a draw command still holding the old id cannot
    // show another texture.
    EXPECT_NE(UiTextures::Register(1, 1, px), a);
    EXPECT_EQ(UiTextures::Find(0), nullptr) << "0 is the built-in white";
    UiTextures::Release(b);
}

TEST(UiTextures, OneChannelBlocksAreWrittenInPlaceAndOnlyInside) {
    const unsigned char zeros[12] = {};
    int id = UiTextures::Register(4, 3, zeros, UiTextures::Format::Alpha8);
    const unsigned char block[4] = {1, 2, 3, 4};
    auto v = UiTextures::Find(id)->version;
    ASSERT_TRUE(UiTextures::Write(id, 2, 1, 2, 2, block));
    EXPECT_GT(UiTextures::Find(id)->version, v);
    // The 2x2 block at column 2, row 1 of a texture 4 wide lands at 1 * 4 + 2 = 6 and 7, then one
    // row on at 10 and 11.
    EXPECT_EQ(UiTextures::Find(id)->pixels, (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4}));
    v = UiTextures::Find(id)->version;
    // Each block crosses one edge: columns 3 to 4 of a width of 4, rows 2 to 3 of a height of 3,
    // and a negative column. They are refused whole, not cut to fit.
    for (auto [x, y, w, h] : {std::array{3, 0, 2, 1}, std::array{0, 2, 1, 2}, std::array{-1, 0, 1, 1}})
        EXPECT_FALSE(UiTextures::Write(id, x, y, w, h, block)) << x << "," << y << " " << w << "x" << h;
    EXPECT_EQ(UiTextures::Find(id)->version, v) << "a refused block changes nothing";
    UiTextures::Release(id);
}
