#pragma once

#include <memory>
#include <string>

// The desktop's default input device, heard as unsigned 8-bit mono samples at the rate asked for. Opening fails when
// the system offers no input device, and under the dummy audio driver of the tests, whose input hears nothing. The
// samples arrive on the audio thread and are handed over whole when the capture is closed. Main thread only.

namespace engine {

class Microphone {
public:
    Microphone();
    ~Microphone();
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    /// Starts capturing from the default input device; false when there is none or it cannot be opened.
    bool open(int rate);
    /// Stops capturing and gives what was heard since open (nothing when it was not open).
    std::string close();
    bool isOpen() const;

private:
    struct Capture;
    std::unique_ptr<Capture> _capture;
};

}  // namespace engine
