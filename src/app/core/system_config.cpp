#include "app/core/system_config.h"

#include <algorithm>

#include "data/game_config.h"
#include "net/send.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/p_sys_config.h"

SystemConfig* SystemConfig::Instance() {
    static SystemConfig config;
    return &config;
}

SystemConfig::SystemConfig() {
    hookInScreen = cameraShake = musicOn = effectOn = voiceAutoPlayMap = true;
    hideOthers = false;
    musicVolume = effectVolume = 30;
    reset();
}

void SystemConfig::reset() {
    option4 = false;
    sceneScalePct = 0;
    rated = voiceAutoPlayWorld = voiceAutoPlayFamily = voiceAutoPlayTeam = false;
    autoPickEquip = autoPickGeneral = autoSkill = autoUseHp = autoUseMp = false;
    autoPickEquipQuality = autoPickGeneralQuality = 0;
    hookSkills.assign(6, 0);
    autoUseHpPercent = autoUseHpTypeId = option25 = 0;
    option47 = false;
    option29 = option30 = true;
    option9 = option10 = option14 = option16 = option18 = option19 = option21 = false;
    option41 = option42 = option46 = false;
    option26 = option27 = false;
    option44 = kOption44;
    option50 = option36 = option45 = true;
    option37 = option38 = false;
    option39 = option40 = 60;
    if (changed) changed(*this);
}

void SystemConfig::reset(const proto::p_sys_config* r) {
    if (!r) return;
    const data::XGameConfigXml& config = *data::XGameConfigXml::Instance();
    musicOn = r->m_music_on;
    effectOn = r->m_effect_on;
    hideOthers = r->m_hide_roles;
    option4 = r->m_option4;
    autoUseHpPercent = std::clamp(r->m_auto_hp_percent, 0, 100);
    // What the server keeps is taken only within the ranges the settings page can set, so that nothing stored
    // from elsewhere is applied or sent back.
    musicVolume = std::clamp(r->m_music_volume == -1 ? config.sound.music : r->m_music_volume, 0, 100);
    effectVolume = std::clamp(r->m_effect_volume == -1 ? config.sound.effect : r->m_effect_volume, 0, 100);
    sceneScalePct = r->m_scene_scale == -1 ? config.device.scale_pct : r->m_scene_scale;
    if (config.device.scale_max > config.device.scale_min) {
        sceneScalePct = std::clamp(sceneScalePct, config.device.scale_min, config.device.scale_max);
    } else if (sceneScalePct < 1 || sceneScalePct > kMaxScenePercent) {
        sceneScalePct = config.device.scale_pct;
    }
    option9 = r->m_option9;
    option10 = r->m_option10;
    voiceAutoPlayFamily = r->m_voice_family;
    voiceAutoPlayWorld = r->m_voice_world;
    voiceAutoPlayTeam = r->m_voice_team;
    option14 = r->m_option14;
    cameraShake = r->m_camera_shake;
    option16 = r->m_option16;
    rated = r->m_rated;
    option18 = r->m_option18;
    option19 = r->m_option19;
    option21 = r->m_option21;
    autoUseHp = r->m_auto_use_hp;
    autoUseMp = r->m_auto_use_mp;
    option25 = r->m_option25;
    option26 = r->m_option26;
    option27 = r->m_option27;
    autoPickEquip = r->m_pick_equip;
    option29 = r->m_option29;
    option30 = r->m_option30;
    autoPickGeneral = r->m_pick_general;
    autoPickEquipQuality = static_cast<int>(r->m_pick_equip_quality.size());
    autoPickGeneralQuality = static_cast<int>(r->m_pick_general_quality.size());
    autoSkill = r->m_auto_skill;
    hookSkills = r->m_hook_skills.empty() ? std::vector<int>(6, 0) : r->m_hook_skills;
    option36 = r->m_option36;
    option37 = r->m_option37;
    option38 = r->m_option38;
    option39 = r->m_option39;
    option40 = r->m_option40;
    option41 = r->m_option41;
    option42 = r->m_option42;
    autoUseHpTypeId = r->m_hp_item_id;
    option44 = r->m_option44 == kOldOption44 ? kOption44 : r->m_option44;
    option45 = r->m_option45;
    option46 = r->m_option46;
    option47 = r->m_option47;
    option50 = r->m_option50;
    if (changed) changed(*this);
}

void SystemConfig::fill(proto::p_sys_config& r) const {
    r.m_music_on = musicOn;
    r.m_effect_on = effectOn;
    r.m_hide_roles = hideOthers;
    r.m_option4 = option4;
    r.m_auto_hp_percent = autoUseHpPercent;
    r.m_music_volume = musicVolume;
    r.m_effect_volume = effectVolume;
    r.m_scene_scale = sceneScalePct;
    r.m_option9 = option9;
    r.m_option10 = option10;
    r.m_voice_family = voiceAutoPlayFamily;
    r.m_voice_world = voiceAutoPlayWorld;
    r.m_voice_team = voiceAutoPlayTeam;
    r.m_option14 = option14;
    r.m_camera_shake = cameraShake;
    r.m_option16 = option16;
    r.m_rated = rated;
    r.m_option18 = option18;
    r.m_option19 = option19;
    r.m_option21 = option21;
    r.m_auto_use_hp = autoUseHp;
    r.m_auto_use_mp = autoUseMp;
    r.m_option25 = option25;
    r.m_option26 = option26;
    r.m_option27 = option27;
    r.m_pick_equip = autoPickEquip;
    r.m_option29 = option29;
    r.m_option30 = option30;
    r.m_pick_general = autoPickGeneral;
    r.m_pick_equip_quality.assign(static_cast<std::size_t>(std::max(0, autoPickEquipQuality)), true);
    r.m_pick_general_quality.assign(static_cast<std::size_t>(std::max(0, autoPickGeneralQuality)), true);
    r.m_auto_skill = autoSkill;
    r.m_hook_skills = hookSkills;
    r.m_option36 = option36;
    r.m_option37 = option37;
    r.m_option38 = option38;
    r.m_option39 = static_cast<int>(option39);
    r.m_option40 = static_cast<int>(option40);
    r.m_option41 = option41;
    r.m_option42 = option42;
    r.m_hp_item_id = autoUseHpTypeId;
    r.m_option44 = option44;
    r.m_option45 = option45;
    r.m_option46 = option46;
    r.m_option47 = option47;
    r.m_option50 = option50;
    // The record's own defaults are not those the server expects in the fields that carry nothing of the client's.
    r.m_unused20 = false;
    r.m_unused22 = false;
    r.m_unused48 = 0;
    r.m_unused49 = 0;
    r.m_unused51 = 0;
    r.m_unused52 = 0;
    r.m_unused53 = 0;
}

void SystemConfig::save() const {
    proto::m_system_config_change_tos message;
    fill(message.m_config);
    proto::send(&message);
    if (changed) changed(*this);
}
