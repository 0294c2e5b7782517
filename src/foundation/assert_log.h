#pragma once

// The fatal assertion: states what went wrong and ends the process.

/// Formats the message (at most 1,023 characters), writes "[assert log] : " with it and a line break to standard
/// output and ends the process at once. Never returns.
[[noreturn]] void assertLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
