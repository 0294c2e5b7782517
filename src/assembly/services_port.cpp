/*
 * Answers the tables' and caches' questions by reading the game's singletons at the moment of the
 * call, and passes their requests on to the link, the text table and the toasts. Neither class
 * keeps data of its own, so an answer is as fresh as the cache behind it and nothing here needs
 * updating when the role, bag or missions change. The clock is the static field that
 * ShellPort::setServerTime writes, so both ports report the same time.
 */
#include "assembly/services_port.h"

#include "app/core/xjni.h"
#include "app/shell/game.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "features/items/bag_cache.h"
#include "features/missions/mission_cache.h"
#include "net/send.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "ui/language_manager.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"
#include "ui/toast.h"
#include "world/map/map_manager.h"

namespace assembly {

void ServicesPort::send(nudol::Message& message) {
    proto::send(&message);
}

std::string ServicesPort::text(int id) const {
    return XLanguageManager::Instance()->getText(id);
}

// Rebuilds the arguments one by one as the formatter's own type, in their given order, because
// placeholders depend on it. An alternative added to TextArg must also be constructible as a
// FormatArg, or the visit no longer compiles.
std::string ServicesPort::format(std::string_view format, const std::vector<features::TextArg>& args) const {
    // The two argument kinds hold the same alternatives in the same order.
    std::vector<FormatArg> typed;
    typed.reserve(args.size());
    for (const auto& arg : args) {
        std::visit([&typed](const auto& value) { typed.emplace_back(value); }, arg);
    }
    return formatTextArgs(format, typed);
}

void ServicesPort::toast(const std::string& text) {
    ::toast(text);
}

bool ServicesPort::isPanelOpen(int tag) const {
    return LayerManager::Instance()->getDialogByTag(tag) != nullptr;
}

long long TablesPort::serverTime() const {
    return XGame::_serverTime;
}

bool TablesPort::isTablet() const {
    return XJni::isPad();
}

int TablesPort::roleLevel() const {
    return XRoleCache::Instance()->_role.m_attr.m_level;
}

// Country and faction are the same number here: the role record stores it as the faction id.
int TablesPort::roleCountry() const {
    return XRoleCache::Instance()->_role.m_base.m_faction_id;
}

int TablesPort::mainMissionId() const {
    return XMissionCache::Instance()->mainMissionID();
}

int TablesPort::learnedSkillLevel(int skillId) const {
    const auto* skill = XSkillCache::Instance()->skillInfo(skillId);
    // An unlearned skill counts as level 0, so callers can compare levels without a separate
    // check.
    return skill ? skill->m_level : 0;
}

long long TablesPort::bagAmount(int typeId) const {
    return items::XBagCache::Instance()->GetGoodsAmountByTypeId(typeId);
}

long long TablesPort::silver() const {
    return items::XBagCache::Instance()->silver();
}

std::optional<std::pair<int, int>> TablesPort::npcTile(int mapId, int npcId) const {
    const auto map = XMapManager::Instance()->loadMapMCM(mapId);
    if (!map) return std::nullopt;
    for (const auto& element : map->elements()) {
        // The kind is checked along with the id, so another sort of element with the same number
        // does not match. The first match wins; a map that fails to load and an absent NPC both
        // give nullopt.
        if (element.kind == XMapMCM::kElementNpc && element.id == npcId) return std::pair{element.x, element.y};
    }
    return std::nullopt;
}

}  // namespace assembly
