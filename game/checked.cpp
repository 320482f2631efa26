/*
 * Does integer and float arithmetic that throws a GameError instead of returning a bad result. The
 * integer helpers test the overflow flag of a compiler builtin, the float helpers test finiteness.
 * The caller's place is handed down to the throw, so the report names the code that asked.
 */
#include "game/checked.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace game {

namespace {

[[noreturn]] void Overflow(const std::string& detail, const CodePlace& where) {
    throw GameError("Overflow", detail, DescribeLocation(where));
}

// Raises the error a non-finite floating-point result stands for.
[[noreturn]] void FloatFault(double value, const CodePlace& where) {
    if (std::isnan(value)) {
        throw GameError("Invalid floating-point operation", "result is NaN",
                        DescribeLocation(where));
    }
    throw GameError("Floating-point overflow", "result is infinite", DescribeLocation(where));
}

} // namespace

int32_t CheckedAdd(int32_t a, int32_t b, CodePlace where) {
    int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        Overflow(std::to_string(a) + " + " + std::to_string(b), where);
    }
    return sum;
}

void Increment(int32_t& counter, CodePlace where) {
    // Passing `where` on matters: left to its default, it would name this line instead of the
    // caller's.
    counter = CheckedAdd(counter, 1, where);
}

int32_t CheckedMul(int32_t a, int32_t b, CodePlace where) {
    int32_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        Overflow(std::to_string(a) + " * " + std::to_string(b), where);
    }
    return product;
}

float Narrow(double value, CodePlace where) {
    if (!std::isfinite(value)) {
        FloatFault(value, where);
    }
    // A finite double can still be too large: 1e39 passes the first test but exceeds FLT_MAX,
    // about 3.4e38.
    if (std::fabs(value) > static_cast<double>(FLT_MAX)) {
        Overflow(std::to_string(value) + " does not fit a float", where);
    }
    return static_cast<float>(value);
}

float Finite(float value, CodePlace where) {
    if (!std::isfinite(value)) {
        FloatFault(value, where);
    }
    return value;
}

} // namespace game
