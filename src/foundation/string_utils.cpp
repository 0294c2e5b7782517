/*
 * Plain text helpers that keep no state between calls. The separator form of split_integer builds
 * on split_string and so shares its treatment of empty pieces.
 */
#include "foundation/string_utils.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

std::string& replace_string(std::string& s, const std::string& from, const std::string& to) {
    if (from.empty()) return s;
    // Chooses between rescanning and stepping past the replacement: "b" by "ab" would otherwise
    // match its own output for ever.
    const bool replacementHoldsFrom = to.find(from) != std::string::npos;
    std::size_t at = s.find(from);
    while (at != std::string::npos) {
        s.replace(at, from.size(), to);
        // Nothing before the occurrence just replaced matched, so a new match can only start where it overlaps the
        // replacement: looking from there finds what looking from the start would.
        const std::size_t next = replacementHoldsFrom ? at + to.size() : at - std::min(at, from.size() - 1);
        // With "ab" by "" in "aabb", the match at 1 leaves "ab", the search resumes at 0 and finds
        // the pair just formed.
        at = s.find(from, next);
    }
    return s;
}

std::vector<std::string> split_string(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(sep, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<int> split_integer(const std::string& text, char sep) {
    std::vector<int> numbers;
    // Empty pieces are already gone, so an index here is not a field position: "1,,3" gives two
    // numbers.
    for (const auto& piece : split_string(text, sep)) numbers.push_back(std::atoi(piece.c_str()));
    return numbers;
}

std::vector<int> split_integer(unsigned long long number) {
    std::vector<int> digits;
    for (; number != 0; number /= 10) digits.push_back(static_cast<int>(number % 10));
    // The loop takes the lowest digit first: 305 comes out as 5, 0, 3.
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::vector<std::string> split_path(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

namespace nudol {

int Str2Int(const std::string& text) {
    // The arithmetic is single precision on purpose: it decides which texts round up (2.49 stays 2).
    float value = 0.0f;
    float divisor = 1.0f;
    bool fractional = false;
    for (const char c : text) {
        // A further point is passed over too, so "1.2.5" reads as 1.25.
        if (c == '.') {
            fractional = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        if (fractional) {
            divisor *= 10.0f;
            value += static_cast<float>(digit) / divisor;
        } else {
            value = value * 10.0f + static_cast<float>(digit);
        }
    }
    constexpr float kLimit = 2147483648.0f;  // 2^31, the first float beyond int
    // Must come before the cast, since converting a float beyond the int range is undefined; a
    // digit run long enough to reach infinity ends here as well.
    if (!(value < kLimit)) return std::numeric_limits<int>::max();
    const int whole = static_cast<int>(value);
    if (value - static_cast<float>(whole) >= 0.5f && whole < std::numeric_limits<int>::max()) return whole + 1;
    return whole;
}

}  // namespace nudol
