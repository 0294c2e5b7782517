#pragma once

// The MD5 digest (RFC 1321) in hexadecimal, with which the requests to the account and payment services are signed,
// and the HMAC-SHA-256 of a text under a secret key, with which a payment notice is signed.

#include <string>

/// Writes the MD5 digest of the zero-terminated text into out as 32 lower-case hexadecimal digits and a zero byte;
/// out holds at least 33 bytes. Returns 1.
int formatMD5(char* out, const char* text);

/// The HMAC-SHA-256 (RFC 2104) of the text under the key, as 64 lower-case hexadecimal digits.
std::string hmacSha256Hex(const std::string& key, const std::string& text);
