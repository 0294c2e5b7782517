#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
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

/// The row that a number from outside names in a table of `size` rows counted from `first` (0 or 1): its index,
/// or -1 where it names none.
template <class T>
requires std::is_integral_v<T>
constexpr int indexIn(T n, std::size_t size, int first = 0) {
    const auto at = static_cast<long long>(n) - first;
    return at >= 0 && static_cast<unsigned long long>(at) < size && at <= std::numeric_limits<int>::max()
               ? static_cast<int>(at)
               : -1;
}

/// The first `most` elements of a list from outside, or all of it when it is shorter: what a screen or a cache
/// takes of a list that a server may make as long as it likes.
template <class List>
auto firstOf(List& list, std::size_t most) {
    return std::span(list.data(), list.size() < most ? list.size() : most);
}

}  // namespace sat
