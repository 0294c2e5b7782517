#pragma once

#include <string>

#include "features/character/character_world.h"
#include "protocol/messages/login_system/p_shortcut.h"

// The character screens' view of the world, the phone's side and the HUD: the follow action on the own character,
// a standing figure of a look, the photo picker, the help panel and the meditation tiles.

namespace assembly {

class CharacterPort : public XCharacterWorld {
public:
    void followLeader() override;
    engine::Node* standingFigure(int plist) override;
    void pickPhoto(int source) override;
    std::string randomName(int sex) const override;
    std::vector<proto::p_shortcut> shortcuts() const override;
    void placeShortcut(const proto::p_shortcut& entry) override;
    void openHelp(int page) override;
    void openServerLevelHelp() override;
    int ownStatus() const override;
    int mapId() const override;
    int mapKind() const override;
    bool onMeditationTile() const override;
    std::pair<int, int> meditationTile() const override;
    void walkToMeditate(int map, int x, int y) override;
};

/// The phone's answer with the path of a chosen photo, for the host's native callbacks.
void photoPicked(const std::string& path);

}  // namespace assembly
