#pragma once

#include "data/table_context.h"
#include "features/services/game_services.h"

// What the caches and the tables ask of the running game: the link to the server, the text table and its
// formatter, the toasts and the dialog stack; the server clock, the own role, its bag and skills and the map files.

namespace assembly {

class ServicesPort : public features::GameServices {
public:
    void send(nudol::Message& message) override;
    std::string text(int id) const override;
    std::string format(std::string_view format, const std::vector<features::TextArg>& args) const override;
    void toast(const std::string& text) override;
    bool isPanelOpen(int tag) const override;
};

class TablesPort : public data::TableContext {
public:
    long long serverTime() const override;
    bool isTablet() const override;
    int roleLevel() const override;
    int roleCountry() const override;
    int mainMissionId() const override;
    int learnedSkillLevel(int skillId) const override;
    long long bagAmount(int typeId) const override;
    long long silver() const override;
    std::optional<std::pair<int, int>> npcTile(int mapId, int npcId) const override;
};

}  // namespace assembly
