#include "net/receive_queue.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"

#include <algorithm>
#include <iostream>
#include <map>

namespace proto {

std::vector<boost::intrusive_ptr<nudol::Message>> g_ResvMsgs;
std::recursive_mutex g_RecvMsgLock;
boost::intrusive_ptr<nudol::Message> g_Task;

namespace {

// Registered at launch and read on the main thread; guarded so that registering late is safe too.
std::mutex g_handlersMutex;
std::map<std::string, RecvHandler>& handlers() {
    static std::map<std::string, RecvHandler> table;
    return table;
}

const std::string kMissionListener = "m_mission_listener_toc";

}  // namespace

void registerRecvHandler(const std::string& className, RecvHandler handler) {
    std::lock_guard lock(g_handlersMutex);
    handlers()[className] = std::move(handler);
}

void clearRecvHandlers() {
    std::lock_guard lock(g_handlersMutex);
    handlers().clear();
}

void g_factory_recv(nudol::Message* message, bool drain) {
    std::lock_guard lock(g_RecvMsgLock);
    if (!drain) {
        g_ResvMsgs.emplace_back(message);
        return;
    }
    g_factory_recv_first(g_ResvMsgs.size());
}

void g_factory_recv_first(std::size_t most) {
    std::lock_guard lock(g_RecvMsgLock);
    g_Task = nullptr;
    // The size is read again at every step: a handler that resets the link ends the loop.
    std::size_t i = 0;
    for (; i < g_ResvMsgs.size() && i < most; ++i) {
        boost::intrusive_ptr<nudol::Message> m = g_ResvMsgs[i];
        // Only the last mission listener of a batch counts, and it comes after every other message.
        if (m->getClassName() == kMissionListener) {
            g_Task = m;
        } else {
            g_dispatch_msg(m.get());
        }
    }
    if (g_Task) {
        const auto task = g_Task;
        g_dispatch_msg(task.get());
        g_Task = nullptr;
    }
    // Nothing is queued during the batch (the network thread waits for the lock), so the head is the batch.
    g_ResvMsgs.erase(g_ResvMsgs.begin(),
                     g_ResvMsgs.begin() + static_cast<std::ptrdiff_t>(std::min(i, g_ResvMsgs.size())));
}

void g_dispatch_msg(nudol::Message* message) {
    const std::string name = message->getClassName();
    RecvHandler handler;
    {
        std::lock_guard lock(g_handlersMutex);
        const auto it = handlers().find(name);
        if (it == handlers().end()) return;
        handler = it->second;
    }
    if (name != "m_system_heartbeat_toc" && name != "m_role2_attr_change_toc") std::cout << name << std::endl;
    handler(message);
}

void g_clear_allmsg() {
    std::lock_guard lock(g_RecvMsgLock);
    g_ResvMsgs.clear();
}

}  // namespace proto
