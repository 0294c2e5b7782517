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

/// The whole numbers of a walk, from `from` up to but not including `to`, to be walked with a range-for.
struct Steps {
    int from = 0;
    int to = 0;

    struct iterator {
        int at;
        int operator*() const { return at; }
        iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator!=(const iterator& other) const { return at != other.at; }
    };
    iterator begin() const { return {from}; }
    iterator end() const { return {to}; }
    int size() const { return to - from; }
};

/// The part of a walk from `from` up to but not including `to` that lies within the rows `first` to `last` (both
/// included) of a table: a loop over levels or steps that numbers from outside bound walks only those the table
/// holds, so that it runs at most last - first + 1 times, whatever the numbers. Wide arguments, so that a caller
/// may pass a bound plus one.
constexpr Steps stepsWithin(std::int64_t from, std::int64_t to, int first, int last) {
    const std::int64_t begin = from > first ? from : first;
    std::int64_t end = to < std::int64_t{last} + 1 ? to : std::int64_t{last} + 1;
    if (end > std::numeric_limits<int>::max()) end = std::numeric_limits<int>::max();
    if (end < begin) end = begin;
    return {toInt(begin), toInt(end)};
}

/// The first `most` elements of a list from outside, or all of it when it is shorter: what a screen or a cache
/// takes of a list that a server may make as long as it likes.
template <class List>
auto firstOf(List& list, std::size_t most) {
    return std::span(list.data(), list.size() < most ? list.size() : most);
}

}  // namespace sat
