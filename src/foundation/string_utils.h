#pragma once

#include <string>
#include <vector>

// Splitting, replacing and reading numbers in texts: list fields of the static tables, the word filter, paths.

/// Replaces every occurrence of from in s by to, looking again from the start after each replacement, so that an
/// occurrence made by a replacement is replaced too ("aaa", "aa" by "a" gives "a"). When to holds from, each
/// occurrence is replaced once instead, since looking again would never end. An empty from changes nothing.
/// Returns s.
std::string& replace_string(std::string& s, const std::string& from, const std::string& to);

/// The pieces between the separators, in order; empty pieces are left out.
std::vector<std::string> split_string(const std::string& text, char sep);
/// The same pieces, each read by its leading decimal number as atoi does ("x3" gives 0).
std::vector<int> split_integer(const std::string& text, char sep);
/// The decimal digits of the number, most significant first; 0 gives none.
std::vector<int> split_integer(unsigned long long number);
/// The part before the last "/" and the part after it; nothing when there is no "/".
std::vector<std::string> split_path(const std::string& path);

namespace nudol {

/// The decimal text, with an optional fractional part, rounded half up: "2.5" gives 3, "12abc" 12. Any character
/// other than a digit or a point ends it, a minus sign included ("-5" gives 0). Too large a number gives INT_MAX.
int Str2Int(const std::string& text);

}  // namespace nudol
