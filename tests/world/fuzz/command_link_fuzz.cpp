// Fuzz target for command links: the input's first byte sets the role's state (stall, family, team, escort,
// country), the rest is a link, read by the grammar and performed. Links come from other players, so no input may
// crash, loop or run a file outside the game's scripts.

#include <cstddef>
#include <cstdint>
#include <string>

#include "features/character/role_cache.h"
#include "platform/engine/director.h"
#include "world/links/command_link.h"
#include "world/links/link_grammar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Director::getInstance()->initWithoutWindow({960, 640});
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    auto& base = XRoleCache::Instance()->_role.m_base;
    const std::uint8_t state = data[0];
    base.m_status = (state & 1) ? 5 : 0;
    base.m_family_id = (state & 2) ? 3 : 0;
    base.m_team_id = (state & 4) ? 2 : 0;
    base.m_is_yabiao = (state & 8) != 0;
    base.m_faction_id = (state >> 4) % 6;  // 4 and 5 are no country at all
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    bool marker = false;
    const auto tokens = event::linkTokens(text, &marker);
    for (const auto& token : tokens) {
        event::linkInt(token);
        // A path that passes is one plain relative path of the game's scripts.
        if (event::isLinkScript(token) && (token.find("..") != std::string::npos || token.front() == '/'))
            __builtin_trap();
    }
    event::parse(text);
    return 0;
}
