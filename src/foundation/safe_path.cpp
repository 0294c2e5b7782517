#include "foundation/safe_path.h"

#include <algorithm>

bool isSafeRelativePath(std::string_view path) {
    const auto isForbidden = [](unsigned char c) { return c < ' ' || c == '\\'; };
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos &&
           std::none_of(path.begin(), path.end(), isForbidden);
}

bool isPlainFileName(std::string_view name) {
    return isSafeRelativePath(name) && name != "." && name.find('/') == std::string_view::npos;
}
