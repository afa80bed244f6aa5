// The x87 state of the core's arithmetic: what the work of InExtendedPrecision
// computes, it computes under the core's own control word.
#include <gtest/gtest.h>

#include "FloatEnvironment.h"
#include "FloatTesting.h"

namespace ostrafel {
namespace {

using test::LoweredX87Precision;

// 1 + 2^-60: exact with a 64-bit significand, 1 with a 53-bit one.
constexpr Extended kOnePlusTiny = 0x1.000000000000001p0L;

TEST(InExtendedPrecision, TheWorksOwnStateArrivesUnderTheCoresControlWord) {
    volatile Extended operands[] = {1.0L, 0x1p-60L};
    const Extended one = operands[0];
    const Extended tiny = operands[1];
    LoweredX87Precision lowered;
    // The caller's own sum, under its lowered precision: an optimiser that may
    // see the work's captures before the switch reuses it for the work's.
    const Extended callers = one + tiny;
    const Extended byCapture = InExtendedPrecision([one, tiny] { return one + tiny; });
    const Extended byArgument =
        InExtendedPrecision([](Extended a, Extended b) { return a + b; }, one, tiny);
    EXPECT_EQ(callers, 1.0L);
    EXPECT_EQ(byCapture, kOnePlusTiny);
    EXPECT_EQ(byArgument, kOnePlusTiny);
}

} // namespace
} // namespace ostrafel
