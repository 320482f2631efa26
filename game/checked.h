// Checked arithmetic: the game's counters and index sums are signed 32-bit and
// must not overflow; its float results must stay finite. Each helper raises a
// GameError naming the place of the call when the result cannot be stored.
//
// Precision: where the game applies a double constant (X - 0.5, JumpSpeed -
// 0.006, Frame / 4) it widens to double, operates, and rounds to float when it
// stores — that is Narrow(). Single-precision sums stay float and pass through
// Finite().
#pragma once

#include "game/error.h"

#include <cstdint>

namespace game {

// a + b, or an "Overflow" error.
int32_t CheckedAdd(int32_t a, int32_t b, CodePlace where = CodePlace::Here());

// counter += 1, or an "Overflow" error; a loop's step.
void Increment(int32_t& counter, CodePlace where = CodePlace::Here());

// a * b, or an "Overflow" error.
int32_t CheckedMul(int32_t a, int32_t b, CodePlace where = CodePlace::Here());

// A double result rounded to the float it is stored in; NaN, infinity or a
// value beyond the float range is an error.
float Narrow(double value, CodePlace where = CodePlace::Here());

// A single-precision result checked for NaN and infinity.
float Finite(float value, CodePlace where = CodePlace::Here());

} // namespace game
