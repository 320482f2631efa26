// The build's float rules, which make a recorded run play in step on every
// compiler and machine: each multiply and each add rounds on its own (no
// fused multiply-add, -ffp-contract=off), in the precision written (SSE2,
// never the x87's wider registers), in the order written (no fast-math).
// The sums below come out otherwise under any of those: this file is also
// built with -ffp-contract=fast -mfma, where the test must fail
// (replays.float_rules_contracted).
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Kept from being worked out while compiling.
volatile float gFloat = 1.0f + 0x1p-12f;
volatile double gDouble = 1.0 + 0x1p-27;

// a * b + c as written.
[[gnu::noinline]] float MultiplyAdd(float a, float b, float c) {
    return a * b + c;
}

[[gnu::noinline]] double MultiplyAdd(double a, double b, double c) {
    return a * b + c;
}

// (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24: rounded on its own, the 2^-24 is lost
// (a tie, to even); fused into the add, it is all that is left.
TEST(FloatRules, AMultiplyThenAnAddRoundsTwice) {
    const float a = gFloat;
    EXPECT_EQ(MultiplyAdd(a, a, -(1.0f + 0x1p-11f)), 0.0f);
    const double b = gDouble;
    EXPECT_EQ(MultiplyAdd(b, b, -(1.0 + 0x1p-26)), 0.0);
}

// A float sum stays a float: with x87 excess precision, 1 + 2^-24 survives
// in the register and the difference is not 0.
TEST(FloatRules, AFloatSumIsRoundedToAFloat) {
    volatile float tiny = 0x1p-24f;
    const float one = 1.0f;
    const float sum = one + tiny;
    EXPECT_EQ(sum - one, 0.0f);
}

} // namespace
