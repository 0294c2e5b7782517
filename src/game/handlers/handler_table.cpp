/*
 * Fills one static table by calling each area's register function in turn; a class name noted
 * twice throws a logic_error.
 */
#include "game/handlers/handler_table.h"

#include <stdexcept>

namespace game {

void HandlerTable::noteEntry(const char* name, HandlerShape shape) {
    if (!_entries.emplace(name, shape).second) throw std::logic_error(std::string("two handlers for ") + name);
}

const HandlerTable& registerHandlers() {
    static HandlerTable table;
    // Emptied first, so that a second call can note the same names again without a throw from
    // noteEntry.
    table = HandlerTable{};
    {
        registerFrameHandlers(table);
        registerWorldUnitHandlers(table);
        registerFightHandlers(table);
        registerRoleHandlers(table);
        registerItemHandlers(table);
        registerTeamHandlers(table);
        registerSocialHandlers(table);
        registerFamilyCountryHandlers(table);
        registerDungeonHandlers(table);
        registerWelfareHandlers(table);
        registerCommerceHandlers(table);
        registerMissionHandlers(table);
    }
    return table;
}

}  // namespace game
