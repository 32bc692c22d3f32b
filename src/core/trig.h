// Sines, cosines and lengths for the rules. The float functions of the C libraries
// differ in the last bit now and then (glibc's sinf is not MinGW's), which is enough
// to part two games of one seed; the double ones round to the same float everywhere.
#pragma once

#include <cmath>

inline float sinOf(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float cosOf(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }

// The products of two floats are exact in double and the square root is correctly
// rounded on every platform, so this is the same length everywhere.
inline float lengthOf(float dx, float dy) {
    return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}
