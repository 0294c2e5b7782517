#pragma once

#include <cstdio>
#include <memory>
#include <string>

// A log of the frame time and the draw calls, for a developer and for tests: with MIREWOOD_FRAME_LOG set to a file
// path (or "-" for standard error), each second of game time adds one line,
//   frames 24 mean_ms 3.12 max_ms 4.80 draw_calls 37
// with the frames of that second, their mean and longest time in the director's step, and the draw calls of the
// last frame drawn.

namespace engine {

class FrameLog {
public:
    /// The log that MIREWOOD_FRAME_LOG asks for; null when it is unset or its file cannot be opened.
    static std::unique_ptr<FrameLog> fromEnvironment();
    explicit FrameLog(std::FILE* out, bool owned);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    /// One frame: its game time, the wall time it took and the draw calls of the last frame drawn.
    void record(float dt, double seconds, unsigned drawCalls);

private:
    std::FILE* _out;
    bool _owned;
    int _frames = 0;
    double _gameTime = 0, _total = 0, _longest = 0;
};

}  // namespace engine
