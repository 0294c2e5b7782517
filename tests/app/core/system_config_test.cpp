#include "app/core/system_config.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/game_config.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/p_sys_config.h"

namespace {

TEST(SystemConfig, TakesTheServersRecordWithItsSubstitutions) {
    auto* game = data::XGameConfigXml::Instance();
    game->sound.music = 55;
    game->sound.effect = 66;
    game->device.scale_pct = 90;

    proto::p_sys_config record;  // volumes and zoom -1, field 44 the old value, no skills
    record.m_pick_equip_quality = {true, true, true};
    record.m_option39 = 75;
    SystemConfig config;
    config.reset(&record);
    EXPECT_EQ(config.musicVolume, 55);
    EXPECT_EQ(config.effectVolume, 66);
    EXPECT_EQ(config.sceneScalePct, 90);
    EXPECT_EQ(config.option44, SystemConfig::kOption44);
    EXPECT_EQ(config.hookSkills, std::vector<int>(6, 0));
    EXPECT_EQ(config.autoPickEquipQuality, 3);
    EXPECT_DOUBLE_EQ(config.option39, 75);
    // The device's own choices are not the server's.
    config.voiceAutoPlayMap = false;
    config.reset(&record);
    EXPECT_FALSE(config.voiceAutoPlayMap);
}

TEST(SystemConfig, TakesOnlyValuesItCanSetAndSendsThoseBack) {
    auto* game = data::XGameConfigXml::Instance();
    game->device.scale_pct = 90;
    struct Case {
        int min, max, sent, taken;
    };
    constexpr int kHuge = std::numeric_limits<int>::max();
    constexpr int kLow = std::numeric_limits<int>::min();
    const Case cases[] = {{50, 150, kHuge, 150}, {50, 150, kLow, 50}, {50, 150, 120, 120},
                          {0, 0, kHuge, 90},     {0, 0, 0, 90},       {0, 0, 120, 120}};
    for (const Case& c : cases) {
        game->device.scale_min = c.min;
        game->device.scale_max = c.max;
        proto::p_sys_config record;
        record.m_scene_scale = c.sent;
        record.m_music_volume = kHuge;
        record.m_effect_volume = -7;
        record.m_auto_hp_percent = kLow;
        SystemConfig config;
        config.reset(&record);
        proto::p_sys_config back;
        config.fill(back);
        EXPECT_EQ(back.m_scene_scale, c.taken) << c.sent;
        EXPECT_EQ(back.m_music_volume, 100);
        EXPECT_EQ(back.m_effect_volume, 0);
        EXPECT_EQ(back.m_auto_hp_percent, 0);
    }
    game->device.scale_min = game->device.scale_max = 0;
}

TEST(SystemConfig, SendsItsOwnValuesAndNothingInTheFieldsItDoesNotUse) {
    SystemConfig config;
    config.autoPickGeneralQuality = 2;
    config.option40 = 61.9;
    config.hookSkills = {7, 8};
    proto::p_sys_config record;
    record.m_unused48 = 5;
    config.fill(record);
    EXPECT_EQ(record.m_pick_general_quality, (std::vector<bool>{true, true}));
    EXPECT_EQ(record.m_option40, 61);
    EXPECT_EQ(record.m_hook_skills, (std::vector<int>{7, 8}));
    EXPECT_EQ(record.m_music_volume, 30);
    EXPECT_EQ(record.m_option44, SystemConfig::kOption44);
    EXPECT_FALSE(record.m_unused20);
    EXPECT_FALSE(record.m_unused22);
    for (int v : {record.m_unused48, record.m_unused49, record.m_unused51, record.m_unused52, record.m_unused53}) {
        EXPECT_EQ(v, 0);
    }
}

}  // namespace
