#include "features/items/item_host.h"

#include <chrono>

#include "foundation/message_dispatcher.h"
#include "net/send.h"

namespace items {

namespace {

ItemsHost g_defaultHost;
ItemsHost* g_host = nullptr;

}  // namespace

double ItemsHost::nowSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ItemsHost::send(nudol::Message& message) {
    proto::send(&message);
}

void ItemsHost::broadcast(const char* name) {
    CMessageDispatcher::Instance()->dispatchMsg(name, nullptr);
}

ItemsHost& itemsHost() {
    return g_host ? *g_host : g_defaultHost;
}

void setItemsHost(ItemsHost* host) {
    g_host = host;
}

}  // namespace items
