#pragma once

#include "game/handlers/object_manager_world.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "world/core/world_unit_context.h"

// The world as the handlers and the scene units meet it in play: the object manager's world with the shell's scene
// scale and story mode, and the units' questions that reach beyond the world (the HUD, the player settings, the
// caches and the NPC dialogs).

namespace assembly {

class WorldPort : public game::ObjectManagerWorld {
public:
    void applySceneScale(int percent) override;
    bool storyMode() const override;
    void showStrongholdNotice() override;
    int mapKind() const override;
    void playEffect(const data::GCUiEffect& effect, const std::string& picture) override;
};

class UnitContextPort : public XWorldUnitContext {
public:
    float uiScale() const override;
    float sceneScale() const override;
    float screenWidth() const override;
    float screenHeight() const override;
    std::string ttfFont() const override;
    bool hideOthers() const override;
    const proto::m_faction_info_toc* factionInfo() const override;
    int familyMemberLevel() const override;
    bool showJoinFaction() const override;
    bool isChapterOpen(int chapter) const override;
    bool escortOpen() const override;
    int escortTargetNpc() const override;
    void countKill(bool rare) override;
    bool addToHud(engine::Node* node) override;
    void showStallButton(bool shown) override;
    void showDropListButton(bool shown) override;
    void refreshRoleHead() override;
    void updateMapFrame(const XPoint2D& mapPoint, const XPoint2D& tile) override;
    bool hasMapFrame() const override;
    void armSkillTutorial(int monsterType) override;
    void updateMissionSigns() override;
    void openNpcDialog(XNpc& npc, const std::vector<int>& offeredActions) override;
    void playEffect(const std::string& file) override;
    void playNpcEffect(const std::string& effect) override;
};

}  // namespace assembly
