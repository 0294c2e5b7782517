#include "hud/lua/video_bridge.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/lua/lua_engine.h"
#include "platform/host/java_bridge.h"

void XJni::playVideoInAssets(const char* file, int handler, bool loop, bool skippable, int volume) {
    const std::array<host::JavaValue, 5> args{std::string(file != nullptr ? file : ""), std::int32_t{handler}, loop,
                                              skippable, std::int32_t{volume}};
    const auto result =
        host::javaBridge().callStatic("XVideoView", "jniPlayVideoInAssets", "(Ljava/lang/String;IZZI)V", args);
    // Without a video view the video is over at once, so that the scene behind it goes on.
    if (!result) videoFinished(handler);
}

void XJni::videoFinished(int handler) {
    auto* engine = engine::LuaEngine::Instance();
    if (handler <= 0) return;
    engine->callHandler(handler);
    engine->releaseHandler(handler);
}
