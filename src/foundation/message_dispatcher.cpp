/*
 * Keeps an ordered list of receivers for each name and calls them with one data pointer. A
 * dispatch walks a copy of the list, so a callback may register or unregister while it runs. The
 * flag on the shared record tells that walk to pass over a receiver taken out meanwhile.
 */
#include "foundation/message_dispatcher.h"

#include <vector>

CMessageDispatcher* CMessageDispatcher::Instance() {
    static CMessageDispatcher instance;
    return &instance;
}

CMessageDispatcher::~CMessageDispatcher() {
    // A dispatch that is still running must not call anyone once the dispatcher is gone.
    for (auto& [name, receivers] : _receivers) {
        for (auto& receiver : receivers) receiver->flag = true;
    }
}

void CMessageDispatcher::registeMsg(const char* name, const void* target, std::function<void(void*)> callback) {
    if (name == nullptr) return;
    // Also flags the old record, so a dispatch under way skips it; the new one is not in that
    // dispatch's snapshot and waits for the next.
    unregisteMsg(name, target);
    _receivers[name].push_back(
        std::make_shared<SMsgReceiver>(SMsgReceiver{.target = target, .callback = std::move(callback)}));
}

void CMessageDispatcher::unregisteMsg(const char* name, const void* target) {
    const auto found = _receivers.find(name);
    if (found == _receivers.end()) return;
    auto& receivers = found->second;
    for (auto it = receivers.begin(); it != receivers.end(); ++it) {
        if ((*it)->target != target) continue;
        (*it)->flag = true;
        // Erasing invalidates the iterator, so the loop must end here; registeMsg leaves at most
        // one match.
        receivers.erase(it);
        break;
    }
    // Dropping the emptied name makes dispatchMsg return 0 for it.
    if (receivers.empty()) _receivers.erase(found);
}

int CMessageDispatcher::dispatchMsg(const char* name, void* data) {
    const auto found = _receivers.find(name);
    if (found == _receivers.end()) return 0;
    const std::vector<std::shared_ptr<SMsgReceiver>> snapshot(found->second.begin(), found->second.end());
    for (const auto& receiver : snapshot) {
        // Removed since the dispatch began, by an earlier callback or because its target went meanwhile.
        if (receiver->flag) continue;
        receiver->callback(data);
    }
    return 1;
}

std::size_t CMessageDispatcher::registrationCount() const {
    std::size_t count = 0;
    for (const auto& [name, receivers] : _receivers) count += receivers.size();
    return count;
}
