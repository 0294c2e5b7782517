#include "platform/engine/audio/microphone.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace engine {

struct Microphone::Capture {
    SDL_AudioDeviceID device = 0;
    std::mutex lock;
    std::string samples;
    /// Thirty seconds at the rate asked for: a device that keeps talking cannot fill the memory.
    std::size_t most = 0;

    static void SDLCALL heard(void* self, Uint8* stream, int length) {
        auto* capture = static_cast<Capture*>(self);
        const std::lock_guard guard(capture->lock);
        const std::size_t room = capture->samples.size() < capture->most ? capture->most - capture->samples.size() : 0;
        capture->samples.append(reinterpret_cast<const char*>(stream),
                                std::min(room, static_cast<std::size_t>(std::max(length, 0))));
    }
};

Microphone::Microphone() = default;

Microphone::~Microphone() {
    close();
}

bool Microphone::isOpen() const {
    return _capture != nullptr;
}

bool Microphone::open(int rate) {
    if (_capture || rate <= 0) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The dummy driver offers a make-believe input that hears nothing: it is no input device.
    const char* driver = SDL_GetCurrentAudioDriver();
    if ((driver != nullptr && SDL_strcmp(driver, "dummy") == 0) || SDL_GetNumAudioDevices(1) <= 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    auto capture = std::make_unique<Capture>();
    capture->most = static_cast<std::size_t>(rate) * 30;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_U8;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Capture::heard;
    want.userdata = capture.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts the device's sound into the form asked for.
    capture->device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (capture->device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(capture->device, 0);
    _capture = std::move(capture);
    return true;
}

std::string Microphone::close() {
    if (!_capture) return {};
    // Closing waits for a running callback, so the samples are whole afterwards.
    SDL_CloseAudioDevice(_capture->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::string samples = std::move(_capture->samples);
    _capture.reset();
    return samples;
}

}  // namespace engine
