/*
 * Prints a printf-style message, cut to fit its stack buffer, and flushes before abort, which need
 * not flush buffered output.
 */
#include "foundation/assert_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void assertLog(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::printf("[assert log] : %s\n", message);
    std::fflush(stdout);
    std::abort();
}
