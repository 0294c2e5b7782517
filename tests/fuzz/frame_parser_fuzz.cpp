// The game-server stream as the network thread sees it: any bytes, cut into two chunks at a point the input picks,
// through the frame parser, the inflater, the record header and every decoder of the protocol.

#include <cstdint>
#include <string>

#include "foundation/message.h"
#include "net/link_host.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"

namespace {

const bool installed = [] {
    net::useProtocolClasses();
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = stream.empty() ? 0 : data[0] % (stream.size() + 1);
    auto& parser = proto::factory::instance();
    proto::factory::discardPending();
    if (parser.dispatch(stream.substr(0, cut))) parser.dispatch(stream.substr(cut));
    // Each queued message is asked its name, as the drain does, and let go.
    {
        std::lock_guard lock(proto::g_RecvMsgLock);
        for (const auto& m : proto::g_ResvMsgs) (void)m->getClassName();
    }
    proto::g_clear_allmsg();
    return 0;
}
