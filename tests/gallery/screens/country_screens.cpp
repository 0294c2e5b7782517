// The country screens with a sample role of country 2 who is its king, and a cabinet of six officers: the info page
// (also as an officer who is not king, and before any country record came), each kind of activity page, the
// appointment dialog, the country choice in its three modes and the PK mode.

#include "data/country_tables.h"
#include "data/pk_family_tables.h"
#include "features/character/role_cache.h"
#include "features/family/country/country_appoint.h"
#include "features/family/country/country_cache.h"
#include "features/family/country/country_panel.h"
#include "features/services/game_services.h"
#include "gallery/gallery.h"
#include "game/navigation.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/family_country/p_cabinet_info.h"
#include "protocol/messages/family_country/p_faction_info.h"
#include "protocol/messages/shared_records/p_role.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"

namespace {

// Registers the country screens and builds the shared state they read: the role, the country
// tables, the text services and one faction message. Each screen runs fillCountry, then its own
// builder, which opens panels through nav and may first overwrite part of that state. The two
// flags of screen choose whether country records exist and whether the role is the king. Closing
// takes down the panels before the text services they use. This id stands both in the role and in
// the cabinet, which is how the role is found among the officers.
constexpr int kOwnId = 3001;

/// The game's texts and formatter, as the running game installs them.
class SampleServices : public features::GameServices {
public:
    // Looks the id up through textOf, so that labels on these screens carry the game's own
    // wording.
    std::string text(int id) const override { return textOf(TextId{id}); }
    std::string format(std::string_view format, const std::vector<features::TextArg>& args) const override {
        return formatTextArgs(format, args);
    }
};

// Makes one cabinet entry. The arguments follow the order id, job, name, level, career, so the
// three kinds of plain number are easy to swap by mistake.
proto::p_cabinet_info officer(int id, int job, const char* name, int level, int career) {
    proto::p_cabinet_info entry;
    entry.m_role_id = id;
    entry.m_job = job;
    entry.m_role_name = name;
    entry.m_level = level;
    entry.m_category = career;
    return entry;
}

// Resets everything a country screen reads, so that no screen depends on which one was built
// before it. withRecord false leaves the faction list empty; king decides who holds job 1.
void fillCountry(bool withRecord, bool king) {
    // Static because setGameServices is given its address, which has to stay good after this
    // function returns.
    static SampleServices services;
    features::setGameServices(&services);
    XRenderer::init();  // the grey of shut countries
    data::XCountryXml::Instance()->loadXml();
    data::XPkXml::Instance()->loadXml();
    auto& role = XRoleCache::Instance()->_role;
    // Replaced by a default role first, so that fields not set below carry nothing over from
    // another screen.
    role = proto::p_role{};
    role.m_base.m_role_id = kOwnId;
    role.m_base.m_role_name = "Lin Qingfeng";
    role.m_base.m_faction_id = 2;
    role.m_base.m_family_id = 12;
    role.m_base.m_pk_point = 150;
    role.m_base.m_country_change_count = 2;
    role.m_attr.m_level = 42;
    role.m_attr.m_country_value = 320;

    auto* info = new proto::m_faction_info_toc;
    if (withRecord) {
        // The values grow with the id so that the countries can be told apart: country 2 gets 120
        // * 2 + 35 = 275 bricks and 180 * 2 = 360 for m_baozang_level.
        for (int id = 1; id <= 3; ++id) {
            proto::p_faction_info country;
            country.m_faction_id = id;
            country.m_brick = 120 * id + 35;
            country.m_baozang_level = 180 * id;
            info->m_factions.push_back(country);
        }
        // Index 1 is country 2, since ids 1 to 3 were pushed in order; it has to match the role's
        // m_faction_id of 2.
        auto& own = info->m_factions[1];
        // Job 1 goes to the role itself when it is king and to officer 3100 otherwise. Jobs 4, 6
        // and 8 are left out, so the cabinet has vacant posts to show.
        own.m_cabinet = {officer(king ? kOwnId : 3100, 1, king ? "Lin Qingfeng" : "Xiao Zhan", 55, 1),
                         officer(3002, 2, "Su Xiaoyue", 48, 2),
                         officer(3003, 3, "Shen Qianshan", 47, 3),
                         officer(3004, 5, "Liu Ruyan", 41, 2),
                         officer(3005, 7, "Gu Changfeng", 39, 1),
                         officer(3006, 9, "Bai Xue", 36, 3)};
        // A role who is not king joins as a seventh officer with job 4, at the same level 42 as
        // the role record.
        if (!king) own.m_cabinet.push_back(officer(kOwnId, 4, "Lin Qingfeng", 42, 1));
    }
    // Sent even without records; the cache then receives a message whose faction list is empty.
    XCountryCache::Instance()->recv_faction_info(info);
}

void closeDialogs(mirewood_test::Driver&) {
    LayerManager::Instance()->closeAllPanel();
    features::setGameServices(nullptr);
    // Loaded again because the new-player screen writes open_count into this shared table.
    data::XCountryXml::Instance()->loadXml();
}

// Registers a screen with both flags captured by value, as the build runs after this call has
// ended. The defaults give the usual case, a king with records.
void screen(const std::string& name, std::function<void()> build, bool withRecord = true, bool king = true) {
    mirewood_test::registerScreen({.name = name,
                                   .build =
                                       [build, withRecord, king](mirewood_test::Driver&, engine::Scene&) {
                                           // Runs before the builder, so that the builder's own
                                           // changes to the role or the tables last.
                                           fillCountry(withRecord, king);
                                           build();
                                       },
                                   .close = closeDialogs,
                                   .settleFrames = 4});
}

[[maybe_unused]] const bool registered = [] {
    screen("country_info_king", [] { nav::openCountry(1, 0); });
    screen(
        "country_info_officer", [] { nav::openCountry(1, 0); }, true, false);
    screen(
        "country_info_no_record", [] { nav::openCountry(1, 0); }, false);
    screen("country_activity_treasure", [] { nav::openCountry(2, 0); });
    screen("country_activity_raid", [] { nav::openCountry(2, 4); });
    screen("country_appoint", [] {
        nav::openCountry(1, 0);
        // The navigation call returns no panel to this code, so the panel is fetched from the
        // layer manager by its tag.
        auto* panel =
            dynamic_cast<country::XCountry*>(LayerManager::Instance()->getDialogByTag(country::XCountry::kTag));
        auto* info = dynamic_cast<country::XCountryInfo*>(panel->page());
        // A row has to be selected before the set button is pressed, since the appointment is for
        // the selected post. The row and the index passed with it must agree, here both 3.
        info->onListItemSelected(info->row(3), 3);
        info->onButtonClickSet();
    });
    // The mode is captured by value, so each of the three builders keeps its own number after the
    // loop has ended.
    for (int mode = 1; mode <= 3; ++mode) {
        screen("country_select_mode" + std::to_string(mode), [mode] { nav::openCountrySelect(mode); });
    }
    screen("country_select_new_player", [] {
        // A role with faction 0 belongs to no country. This overwrites the 2 that fillCountry has
        // just set, and has to be done before the choice opens.
        XRoleCache::Instance()->_role.m_base.m_faction_id = 0;
        data::XCountryXml::Instance()->open_count = 1;
        nav::openCountrySelect(1);
    });
    screen("country_pk_mode", [] { nav::openPkMode(); });
    return true;
}();

}  // namespace
