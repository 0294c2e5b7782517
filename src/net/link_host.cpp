/*
 * Sends the link's default heartbeat as a protocol message and connects the message factory to the
 * class table.
 */
#include "net/link_host.h"

#include "net/message_factory.h"
#include "net/send.h"
#include "protocol/class_table.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"

namespace net {

void LinkHost::sendHeartbeat(std::uint32_t serverTime, std::uint32_t lastServerTime) {
    proto::m_system_heartbeat_tos beat;
    beat.m_time = static_cast<int>(serverTime);
    beat.m_last_time = static_cast<int>(lastServerTime);
    proto::send(&beat);
}

void useProtocolClasses() {
    proto::setMessageMaker([](const std::string& name) -> nudol::Message* {
        // A known name isn't enough: a class of another kind gives null, just as an unknown name
        // does.
        const auto* info = proto::findClass(name);
        return info && info->kind == proto::ClassKind::ToClient ? info->create() : nullptr;
    });
}

}  // namespace net
