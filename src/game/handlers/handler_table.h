#pragma once

#include <map>
#include <string>

#include "features/services/refusals.h"
#include "game/handlers/handler_frame.h"
#include "net/receive_queue.h"

// The receive handlers by class name. Most handlers are one of four common shapes and are a row of this table;
// a handler with work of its own is a function in its area's file, named proto::g_recv_ and its class name. Each
// area registers its own rows and functions in its register function below, so a feature adds its handlers to
// its own area's file (or brings a file and a register function of its own) and edits no other.

namespace game {

enum class HandlerShape { ConditionalBroadcast, PlainBroadcast, ToastOnFailure, Empty, Function };

class HandlerTable {
public:
    /// Flag true: broadcast; flag false: toast the reason and announce the refusal (features::refusalOf).
    template <class... M>
    void conditionalBroadcast() {
        (add<M>(HandlerShape::ConditionalBroadcast,
                [](M* m) {
                    if (m->m_succ) {
                        broadcast(m);
                    } else {
                        toast(m->m_reason);
                        CMessageDispatcher::Instance()->dispatchMsg(features::refusalOf(M::kName).c_str(), m);
                    }
                }),
         ...);
    }
    /// Broadcast, whatever the flag.
    template <class... M>
    void plainBroadcast() {
        (add<M>(HandlerShape::PlainBroadcast, [](M* m) { broadcast(m); }), ...);
    }
    /// Flag false: toast the reason; flag true: nothing.
    template <class... M>
    void toastOnFailure() {
        (add<M>(HandlerShape::ToastOnFailure,
                [](M* m) {
                    if (!m->m_succ) toast(m->m_reason);
                }),
         ...);
    }
    /// Handled by doing nothing: the message is known and dropped without harm.
    template <class... M>
    void empty() {
        (add<M>(HandlerShape::Empty, [](M*) {}), ...);
    }
    /// A handler with work of its own.
    template <class M>
    void on(void (*handler)(M*)) {
        add<M>(HandlerShape::Function, handler);
    }

    /// Every registered class name with its shape.
    const std::map<std::string, HandlerShape>& entries() const { return _entries; }

private:
    template <class M, class F>
    void add(HandlerShape shape, F handler) {
        noteEntry(M::kName, shape);
        proto::registerRecvHandler(M::kName, [handler](nudol::Message* message) {
            // The handler holds the message for its run: a cache may take it over, the drain may let go of it.
            boost::intrusive_ptr<nudol::Message> hold(message);
            handler(static_cast<M*>(message));
        });
    }
    void noteEntry(const char* name, HandlerShape shape);

    std::map<std::string, HandlerShape> _entries;
};

/// Registers the receive handler of every server message the client acts on (replacing those registered before)
/// and gives the table that was registered.
const HandlerTable& registerHandlers();

// Each area of the game registers its own handlers.
void registerFrameHandlers(HandlerTable& table);
void registerWorldUnitHandlers(HandlerTable& table);
void registerFightHandlers(HandlerTable& table);
void registerRoleHandlers(HandlerTable& table);
void registerItemHandlers(HandlerTable& table);
void registerTeamHandlers(HandlerTable& table);
void registerSocialHandlers(HandlerTable& table);
void registerFamilyCountryHandlers(HandlerTable& table);
void registerDungeonHandlers(HandlerTable& table);
void registerWelfareHandlers(HandlerTable& table);
void registerCommerceHandlers(HandlerTable& table);
void registerMissionHandlers(HandlerTable& table);

}  // namespace game
