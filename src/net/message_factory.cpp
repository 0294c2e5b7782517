#include "net/message_factory.h"

#include <array>
#include <atomic>
#include <boost/intrusive_ptr.hpp>
#include <mutex>
#include <string_view>

#include "foundation/byte_array.h"
#include "foundation/erlang_term.h"
#include "net/frame.h"
#include "net/receive_queue.h"
#include "protocol/messages/items/m_equip_mountup_toc.h"
#include "protocol/messages/items/m_item_batch_sell_toc.h"
#include "protocol/messages/maid_pet/m_pet_add_skill_grid_toc.h"
#include "protocol/messages/mission_welfare/m_conlogin_fetch_toc.h"

namespace proto {

namespace {

std::mutex g_makerMutex;
MessageMaker g_maker;
std::atomic<bool> g_discard{false};

// The game sends these, but the client has never read them: their frames are dropped like unknown ones.
constexpr std::array<std::string_view, 4> kUnread = {"m_conlogin_fetch_toc", "m_equip_mountup_toc",
                                                     "m_item_batch_sell_toc", "m_pet_add_skill_grid_toc"};

// Namespace-scope, so that it outlives the link's singleton and its network thread at exit.
net::FrameCutter g_cutter;

}  // namespace

void setMessageMaker(MessageMaker maker) {
    std::lock_guard lock(g_makerMutex);
    g_maker = std::move(maker);
}

nudol::Message* g_factory_create(const std::string& name) {
    for (auto unread : kUnread) {
        if (name == unread) return nullptr;
    }
    MessageMaker maker;
    {
        std::lock_guard lock(g_makerMutex);
        maker = g_maker;
    }
    return maker ? maker(name) : nullptr;
}

std::string readRecordName(nudol::ByteArray& body) {
    body.readByte();  // the version byte, not checked
    switch (static_cast<std::uint8_t>(body.readByte())) {
        case kNilExt:  // an empty list: no message
            return {};
        case kAtomExt:  // a bare atom, in any of its forms: no message
        case kAtomUtf8Ext:
        case kSmallAtomExt:
        case kSmallAtomUtf8Ext:
            return {};
        case kSmallTupleExt:
            body.readByte();
            break;
        case kLargeTupleExt:
            body.readInt32();
            break;
        default:
            break;
    }
    // The name: a 1-byte length in the short atom forms (Erlang's own from release 26 on), else 2 bytes.
    const int nameTag = static_cast<std::uint8_t>(body.readByte());
    if (nameTag == kSmallAtomExt || nameTag == kSmallAtomUtf8Ext) {
        return body.readString(static_cast<std::uint8_t>(body.readByte()));
    }
    return body.readUTF();
}

factory& factory::instance() {
    static factory f;
    return f;
}

void factory::discardPending() {
    g_discard = true;
}

bool factory::dispatch(const std::string& chunk) {
    if (g_discard.exchange(false)) g_cutter.clear();
    g_cutter.append(chunk);
    net::MessageFrame frame;
    for (;;) {
        const auto result = g_cutter.next(frame);
        if (result == net::FrameCutter::Result::NeedMore) return true;
        if (result == net::FrameCutter::Result::Broken) return false;
        if (frame.flags & net::kCompressedFlag) frame.body = net::inflateBody(frame.body);
        nudol::ByteArray body;
        body.setData(frame.body.data(), static_cast<int>(frame.body.size()));
        body.resetIndex();
        const std::string name = readRecordName(body);
        if (name.empty()) continue;
        boost::intrusive_ptr<nudol::Message> message(g_factory_create(name));
        if (!message) continue;
        {
            // A body whose decoding would make far more than its own size is damaged: it is dropped.
            const DecodeBudget budget(frame.body.size());
            message->decode(&body);
            if (budget.exceeded()) continue;
        }
        g_factory_recv(message.get(), false);
    }
}

}  // namespace proto
