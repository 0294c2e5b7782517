#pragma once

// Runs a request through its handler as the game server does, without a socket: the message is written and read
// back to its fields, and what the session was sent before is forgotten.

#include <gtest/gtest.h>

#include "foundation/byte_array.h"
#include "foundation/message.h"
#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "server/core/handlers.h"
#include "server/core/world.h"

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
    (*handler)(r);
}

}  // namespace server_testing
