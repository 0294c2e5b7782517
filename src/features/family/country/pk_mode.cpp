/*
 * Shows the role's PK point and its penalty as they stand when the dialog is built, and asks the
 * server for another mode on a click. Each mode handler checks its own conditions first, then goes
 * through send_role2_pkmodemodify, which holds the check they share, and closes the dialog. The
 * role's mode is only read here, never written.
 */
#include "features/family/country/pk_mode.h"

#include "data/game_config.h"
#include "data/pk_family_tables.h"
#include "features/character/role_cache.h"
#include "features/family/country/country_host.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "platform/engine/label.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_pkmodemodify_tos.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_role.h"
#include "ui/button.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace country {

namespace {

constexpr int kTextEscorting = 11000029;
constexpr int kTextPenalty = 11000612;
constexpr int kTextNoFamily = 11000613;
constexpr int kTextFamilyGate = 11000614;
constexpr int kTextPeaceAlready = 11000642;
constexpr int kTextFamilyAlready = 11000643;
constexpr int kTextWarAlready = 11000644;
constexpr int kHelpId = 26;
constexpr float kValueScale = 1.6f;

// A reference into the role cache, so each click tests the role as it is at that moment.
proto::p_role& role() {
    return XRoleCache::Instance()->_role;
}

}  // namespace

XPkMode* XPkMode::create() {
    return createScreen<XPkMode>();
}

XPkMode::XPkMode() {
    setTag(kTag);
}

bool XPkMode::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/pkmode/pkmode.png", {620, 390});
    addPicture("data/pkmode/title.png", {280, 370});
    const int value = role().m_base.m_pk_point;
    // If the font label cannot be made, the dialog opens without the figure and _point stays null.
    if (auto* number = engine::Label::createWithBMFont("font/num1.fnt", formatText("%d", value))) {
        // Its middle level with the middle of the title (370 to 414): standing on the title's line, the figure ran
        // into the panel's upper border; lower, into the penalty line below.
        number->setAnchorPoint({0, 0.5f});
        number->setPosition({380, 390});
        number->setScale(kValueScale);
        addChild(number, 2);
        _point = number;
    }
    // A value without a row in the PK table leaves the penalty line empty.
    const auto* grade = data::XPkXml::Instance()->getData(value);
    _penalty = addLabel(grade ? features::formatTextId(kTextPenalty, grade->subattr) : std::string(), {280, 330},
                        {.size = 24});
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {520, 390}, &XPkMode::onButtonHelp);
    addButton({"data/pkmode/bangpai1.png", "data/pkmode/bangpai2.png", "data/pkmode/bangpai2.png"}, {25, 32},
              &XPkMode::OnButtonClickBangpai);
    addButton({"data/pkmode/heping1.png", "data/pkmode/heping2.png", "data/pkmode/heping2.png"}, {240, 32},
              &XPkMode::OnButtonClickHeping);
    addButton({"data/pkmode/zhanzheng1.png", "data/pkmode/zhanzheng2.png", "data/pkmode/zhanzheng2.png"}, {460, 32},
              &XPkMode::OnButtonClickZhandou);
    return true;
}

void XPkMode::send_role2_pkmodemodify(int mode) {
    // An escorting role gets the notice and nothing is sent; the handlers are not told, so they
    // close the dialog in this case too.
    if (role().m_base.m_is_yabiao) return features::toastText(kTextEscorting);
    proto::m_role2_pkmodemodify_tos message;
    message.m_pk_mode = mode;
    features::sendMessage(message);
}

void XPkMode::OnButtonClickHeping() {
    // The early return leaves the dialog open, so another mode can be picked at once.
    if (role().m_base.m_pk_mode == kPkPeace) return features::toastText(kTextPeaceAlready);
    send_role2_pkmodemodify(kPkPeace);
    close();
}

void XPkMode::OnButtonClickBangpai() {
    const auto& gate = data::XGameConfigXml::Instance()->openUI.Group;
    // Both conditions must be met: with a gate of level 30, a role of level 30 passes only if its
    // main mission id has also reached taskid. The gate comes before the family test, so a role
    // below it hears about the level and not about a missing family.
    if (role().m_attr.m_level < gate.level || XMissionCache::Instance()->mainMissionID() < gate.taskid) {
        return features::toastText(kTextFamilyGate, gate.level);
    }
    if (role().m_base.m_family_id == 0) return features::toastText(kTextNoFamily);
    if (role().m_base.m_pk_mode == kPkFamily) return features::toastText(kTextFamilyAlready);
    send_role2_pkmodemodify(kPkFamily);
    close();
}

void XPkMode::OnButtonClickZhandou() {
    if (role().m_base.m_pk_mode == kPkWar) return features::toastText(kTextWarAlready);
    send_role2_pkmodemodify(kPkWar);
    close();
}

void XPkMode::onButtonHelp() {
    countryHost().openHelp(kHelpId);
}

}  // namespace country

namespace nav {

void openPkMode() {
    if (auto* mode = country::XPkMode::create()) mode->show();
}

}  // namespace nav
