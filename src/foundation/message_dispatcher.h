#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

// The named broadcast inside the client. Screens register under a server message name ("m_skill_getskills_toc") or
// a local event name ("event_money_change"); whoever raises the name calls each of them with one data pointer.
// Main thread only.

/// One registration: the receiving object, the function to call and whether it has been removed meanwhile.
struct SMsgReceiver {
    const void* target = nullptr;
    std::function<void(void*)> callback;
    /// Set when the registration is removed while a dispatch may still hold it, so that it is not called.
    bool flag = false;
};

class CMessageDispatcher {
public:
    /// The dispatcher of the whole client.
    static CMessageDispatcher* Instance();

    CMessageDispatcher() = default;
    CMessageDispatcher(const CMessageDispatcher&) = delete;
    CMessageDispatcher& operator=(const CMessageDispatcher&) = delete;
    ~CMessageDispatcher();

    /// Registers the target under the name, replacing its earlier registration there: a target has at most one per
    /// name, and registering again moves it to the end of the list. A null name is ignored. The dispatcher holds no
    /// reference on the target, which must remove its registrations before it goes.
    void registeMsg(const char* name, const void* target, std::function<void(void*)> callback);

    /// The same for a member function of the target.
    template <class T>
    void registeMsg(const char* name, T* target, void (T::*method)(void*)) {
        registeMsg(name, static_cast<const void*>(target), [target, method](void* data) { (target->*method)(data); });
    }

    /// Removes the target's registration under the name, if it has one.
    void unregisteMsg(const char* name, const void* target);

    /// Calls everyone registered under the name when the dispatch starts and still registered when their turn comes,
    /// in registration order. Returns 0 when nobody is registered under the name, else 1.
    int dispatchMsg(const char* name, void* data);

    /// Registrations under every name (for tests that look for subscriptions left behind).
    std::size_t registrationCount() const;

private:
    // Shared, so that a dispatch keeps its receivers alive while callbacks remove them.
    std::map<std::string, std::list<std::shared_ptr<SMsgReceiver>>> _receivers;
};
