#pragma once

#include <string_view>

// Tests for names that come from outside (a pack, a server, another player) and are about to become paths.

/// True for a non-empty relative path that cannot leave the folder it is joined to: it is not absolute and holds no
/// "..", backslash or control character.
bool isSafeRelativePath(std::string_view path);

/// True for a safe name of a file directly in a folder.
bool isPlainFileName(std::string_view name);
