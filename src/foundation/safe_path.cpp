/*
 * Judges paths by their text alone, without asking the file system; the other two functions end in
 * isSafeRelativePath, so its rules hold for their results too.
 */
#include "foundation/safe_path.h"

#include <algorithm>

bool isSafeRelativePath(std::string_view path) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not count as negative and pass.
    const auto isForbidden = [](unsigned char c) { return c < ' ' || c == '\\'; };
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos &&
           std::none_of(path.begin(), path.end(), isForbidden);
}

bool isPlainFileName(std::string_view name) {
    return isSafeRelativePath(name) && name != "." && name.find('/') == std::string_view::npos;
}

std::string normalizedRelativePath(std::string_view path) {
    // Refused before the loop, which would drop the empty first part and turn "/a" into "a".
    if (path.empty() || path.front() == '/') return {};
    std::string out;
    out.reserve(path.size());
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    return isSafeRelativePath(out) ? out : std::string{};
}
