/*
 * Keeps one handler per command and listener, and hands the queued messages to the handlers
 * registered for their command when dispatch() runs.
 */
#include <algorithm>

#include "platform/voice/yv_messages.h"

namespace YVSDK {

void YVMsgDispatcher::registerMsg(int command, const void* listener, Handler handler) {
    auto& list = _handlers[command];
    for (auto& [who, held] : list) {
        // Registering the same pair again swaps the handler in place, so the listener is told once
        // per message and keeps its turn.
        if (who == listener) {
            held = std::move(handler);
            return;
        }
    }
    list.emplace_back(listener, std::move(handler));
}

void YVMsgDispatcher::unregisterMsg(int command, const void* listener) {
    const auto it = _handlers.find(command);
    if (it == _handlers.end()) return;
    std::erase_if(it->second, [listener](const auto& entry) { return entry.first == listener; });
}

bool YVMsgDispatcher::isRegistered(int command, const void* listener) const {
    const auto it = _handlers.find(command);
    return it != _handlers.end() && std::any_of(it->second.begin(), it->second.end(),
                                                [listener](const auto& entry) { return entry.first == listener; });
}

void YVMsgDispatcher::dispatch() {
    // The queue is emptied before the first handler runs, so a message that a handler adds waits
    // for the next dispatch(). A message whose command has no entry is dropped.
    auto queue = std::exchange(_queue, {});
    for (const auto& message : queue) {
        const auto it = _handlers.find(message->command);
        if (it == _handlers.end()) continue;
        // A handler may register or leave while it is told: walk a copy, and skip those that left.
        const auto handlers = it->second;
        for (const auto& [listener, handler] : handlers) {
            if (isRegistered(message->command, listener)) handler(message.get());
        }
    }
}

}  // namespace YVSDK
