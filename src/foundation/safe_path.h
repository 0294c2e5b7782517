#pragma once

#include <string>
#include <string_view>

// Tests for names that come from outside (a pack, a server, another player) and are about to become paths.

/// True for a non-empty relative path that cannot leave the folder it is joined to: it is not absolute and holds no
/// "..", backslash or control character.
bool isSafeRelativePath(std::string_view path);

/// True for a safe name of a file directly in a folder.
bool isPlainFileName(std::string_view name);

/// The path in its one plain form: "." steps and repeated or trailing slashes taken out ("./a//b/" gives "a/b"), so
/// that a check of the name sees the file that it names. Empty when what remains is not a safe relative path.
std::string normalizedRelativePath(std::string_view path);
