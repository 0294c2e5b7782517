#pragma once

#include <cstddef>
#include <string>

// Conversion between GB18030 (the server's and the old data files' Chinese texts) and UTF-8.

/// Converts inLen bytes from the character set named from into the one named to, into out, which holds outLen bytes
/// and is zero-filled first. Returns 1 on success, 0 otherwise (a null out, an unknown character set, a byte
/// sequence that is not valid in from, or too little room).
int Code_Convert(const char* from, const char* to, const char* in, std::size_t inLen, char* out, std::size_t outLen);

/// The GB18030 text in UTF-8; the text unchanged when it cannot be converted.
std::string GBK2UTF(const std::string& text);
/// The UTF-8 text in GB18030; the text unchanged when it cannot be converted.
std::string UTF2GBK(const std::string& text);
