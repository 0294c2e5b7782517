#pragma once

#include "features/social/chat/chat_host.h"
#include "platform/engine/audio/microphone.h"
#include "platform/voice/yv_tool_manager.h"

// The chat screens' answers from the running game: command links run by the world's link reader, the own
// character's place, and the voice messages recorded from the default input device, stored and fetched over the
// engine's HTTP client and played by its audio.

namespace assembly {

class ChatPort : public chat::XChatHost, public YVSDK::YVFileStore, public YVSDK::YVRecordSource {
public:
    ChatPort();
    ~ChatPort() override;

    void runLink(const std::string& link) override;
    std::optional<Place> ownPlace() const override;

    void upload(const std::string& bytes, std::function<void(const std::string& url)> done) override;
    void download(const std::string& url, std::function<void(bool ok, const std::string& bytes)> done) override;

    bool start() override;
    std::string stop(int lengthMs) override;

private:
    int _playing = -1;
    engine::Microphone _microphone;
};

}  // namespace assembly
