#pragma once

#include "features/activities/dungeons/dungeon_host.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"

// The dungeon screens' view of the rest of the game: the main HUD and its exit button, the own character's
// auto-battle, route and teleport, command links, the beginner guide, the help panel and the fight letters.

namespace assembly {

class DungeonPort : public activities::DungeonHost {
public:
    bool addToHud(engine::Node* layer) override;
    void pressExit() override;
    void stopHookAndRoute() override;
    void transfer(int mapId, int x, int y) override;
    void runLink(const std::string& link) override;
    void showBattlePickTutorial(int id) override;
    void showTutorial(int id) override;
    void openHelp(int id) override;
    void silverDropEffect() override;
    activities::XAutoPick autoPick() const override;
    int fightMailCount() const override;
};

}  // namespace assembly
