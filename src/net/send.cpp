#include "net/send.h"

#include <ctime>
#include <iostream>

#include <fmt/format.h>

#include "foundation/byte_array.h"
#include "net/frame.h"
#include "net/game_link.h"
#include "net/server_map.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"

namespace proto {

namespace {

// Runs from 1 to 112 and round again; never reset, not even by a new connection.
int g_sequence = 0;

std::string nowText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{}-{}-{} {:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min);
}

}  // namespace

std::string frameMessage(const nudol::Message& message) {
    nudol::ByteArray buffer;
    message.encode(&buffer);
    // A text that its 16-bit length can't hold would corrupt the term: such a message is not sent.
    if (buffer.hasOverlongText()) return {};

    g_sequence = g_sequence > 111 ? 1 : g_sequence + 1;
    std::uint8_t flags = static_cast<std::uint8_t>(g_sequence);
    std::string body = buffer.toString();
    if (body.size() > net::kCompressAbove) {
        body = net::compressBody(body);
        flags |= net::kCompressedFlag;
    }
    if (body.empty()) return {};

    const std::string name = message.getClassName();
    const auto method = ServerMapConfig::getMethodByName(name.size() > 6 ? name.substr(2, name.size() - 6) : "");
    return net::encodeFrame(flags, static_cast<std::int16_t>(method.m_module_id),
                            static_cast<std::int16_t>(method.m_method_id), body);
}

void send(nudol::Message* message) {
    if (!message) return;
    const std::string frame = frameMessage(*message);
    if (frame.empty()) return;
    const std::string name = message->getClassName();
    if (name != "m_system_heartbeat_tos") std::cout << nowText() << " >> send:" << name << std::endl;
    Client::Instance()->send(frame);
}

}  // namespace proto
