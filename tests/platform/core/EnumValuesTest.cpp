// Which numbers name an enumeration's member, as both compilers spell them.
#include "platform/core/EnumValues.h"

#include <gtest/gtest.h>

namespace {

enum class EnumProbeA : int { X = 0, Y = 1, Z = 5, N = -3, F12 = 12 };
enum EnumProbeU { EnumProbeP = 2, EnumProbeFar = 300 };
enum class EnumProbeFlags : int { None = 0, A = 2, B = 4, C = 16 };
constexpr EnumProbeFlags operator|(EnumProbeFlags x, EnumProbeFlags y) {
    return static_cast<EnumProbeFlags>(static_cast<int>(x) | static_cast<int>(y));
}

// Checked while compiling: members in an anonymous namespace are spelled with parentheses by clang.
static_assert(platform::IsEnumValue(EnumProbeA::X) && platform::IsEnumValue(EnumProbeA::N) &&
              platform::IsEnumValue(EnumProbeA::F12) && platform::IsEnumValue(EnumProbeA::Z));
static_assert(!platform::IsEnumValue(static_cast<EnumProbeA>(2)) && !platform::IsEnumValue(static_cast<EnumProbeA>(-1)));
static_assert(platform::IsEnumValue(EnumProbeFar) && !platform::IsEnumValue(static_cast<EnumProbeU>(3)));
static_assert(platform::IsEnumValue(EnumProbeFlags::A | EnumProbeFlags::C) &&
              !platform::IsEnumValue(static_cast<EnumProbeFlags>(1)));

TEST(EnumValues, OutsideTheProbedRangeNothingIsAMember) {
    EXPECT_FALSE(platform::IsEnumValue(static_cast<EnumProbeA>(100000)));
    EXPECT_FALSE(platform::IsEnumValue(static_cast<EnumProbeA>(-100000)));
    EXPECT_FALSE(platform::IsEnumValue(static_cast<EnumProbeFlags>(-2)));
}

} // namespace
