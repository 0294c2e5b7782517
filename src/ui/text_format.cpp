/*
 * Expands a printf-like format in one pass from left to right. formatTextArgs copies plain text,
 * reads each directive into a Directive and hands it with the next argument to render, which picks
 * the form and lets pad fill the width. Only a rendered directive uses up an argument; one shown
 * as written leaves it for the next. Mismatches go to one reporter, shared by the whole process
 * behind a mutex, and the output goes on regardless.
 */
#include "ui/text_format.h"

#include <fmt/format.h>

#include <cmath>
#include <mutex>

#include "ui/language_manager.h"
#include "ui/utf8_text.h"

namespace {

// A width or precision of -1 means that none was written, which differs from 0: 2.6 gives "3"
// under "%.0f" but "2.600000" under "%f".
struct Directive {
    bool left = false, plus = false, space = false, zero = false, alt = false;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

struct MismatchReporter {
    std::mutex mutex;
    FormatMismatchReporter report;
};

MismatchReporter& mismatchReporter() {
    // Made at the first call, so it is ready even for a format run while other globals are still
    // being set up.
    static MismatchReporter reporter;
    return reporter;
}

void reportMismatch(std::string_view format, const std::string& problem) {
    FormatMismatchReporter report;
    {
        auto& r = mismatchReporter();
        std::lock_guard lock(r.mutex);
        // Copied under the lock and called after it is released: a reporter that formats a text or
        // sets another reporter would otherwise wait for a mutex its own thread holds.
        report = r.report;
    }
    if (report) report(format, problem);
}

constexpr int kMaxWidth = 512;  // a data file can't make one argument take more room than this

std::string pad(std::string body, const Directive& conv, bool numeric) {
    // Width counts bytes, so a character of three bytes fills three places. A longer body is never
    // cut.
    if (conv.width < 0 || static_cast<int>(body.size()) >= conv.width) return body;
    const std::size_t fill = static_cast<std::size_t>(conv.width) - body.size();
    if (conv.left) return body + std::string(fill, ' ');
    // Zeros go between the sign or hex prefix and the digits: -42 under "%06d" gives "-00042", and
    // 255 under "%#06x" gives "0x00ff". The left flag was tested first and wins over zero.
    if (conv.zero && numeric) {
        std::size_t signEnd = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
        if (body.size() > signEnd + 1 && body[signEnd] == '0' && (body[signEnd + 1] == 'x' || body[signEnd + 1] == 'X'))
            signEnd += 2;
        return body.substr(0, signEnd) + std::string(fill, '0') + body.substr(signEnd);
    }
    return std::string(fill, ' ') + body;
}

std::string signed_(std::int64_t v, const Directive& conv) {
    // Negating as unsigned also works for the lowest int64, whose positive value has no signed
    // form.
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string digits = fmt::format("{}", magnitude);
    // Precision is the least number of digits, without the sign: -7 under "%.3d" gives "-007".
    if (conv.precision >= 0 && static_cast<int>(digits.size()) < conv.precision)
        digits.insert(0, static_cast<std::size_t>(std::min(conv.precision, kMaxWidth)) - digits.size(), '0');
    if (conv.precision == 0 && magnitude == 0) digits.clear();
    const char* sign = v < 0 ? "-" : conv.plus ? "+" : conv.space ? " " : "";
    return sign + digits;
}

std::string unsigned_(std::uint64_t v, const Directive& conv) {
    std::string digits;
    switch (conv.conversion) {
        case 'x':
            digits = fmt::format("{:x}", v);
            break;
        case 'X':
            digits = fmt::format("{:X}", v);
            break;
        case 'o':
            digits = fmt::format("{:o}", v);
            break;
        default:
            digits = fmt::format("{}", v);
            break;
    }
    if (conv.precision >= 0 && static_cast<int>(digits.size()) < conv.precision)
        digits.insert(0, static_cast<std::size_t>(std::min(conv.precision, kMaxWidth)) - digits.size(), '0');
    // The prefix comes after the zeros of the precision and is not counted in it: 255 under
    // "%#.4x" gives "0x00ff". Zero gets no prefix.
    if (conv.alt && v != 0 && conv.conversion == 'x') digits.insert(0, "0x");
    if (conv.alt && v != 0 && conv.conversion == 'X') digits.insert(0, "0X");
    return digits;
}

std::string floating(double v, const Directive& conv) {
    // Infinity and NaN keep the spelling of fmt; precision and the plus and space flags do not
    // apply to them.
    if (!std::isfinite(v)) return fmt::format("{}", v);
    const int precision = conv.precision < 0 ? 6 : std::min(conv.precision, 64);
    std::string body;
    switch (conv.conversion) {
        case 'e':
            body = fmt::format("{:.{}e}", v, precision);
            break;
        case 'E':
            body = fmt::format("{:.{}E}", v, precision);
            break;
        case 'g':
            // Precision counts significant digits here, and 0 is read as 1, as in printf.
            body = fmt::format("{:.{}g}", v, precision == 0 ? 1 : precision);
            break;
        case 'G':
            body = fmt::format("{:.{}G}", v, precision == 0 ? 1 : precision);
            break;
        default:
            body = fmt::format("{:.{}f}", v, precision);
            break;
    }
    // Negative zero passes v >= 0 but is already written with its minus, hence the look at the
    // first character.
    if (v >= 0 && body[0] != '-') body.insert(0, conv.plus ? "+" : conv.space ? " " : "");
    return body;
}

// The argument is shown as the conversion asks (numbers convert between integer and floating point), not in its own
// form.
bool fits(const FormatArg& arg, char c) {
    const bool wantsWhole = std::string_view("diuxXoc").find(c) != std::string_view::npos;
    const bool wantsFloat = std::string_view("fFeEgG").find(c) != std::string_view::npos;
    if (std::holds_alternative<std::int64_t>(arg)) return wantsWhole || wantsFloat;
    if (const auto* d = std::get_if<double>(&arg)) {
        // 9.2e18 lies just under 2^63, so the cast to int64 in render is defined. The test there
        // must stay the same as this one, or a value would be reported as a mismatch and yet
        // converted, or the reverse.
        return wantsFloat || (wantsWhole && c != 'c' && std::isfinite(*d) && std::fabs(*d) < 9.2e18);
    }
    return c == 's';
}

const char* kindOf(const FormatArg& arg) {
    if (std::holds_alternative<std::int64_t>(arg)) return "an integer";
    if (std::holds_alternative<double>(arg)) return "a number";
    return "a text";
}

// One argument under one conversion, converted to what the conversion asks for where that makes sense.
std::string render(const FormatArg& arg, const Directive& conv) {
    const char c = conv.conversion;
    const bool wantsInt = c == 'd' || c == 'i';
    const bool wantsUnsigned = c == 'u' || c == 'x' || c == 'X' || c == 'o';
    const bool wantsFloat = c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G';
    if (const auto* i = std::get_if<std::int64_t>(&arg)) {
        if (wantsInt) return pad(signed_(*i, conv), conv, true);
        // A negative number wraps at 64 bits: -1 under "%u" gives 18446744073709551615.
        if (wantsUnsigned) return pad(unsigned_(static_cast<std::uint64_t>(*i), conv), conv, true);
        if (wantsFloat) return pad(floating(static_cast<double>(*i), conv), conv, true);
        if (c == 'c') {
            const auto code = static_cast<std::uint64_t>(*i);
            // Only codes 1 to 127 make a character, because a single higher byte would be broken
            // UTF-8. Other codes give an empty text, which is still padded to the width.
            return pad(code > 0 && code < 0x80 ? std::string(1, static_cast<char>(code)) : std::string(), conv, false);
        }
        // The blank Directive drops flags and precision, so the number shows in its own form; the
        // width still counts.
        return pad(signed_(*i, Directive{}), conv, false);
    }
    if (const auto* d = std::get_if<double>(&arg)) {
        if (wantsFloat) return pad(floating(*d, conv), conv, true);
        if ((wantsInt || wantsUnsigned) && std::isfinite(*d) && std::fabs(*d) < 9.2e18) {
            // The cast cuts toward zero: 3.9 gives 3 and -3.9 gives -3.
            const auto truncated = static_cast<std::int64_t>(*d);
            return pad(wantsInt ? signed_(truncated, conv) : unsigned_(static_cast<std::uint64_t>(truncated), conv),
                       conv, true);
        }
        return pad(fmt::format("{}", *d), conv, false);
    }
    // Text is the one kind left after the two branches above. A new kind in FormatArg needs its
    // own branch before this line, or std::get throws.
    const auto& s = std::get<std::string>(arg);
    if (c == 's' && conv.precision >= 0) {
        // A precision cuts the text, between characters.
        return pad(std::string(utf8::cutBytes(s, static_cast<std::size_t>(conv.precision))), conv, false);
    }
    return pad(s, conv, false);
}

/// Reads a directive's flags, width, precision and length modifiers from `pos` on, up to its conversion letter;
/// false when a width or precision is to come from the arguments, which is not taken from data.
bool readFlagsWidthAndPrecision(std::string_view format, std::size_t& pos, Directive& conv) {
    // Flags may come in any order. In "%05.1f" the 0 is taken here, then 5 is the width and 1 the
    // precision, so 3.14159 gives "003.1".
    for (; pos < format.size(); ++pos) {
        const char f = format[pos];
        if (f == '-')
            conv.left = true;
        else if (f == '+')
            conv.plus = true;
        else if (f == ' ')
            conv.space = true;
        else if (f == '0')
            conv.zero = true;
        else if (f == '#')
            conv.alt = true;
        else
            break;
    }
    auto readNumber = [&](int& into) {
        if (pos < format.size() && format[pos] == '*') {  // widths from arguments are not taken from data
            ++pos;
            return false;
        }
        bool any = false;
        int value = 0;
        while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
            // Capped at each digit, so a long row of digits can't overflow the int: "99999" ends
            // as 512.
            value = std::min(value * 10 + (format[pos] - '0'), kMaxWidth);
            ++pos;
            any = true;
        }
        if (any) into = value;
        return true;
    };
    bool valid = readNumber(conv.width);
    if (pos < format.size() && format[pos] == '.') {
        ++pos;
        // A dot without digits means precision 0, not the default.
        conv.precision = 0;
        // readNumber stands first so that it runs even after a bad width; the other way round, &&
        // would skip it and leave pos in the middle of the directive.
        valid = readNumber(conv.precision) && valid;
    }
    while (pos < format.size() && std::string_view("hlLqjzt").find(format[pos]) != std::string_view::npos) ++pos;
    return valid;
}

}  // namespace

std::string formatTextArgs(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char ch = format[pos];
        if (ch != '%') {
            out += ch;
            ++pos;
            continue;
        }
        const std::size_t start = pos++;
        if (pos < format.size() && format[pos] == '%') {
            out += '%';
            ++pos;
            continue;
        }
        Directive conv;
        const bool valid = readFlagsWidthAndPrecision(format, pos, conv);
        // A text such as "50%" ends up here and keeps its last sign.
        if (pos >= format.size()) {
            out.append(format.substr(start));
            reportMismatch(format, fmt::format("the conversion {} is not finished", format.substr(start)));
            break;
        }
        // Length letters have been skipped by now, since the argument carries its own type: "%lld"
        // works like "%d".
        conv.conversion = format[pos++];
        const std::string_view written = format.substr(start, pos - start);
        if (!valid || std::string_view("diuxXofFeEgGcsp").find(conv.conversion) == std::string_view::npos ||
            conv.conversion == 'p') {
            out.append(written);  // "%n", "%*d" and the like: shown, never acted on
            reportMismatch(format, fmt::format("the conversion {} is not acted on", written));
            continue;
        }
        // With 3 as the only argument, "Level %d of %d" gives "Level 3 of %d".
        if (next >= args.size()) {
            out.append(written);
            reportMismatch(format, fmt::format("no argument for {}", written));
            continue;
        }
        // A mismatch is only reported; the argument is still rendered and used up, so the later
        // ones keep their places.
        if (!fits(args[next], conv.conversion)) {
            reportMismatch(format, fmt::format("argument {} is {} for {}", next + 1, kindOf(args[next]), written));
        }
        out += render(args[next++], conv);
    }
    if (next < args.size()) reportMismatch(format, fmt::format("{} argument(s) left over", args.size() - next));
    return out;
}

void setFormatMismatchReporter(FormatMismatchReporter reporter) {
    auto& r = mismatchReporter();
    std::lock_guard lock(r.mutex);
    r.report = std::move(reporter);
}

std::string textOf(TextId id) {
    return XLanguageManager::Instance()->getText(id.value);
}
