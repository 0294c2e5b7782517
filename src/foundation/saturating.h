#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

// Arithmetic on numbers that come from outside (the server, a file): worked out wide and held within the int range,
// so that an extreme value gives an extreme result, never an overflow.

namespace sat {

/// The value held within the int range.
template <class T>
requires std::is_integral_v<T>
constexpr int toInt(T v) {
    const auto wide = static_cast<long long>(v);
    if (wide > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (wide < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(wide);
}

/// The value held within the int range; NaN gives 0.
constexpr int toInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

constexpr int add(int a, int b) {
    return toInt(std::int64_t{a} + b);
}
constexpr int sub(int a, int b) {
    return toInt(std::int64_t{a} - b);
}
/// |a - b|, as far apart as tiles or points from outside may lie.
constexpr int absDiff(int a, int b) {
    const std::int64_t d = std::int64_t{a} - b;
    return toInt(d < 0 ? -d : d);
}
constexpr int mul(int a, int b) {
    return toInt(std::int64_t{a} * b);
}

}  // namespace sat
