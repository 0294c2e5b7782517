#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "foundation/message.h"

// Carries received messages from the network thread to the main thread: the parser appends under the receive lock,
// and once a frame the link's pump drains the queue into the receive handlers, which the features register by class
// name from their own files.

namespace proto {

using RecvHandler = std::function<void(nudol::Message*)>;

/// Registers the receive handler of a server-to-client class; a class without one is dropped at dispatch.
void registerRecvHandler(const std::string& className, RecvHandler handler);

/// The same, taking the class from the handler's argument.
template <typename M>
void registerRecvHandler(void (*handler)(M*)) {
    registerRecvHandler(M().getClassName(), [handler](nudol::Message* m) { handler(static_cast<M*>(m)); });
}

/// Forgets every handler (for tests).
void clearRecvHandlers();

extern std::vector<boost::intrusive_ptr<nudol::Message>> g_ResvMsgs;
/// Re-entrant: a handler inside the drain may reset the link, which empties the queue on the same thread.
extern std::recursive_mutex g_RecvMsgLock;
extern boost::intrusive_ptr<nudol::Message> g_Task;

/// drain false: appends the message. drain true: dispatches the whole queue; the message argument is ignored.
void g_factory_recv(nudol::Message* message, bool drain);
/// Dispatches at most `most` messages from the head of the queue, as one batch; the rest stay queued, in order.
void g_factory_recv_first(std::size_t most);
void g_dispatch_msg(nudol::Message* message);
void g_clear_allmsg();

}  // namespace proto
