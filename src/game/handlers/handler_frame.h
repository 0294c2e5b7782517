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

inline void toast(const std::string& text) { features::gameServices().toast(text); }

template <class... Args>
void toastText(int id, const Args&... args) {
    features::toastText(id, args...);
}

template <class... Args>
std::string textOf(int id, const Args&... args) {
    return features::formatTextId(id, args...);
}

inline std::string plainText(int id) { return features::gameServices().text(id); }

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
