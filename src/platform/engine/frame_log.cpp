/*
 * Sums up frame times and writes one line whenever a second of game time has gathered, then counts
 * anew.
 */
#include "platform/engine/frame_log.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

std::unique_ptr<FrameLog> FrameLog::fromEnvironment() {
    const char* where = std::getenv("MIREWOOD_FRAME_LOG");
    if (where == nullptr || *where == '\0') return nullptr;
    // Standard error belongs to the process, so the destructor must not close it.
    if (std::string(where) == "-") return std::make_unique<FrameLog>(stderr, false);
    std::FILE* out = std::fopen(where, "a");
    return out ? std::make_unique<FrameLog>(out, true) : nullptr;
}

FrameLog::FrameLog(std::FILE* out, bool owned) : _out(out), _owned(owned) {}

FrameLog::~FrameLog() {
    if (_owned) std::fclose(_out);
}

void FrameLog::record(float dt, double seconds, unsigned drawCalls) {
    ++_frames;
    _gameTime += dt;
    _total += seconds;
    _longest = std::max(_longest, seconds);
    // At a dt of 0.25 the fourth frame reaches 1.0 and prints. Any excess is dropped by the reset,
    // not carried over.
    if (_gameTime < 1.0) return;
    std::fprintf(_out, "frames %d mean_ms %.2f max_ms %.2f draw_calls %u\n", _frames, _total * 1000.0 / _frames,
                 _longest * 1000.0, drawCalls);
    std::fflush(_out);
    _frames = 0;
    _gameTime = _total = _longest = 0;
}

}  // namespace engine
