/*
 * Keeps the installed chat host; while none is set, callers get g_default.
 */
#include "features/social/chat/chat_host.h"

namespace chat {

namespace {

XChatHost g_default;
XChatHost* g_host = nullptr;

}  // namespace

XChatHost& chatHost() {
    return g_host ? *g_host : g_default;
}

void setChatHost(XChatHost* host) {
    g_host = host;
}

}  // namespace chat
