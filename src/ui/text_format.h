#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "foundation/saturating.h"

// The one formatter of texts whose format comes from data (the text table, downloaded packs). The format is
// printf-like ("%d", "%s", "%05.1f", "%%"), but the arguments are typed values checked against it: a missing
// argument leaves its conversion as written, surplus arguments are ignored, a mistyped one is shown in its own form
// (a number for "%s", a text for "%d"), "%n" and unknown conversions write nothing into memory and show as
// written. No format can read or write past its arguments.

/// A text id of the text table, with a name at its point of use.
struct TextId {
    int value = 0;
    constexpr bool operator==(const TextId&) const = default;
};

/// The id of a text numbered from `base` by a number from outside (a class, a rank, a kind): a number far off
/// names no text, never another range by overflow.
constexpr TextId textIdAt(int base, int n) {
    return {sat::add(base, n)};
}

/// One argument of a format.
using FormatArg = std::variant<std::int64_t, double, std::string>;

/// Formats with already typed arguments.
std::string formatTextArgs(std::string_view format, const std::vector<FormatArg>& args);

/// Hears of each way a format doesn't fit its arguments: an argument missing, of the wrong kind (shown in its own
/// form) or left over, a conversion that is not acted on or not finished. The text is made all the same. Null (the
/// default) stays silent; tests fail on it. Called on the thread that formats.
using FormatMismatchReporter = std::function<void(std::string_view format, std::string_view problem)>;
void setFormatMismatchReporter(FormatMismatchReporter reporter);

namespace text_format_detail {
template <class T>
FormatArg toArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return std::int64_t{value ? 1 : 0};
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(value);
    } else {
        return std::string(std::string_view(value));
    }
}
}  // namespace text_format_detail

/// formatText("Level %d needed", 30) gives "Level 30 needed".
template <class... Args>
std::string formatText(std::string_view format, const Args&... args) {
    return formatTextArgs(format, {text_format_detail::toArg(args)...});
}

/// The text of the id, formatted with the arguments.
std::string textOf(TextId id);
template <class... Args>
std::string formatText(TextId id, const Args&... args) {
    return formatText(std::string_view(textOf(id)), args...);
}
