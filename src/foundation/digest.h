#pragma once

// The MD5 digest (RFC 1321) in hexadecimal, with which the requests to the account and payment services are signed.

/// Writes the MD5 digest of the zero-terminated text into out as 32 lower-case hexadecimal digits and a zero byte;
/// out holds at least 33 bytes. Returns 1.
int formatMD5(char* out, const char* text);
