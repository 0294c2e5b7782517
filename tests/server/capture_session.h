#pragma once

// A game link without a socket for the handler tests: it keeps what the server sent since the last request, and
// everything it ever sent, and reads the bodies back into their classes. The search paths point at the sample
// tables, which the mission and item features read, and at the server's own (the monsters' drops).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/byte_array.h"
#include "net/message_factory.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/encode/body_writer.h"
#include "server/core/game_server.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mission_progress.h"

namespace server_testing {

inline std::string nameOfBody(const std::string& body) {
    nudol::ByteArray in;
    in.setData(body.data(), static_cast<int>(body.size()));
    in.resetIndex();
    return proto::readRecordName(in);
}

template <class M>
M bodyAs(const std::string& body) {
    nudol::ByteArray in;
    in.setData(body.data(), static_cast<int>(body.size()));
    in.resetIndex();
    proto::readRecordName(in);
    M m;
    m.decode(&in);
    return m;
}

class CaptureSession : public server::Session {
public:
    explicit CaptureSession(int id = 7) : Session(id) {}
    void push(const std::string& body) override {
        bodies.push_back(body);
        everything.push_back(body);
    }
    void close() override {}

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& body : bodies) out.push_back(nameOfBody(body));
        return out;
    }
    template <class M>
    M get(std::size_t index) const {
        return bodyAs<M>(bodies.at(index));
    }
    /// The last message of the class sent since the last request; a default one when none came.
    template <class M>
    M last() const {
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it)
            if (nameOfBody(*it) == M::kName) return bodyAs<M>(*it);
        ADD_FAILURE() << "no " << M::kName;
        return M{};
    }
    /// Every message of the class sent since the last request.
    template <class M>
    std::vector<M> all() const {
        std::vector<M> out;
        for (const auto& body : bodies)
            if (nameOfBody(body) == M::kName) out.push_back(bodyAs<M>(body));
        return out;
    }
    bool sent(const std::string& name) const {
        for (const auto& body : bodies)
            if (nameOfBody(body) == name) return true;
        return false;
    }

    /// What the last request brought.
    std::vector<std::string> bodies;
    /// What every request brought.
    std::vector<std::string> everything;
};

/// Points the search paths at the sample tables (and the built maps, against which the server checks places) and has
/// the server read them again.
inline void useSampleTables() {
    engine::FileUtils::Instance()->setResourceRoot(MIREWOOD_SAMPLE_TABLES);
    engine::FileUtils::Instance()->setSearchPaths({std::string(MIREWOOD_SAMPLE_TABLES) + "/",
                                                   std::string(MIREWOOD_SERVER_TABLES) + "/",
                                                   std::string(MIREWOOD_SAMPLE_MAPS) + "/"});
    server::missions::reloadTables();
    server::ItemTables::reload();
}

}  // namespace server_testing
