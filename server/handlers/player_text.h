#pragma once

#include <cstddef>
#include <string_view>

// Texts that a player sends and others will see (role names, and the chat lines, letters and notices of the
// features that keep them): each is checked before it is stored or passed on.

namespace server {

/// True for well-formed UTF-8 (no stray or missing continuation bytes, no overlong forms, no surrogates, nothing
/// past U+10FFFF) without control characters (U+0000 to U+001F, U+007F to U+009F), of at most maxBytes bytes.
bool acceptablePlayerText(std::string_view text, std::size_t maxBytes);

}  // namespace server
