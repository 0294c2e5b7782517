// The system module: the heartbeat, answered with the request's own time and the server's clock, from which the
// client measures its delay and sets its clock.

#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"

namespace server {

namespace {

void install(HandlerSet& set) {
    set.on(proto::m_system_heartbeat_tos::kName, [](Request& r) {
        const auto beat = requestAs<proto::m_system_heartbeat_tos>(r);
        proto::m_system_heartbeat_toc reply;
        reply.m_time = beat.m_time;
        reply.m_server_time = static_cast<int>(r.world.now());
        r.session.push(reply);
    });
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
