#pragma once

// Runs a request through its handler as the game server does, without a socket: the message is written and read
// back to its fields, the handler runs inside the request's transaction, and what the session was sent before is
// forgotten.

#include <gtest/gtest.h>

#include "foundation/byte_array.h"
#include "foundation/message.h"
#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "server/core/handlers.h"
#include "server/core/world.h"
#include "server/store/database.h"

namespace server_testing {

template <class CapturingSession>
void callHandler(const server::HandlerSet& handlers, server::World& world, CapturingSession& session,
                 const nudol::Message& message) {
    nudol::ByteArray body;
    proto::encodeBody(message, body);
    body.resetIndex();
    proto::readRecordName(body);
    server::Request r{session, world, message.getClassName(), body};
    const auto* handler = handlers.find(message.getClassName());
    ASSERT_NE(handler, nullptr) << message.getClassName();
    session.bodies.clear();
    // The whole request runs in one transaction, taken before any lock of the handler's, as on the game server.
    server::store::Transaction tx(world.database());
    (*handler)(r);
    tx.commit();
}

/// Ends the session's link: the link's end handlers run, each in a transaction of its own, as on the game server.
template <class Session>
void callLinkEnd(const server::HandlerSet& handlers, server::World& world, Session& session) {
    nudol::ByteArray none;
    server::Request r{session, world, {}, none};
    for (const auto& handler : handlers.linkEndHandlers()) {
        server::store::Transaction tx(world.database());
        handler(r);
        tx.commit();
    }
}

}  // namespace server_testing
