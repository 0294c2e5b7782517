#pragma once

#include <string>

#include <boost/intrusive_ptr.hpp>

#include "features/services/game_services.h"
#include "foundation/message.h"
#include "foundation/message_dispatcher.h"

// What every receive handler shares: the broadcast of the message under its class name, the toast of a reason, the
// requests it sends, and the counted hold on the message while it runs.

namespace game {

/// Broadcasts the message to the screens that registered under its class name.
template <class M>
void broadcast(M* message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, message);
}

inline void toast(const std::string& text) {
    features::gameServices().toast(text);
}

template <class... Args>
void toastText(int id, const Args&... args) {
    features::toastText(id, args...);
}

template <class... Args>
std::string textOf(int id, const Args&... args) {
    return features::formatTextId(id, args...);
}

inline std::string plainText(int id) {
    return features::gameServices().text(id);
}

/// The text of a numbered series (a base id plus a server value); empty when the sum leaves the ids' range.
inline std::string textAt(int base, int offset) {
    const long long id = static_cast<long long>(base) + offset;
    if (id < 0 || id > 2147483647LL) return {};
    return plainText(static_cast<int>(id));
}

/// Adds a server value to a counter, held to the int range.
inline void addClamped(int& counter, int amount) {
    const long long sum = static_cast<long long>(counter) + amount;
    counter = static_cast<int>(sum > 2147483647LL ? 2147483647LL : sum < -2147483648LL ? -2147483648LL : sum);
}

/// The difference of two server values, held to the int range.
inline int differenceClamped(int a, int b) {
    const long long d = static_cast<long long>(a) - b;
    return static_cast<int>(d > 2147483647LL ? 2147483647LL : d < -2147483648LL ? -2147483648LL : d);
}

template <class M>
void send(M&& message) {
    features::sendMessage(std::forward<M>(message));
}

/// A counted pointer to a message that a cache keeps after the handler returns.
template <class M>
boost::intrusive_ptr<M> held(M* message) {
    return boost::intrusive_ptr<M>(message);
}

}  // namespace game
