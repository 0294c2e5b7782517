#pragma once

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/message_dispatcher.h"
#include "foundation/ref_counted.h"

// Typed registrations in the local message dispatcher that end with their owner. A screen listens with a member
// function that takes the message (its name comes from the message type's kName) or under a local event name; the
// registrations go when the owner goes, and while a callback runs its owner is held, so that it is never freed
// under its own callback.

class XSubscriptions {
public:
    /// `owner` is held during each callback when it is counted; may be null.
    explicit XSubscriptions(iPtr* owner = nullptr, CMessageDispatcher* dispatcher = nullptr)
        : _owner(owner), _dispatcher(dispatcher ? dispatcher : CMessageDispatcher::Instance()) {}
    XSubscriptions(const XSubscriptions&) = delete;
    XSubscriptions& operator=(const XSubscriptions&) = delete;
    ~XSubscriptions() { clear(); }

    /// Registers under a name; the callback gets the dispatched data pointer.
    void on(const std::string& name, std::function<void(void*)> callback) {
        _dispatcher->registeMsg(name.c_str(), this, [owner = _owner, callback = std::move(callback)](void* data) {
            // Counted only while the owner lives on a count (a node of the scene graph).
            boost::intrusive_ptr<iPtr> hold(owner && owner->useCount() > 0 ? owner : nullptr);
            callback(data);
        });
        for (const auto& n : _names) {
            if (n == name) return;
        }
        _names.push_back(name);
    }

    /// Registers a handler of one message type: `void handler(const Msg&)`; null data is not delivered.
    template <class Msg>
    void on(std::function<void(const Msg&)> handler) {
        on(Msg::kName, [handler = std::move(handler)](void* data) {
            if (data != nullptr) handler(*static_cast<const Msg*>(data));
        });
    }

    /// Removes the registration under the name.
    void off(const std::string& name) {
        _dispatcher->unregisteMsg(name.c_str(), this);
        std::erase(_names, name);
    }

    void clear() {
        for (const auto& name : _names) _dispatcher->unregisteMsg(name.c_str(), this);
        _names.clear();
    }

    std::size_t size() const { return _names.size(); }

private:
    iPtr* _owner;
    CMessageDispatcher* _dispatcher;
    std::vector<std::string> _names;
};

namespace subscription_detail {
template <class M>
struct MethodTraits;
template <class T, class Msg>
struct MethodTraits<void (T::*)(const Msg&)> {
    using Owner = T;
    using Message = Msg;
};
}  // namespace subscription_detail

/// `listen(subs, self, &XGiftPage::recv_gift_info)`: the member function takes the message by const reference.
template <class T, class Method>
void listenWith(XSubscriptions& subscriptions, T* self, Method method) {
    using Msg = typename subscription_detail::MethodTraits<Method>::Message;
    subscriptions.on<Msg>([self, method](const Msg& message) { (self->*method)(message); });
}
