#pragma once

#include <functional>
#include <vector>

namespace proto {
class p_sys_config;
class m_system_config_change_tos;
}  // namespace proto

// The player's settings. The game server keeps them per role and sends them after the role logs in; every change
// goes back whole. Until then (login and role creation) they hold local defaults. Two members are the device's own
// and travel nowhere.

class SystemConfig {
public:
    static SystemConfig* Instance();
    SystemConfig();

    /// The defaults of the members that the server's record replaces.
    void reset();
    /// Takes the server's record: volumes and zoom of -1 from the game configuration, an empty skill list as six
    /// empty slots, quality lists by their length.
    void reset(const proto::p_sys_config* record);
    /// The record of the current settings, as save sends it.
    void fill(proto::p_sys_config& record) const;
    /// Sends the settings to the server.
    void save() const;

    /// Told after every reset and save, so that the parts that read a copy of the settings (the world's) follow.
    static inline std::function<void(const SystemConfig&)> changed;

    bool hookInScreen = true;  // local
    bool hideOthers = false;
    bool option4 = false;
    bool cameraShake = true;
    bool musicOn = true;
    bool effectOn = true;
    int musicVolume = 30;
    int effectVolume = 30;
    int sceneScalePct = 0;
    bool rated = false;
    bool voiceAutoPlayWorld = false;
    bool voiceAutoPlayMap = true;  // local
    bool voiceAutoPlayFamily = false;
    bool voiceAutoPlayTeam = false;
    bool autoPickEquip = false;
    int autoPickEquipQuality = 0;
    bool autoPickGeneral = false;
    int autoPickGeneralQuality = 0;
    bool autoSkill = false;
    std::vector<int> hookSkills = std::vector<int>(6, 0);
    bool autoUseHp = false;
    int autoUseHpPercent = 0;
    int autoUseHpTypeId = 0;
    bool autoUseMp = false;
    int option25 = 0;
    bool option47 = false;
    bool option29 = true, option30 = true;
    bool option9 = false, option10 = false, option14 = false, option16 = false, option18 = false, option19 = false,
         option21 = false;
    bool option41 = false, option42 = false, option46 = false;
    bool option26 = false, option27 = false;
    int option44 = 11100006;
    bool option50 = true, option36 = true, option45 = true;
    bool option37 = false, option38 = false;
    double option39 = 60, option40 = 60;

    /// The value of field 44 that the settings read as kOption44.
    /// A scene scale beyond this, with no range in the game configuration, is not a setting of this client.
    static constexpr int kMaxScenePercent = 400;
    static constexpr int kOldOption44 = 10200007;
    static constexpr int kOption44 = 11100006;
};
