/*
 * Builds the main menu from one button helper, places its grid by index and opens the chosen
 * screens. init reads the main mission id first, because each gate test depends on it, then makes
 * the buttons and binds their red dots. updateTips afterwards copies the role's and the skill
 * cache's flags onto those dots and can be repeated at any time after init. Most presses go
 * straight to navigation; the stall, fight and family buttons first look at the state of the role
 * or the world.
 */
#include "hud/panels/main_menu.h"

#include <string>

#include "data/country_tables.h"
#include "data/game_config.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "features/missions/mission_cache.h"
#include "game/navigation.h"
#include "hud/panels/hooking_panel.h"
#include "hud/panels/hud_sheets.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/main_menu_rules.h"
#include "hud/panels/settings_panel.h"
#include "platform/engine/caches.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "ui/toast.h"

namespace {
constexpr TextId kStallNotOnField{11002077};
constexpr TextId kStallEscorting{11002074};
constexpr TextId kStallNoCountry{11002076};
constexpr TextId kStallNotCapital{11002075};
constexpr TextId kFightInDungeon{11000175};
constexpr TextId kFightStalling{11000229};
constexpr TextId kArenaRefusal{11000650};
constexpr int kArenaMapKind = 9;
// Values of the role's status that onButtonFight treats as stalling; either one bars the dungeon
// hub.
constexpr int kStallingStates[] = {5, 9};
constexpr engine::Vec2 kDotOffset{64, 50};
constexpr const char* kDot = "data/commonui/info.png";

// The three names are matched by position to normal, pressed and locked, so their order matters in
// each of these tables.
constexpr XMenuFaces kFaceRole{"data_uiframe_mainui_uirole1.png", "data_uiframe_mainui_uirole2.png",
                               "data_uiframe_mainui_uirole3.png"};
constexpr XMenuFaces kFaceBag{"data_uiframe_mainui_uibag1.png", "data_uiframe_mainui_uibag2.png",
                              "data_uiframe_mainui_uibag3.png"};
constexpr XMenuFaces kFaceShopsm{"data_uiframe_mainui_uishopsm1.png", "data_uiframe_mainui_uishopsm2.png",
                                 "data_uiframe_mainui_uishopsm3.png"};
constexpr XMenuFaces kFaceShop{"data_uiframe_mainui_uishop1.png", "data_uiframe_mainui_uishop2.png",
                               "data_uiframe_mainui_uishop3.png"};
constexpr XMenuFaces kFaceFamily{"data_uiframe_mainui_uifamily1.png", "data_uiframe_mainui_uifamily2.png",
                                 "data_uiframe_mainui_uifamily3.png"};
constexpr XMenuFaces kFaceStall{"data_uiframe_mainui_uistall1.png", "data_uiframe_mainui_uistall2.png",
                                "data_uiframe_mainui_uistall3.png"};
constexpr XMenuFaces kFaceTask{"data_uiframe_mainui_uitask1.png", "data_uiframe_mainui_uitask2.png",
                               "data_uiframe_mainui_uitask3.png"};
constexpr XMenuFaces kFaceSkill{"data_uiframe_mainui_uiskill1.png", "data_uiframe_mainui_uiskill2.png",
                                "data_uiframe_mainui_uiskill3.png"};
constexpr XMenuFaces kFaceMaid{"data_uiframe_mainui_uimaid1.png", "data_uiframe_mainui_uimaid2.png",
                               "data_uiframe_mainui_uimaid3.png"};
constexpr XMenuFaces kFaceFight{"data_uiframe_mainui_uifight1.png", "data_uiframe_mainui_uifight2.png",
                                "data_uiframe_mainui_uifight3.png"};
constexpr XMenuFaces kFaceNeigong{"data_uiframe_mainui_uineigong1.png", "data_uiframe_mainui_uineigong2.png",
                                  "data_uiframe_mainui_uineigong3.png"};
constexpr XMenuFaces kFacePiece{"data_uiframe_mainui_uipiece1.png", "data_uiframe_mainui_uipiece2.png",
                                "data_uiframe_mainui_uipiece3.png"};
constexpr XMenuFaces kFaceRank{"data_uiframe_mainui_uirank1.png", "data_uiframe_mainui_uirank2.png",
                               "data_uiframe_mainui_uirank3.png"};
constexpr XMenuFaces kFaceTitle{"data_uiframe_mainui_uititle1.png", "data_uiframe_mainui_uititle2.png",
                                "data_uiframe_mainui_uititle3.png"};
constexpr XMenuFaces kFaceYabiao{"data_uiframe_mainui_uiyabiao1.png", "data_uiframe_mainui_uiyabiao2.png",
                                 "data_uiframe_mainui_uiyabiao3.png"};
constexpr XMenuFaces kFaceHooking{"data_uiframe_mainui_uihooking1.png", "data_uiframe_mainui_uihooking2.png",
                                  "data_uiframe_mainui_uihooking3.png"};
constexpr XMenuFaces kFaceSetting{"data_uiframe_mainui_uisetting1.png", "data_uiframe_mainui_uisetting2.png",
                                  "data_uiframe_mainui_uisetting3.png"};
}  // namespace

XMainMenu::XMainMenu() {
    setTag(kTag);
    _showPos = PANEL_POS_CENTER;
}

XMainMenu::~XMainMenu() {
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

bool XMainMenu::gateOpen(const data::FeatureGate& gate, bool tips) const {
    // With tips false this is a silent question, asked while the buttons are built; with tips
    // true, as on a press, a closed gate also tells its reason.
    return XMissionCache::Instance()->getFunIsOpenByMission(_mainMission, gate, tips);
}

XButton* XMainMenu::addMenuButton(const XMenuFaces& faces, engine::Vec2 at, const data::FeatureGate* gate,
                                  std::function<void()> action) {
    auto* button = XButton::create();
    // A locked button stays enabled: pressing it tells why it is locked.
    const bool locked = gate && !gateOpen(*gate, false);
    // A locked button gets the locked face for its normal and pressed states alike, so pressing it
    // doesn't make it look open. The faces are chosen once, here: updateTips changes dots and
    // leaves the faces alone.
    button->setup(at, locked ? faces.locked : faces.normal, locked ? faces.locked : faces.pressed, faces.locked,
                  XTextureResType::Frame);
    // The callback outlives this call, so it takes over the action and keeps the gate as a
    // pointer; the gate must therefore live as long as the button. A null gate means a function
    // without a lock. Both paths return true, so a refused press is reported to the button in the
    // same way as one that ran the action.
    button->_callback = [this, gate, action = std::move(action)](engine::Node*) {
        if (gate && !gateOpen(*gate, true)) return true;
        action();
        return true;
    };
    addChild(button, 1);
    return button;
}

bool XMainMenu::init() {
    XPanel::init();
    // The close button and the menu faces are given as frame names, not as picture files, so the
    // sheets are loaded before the first of them is made.
    loadHudSheets();
    addBackground("data/mainui/mainmenu.png");
    addMaskLayer(kMaskColor);
    addCloseButton({830, 480}, "data_uiframe_mainui_back1.png", "data_uiframe_mainui_back2.png", "",
                   XTextureResType::Frame);
    // Must be set before the first gated button: addMenuButton calls gateOpen at once, which would
    // otherwise test the gates against mission 0. The id is kept for the life of the menu, so
    // presses are tested against the same mission.
    _mainMission = XMissionCache::Instance()->mainMissionID();
    // Has to stay a reference into the configuration. The buttons keep pointers to its members,
    // and a local copy would leave those pointers dangling as soon as init returns.
    const auto& gates = data::XGameConfigXml::Instance()->openUI;

    // The fixed buttons down the two sides.
    addMenuButton(kFaceRole, {50, 480}, nullptr, [] { nav::openRoleScreen(); });
    addMenuButton(kFaceBag, {50, 360}, nullptr, [] { nav::openBag(); });
    addMenuButton(kFaceShopsm, {50, 240}, &gates.shenmiShop, [] { nav::openMysteryShop(); });
    _shop = addMenuButton(kFaceShop, {805, 360}, &gates.Shop, [] { nav::openShop(1); });
    _family = addMenuButton(kFaceFamily, {805, 240}, &gates.Group, [this] { onButtonFamily(); });
    addMenuButton(kFaceStall, {805, 120}, &gates.Stall, [this] { onButtonStall(); });

    // The grid, in its order.
    _task = addMenuButton(kFaceTask, {}, nullptr, [this] { onButtonTask(); });
    _skill = addMenuButton(kFaceSkill, {}, &gates.Skill, [] { nav::openSkills(); });
    _maid = addMenuButton(kFaceMaid, {}, &gates.Maid, [] { nav::openMaids(); });
    _fight = addMenuButton(kFaceFight, {}, &gates.dungeon, [this] { onButtonFight(); });
    _roleBoost = addMenuButton(kFaceNeigong, {}, &gates.roleboost, [] { nav::openRoleBoost(3); });
    auto* piece = addMenuButton(kFacePiece, {}, &gates.Piece, [] { nav::openPiece(1); });
    auto* rank = addMenuButton(kFaceRank, {}, &gates.Rank, [] { nav::openRank(); });
    auto* title = addMenuButton(kFaceTitle, {}, &gates.Title, [] { nav::openTitles(); });
    _yabiao = addMenuButton(kFaceYabiao, {}, &gates.yabiao, [] { nav::openEscort(); });
    _hooking = addMenuButton(kFaceHooking, {}, nullptr, [] {
        if (auto* panel = XHooking::create()) panel->push();
    });
    // The position in this vector decides the place on the screen; the grid buttons are made
    // without a position and get one in the loop below. For example _roleBoost, at index 4, starts
    // the second row at (230, 270), and the settings button, when offered, takes index 10 and
    // stands at (490, 120). Inserting a button moves all that follow it.
    _grid = {_task, _skill, _maid, _fight, _roleBoost, piece, rank, title, _yabiao, _hooking};
    if (guideBook) {
        _grid.push_back(addMenuButton(kFaceSetting, {}, nullptr, [] {
            if (auto* panel = XSetting::create()) panel->push();
        }));
    }

    // Each button whose dot updateTips or onButtonTask switches must be in this list, and the
    // binding comes before the first showTips.
    for (auto* button : {_shop, _family, _task, _skill, _maid, _fight, _roleBoost, _yabiao, _hooking}) {
        button->bindTips(kDot, kDotOffset);
    }
    // The task dot is lit once for each new menu and is left out of updateTips on purpose of the
    // press: onButtonTask puts it out, and a later refresh doesn't light it again.
    _task->showTips(true);
    for (std::size_t i = 0; i < _grid.size(); ++i) {
        const auto point = mainMenuGridPoint(static_cast<int>(i));
        _grid[i]->setPosition({point.x, point.y});
    }
    updateTips();
    return true;
}

// Uses the button members without a null test, so it may run only after init has made them. One
// button can stand for several flags: the shop dot is lit by any one of recharge reward, VIP
// reward or draw.
void XMainMenu::updateTips() {
    const auto* role = XRoleCache::Instance();
    _shop->showTips(role->_tipRechargeReward || role->_tipVipReward || role->_tipDraw);
    _family->showTips(role->_tipFamilyApply);
    _skill->showTips(XSkillCache::Instance()->hasNewSkill());
    _maid->showTips(role->_tipMaid);
    _fight->showTips(role->_tipWorldBoss || role->_tipArena);
    _roleBoost->showTips(role->_tipMeditation);
    _yabiao->showTips(role->_tipEscortBlink);
}

void XMainMenu::onButtonTask() {
    _task->showTips(false);
    nav::openTasks();
}

void XMainMenu::onButtonFamily() {
    // Family id 0 means the role belongs to no family, so the list of families opens instead of
    // the role's own.
    if (XRoleCache::Instance()->_role.m_base.m_family_id != 0) return nav::openFamily(0, 0);
    nav::openFamilyList();
}

void XMainMenu::onButtonStall() {
    auto& world = XHudWorld::current();
    const auto& base = XRoleCache::Instance()->_role.m_base;
    // The tests run from the general to the particular and the first that fails gives the one
    // message shown: map kind, escort, country, then capital. The country is tested before its id
    // is used to look up the capital.
    if (world.mapKind() != 0) return toast(kStallNotOnField);
    if (base.m_is_yabiao) return toast(kStallEscorting);
    if (base.m_faction_id == 0) return toast(kStallNoCountry);
    // A country without a capital in the table has no stall map: the role is never on it.
    const int stallMap = data::XCountryXml::Instance()->mainCityOf(base.m_faction_id);
    if (stallMap == 0 || stallMap != world.mapId()) return toast(kStallNotCapital);
    world.goToStall(stallMap);
}

void XMainMenu::onButtonFight() {
    auto& world = XHudWorld::current();
    // Being in a dungeon is tested before the role's status, so its message wins when both would
    // refuse.
    if (world.inDungeon()) return toast(kFightInDungeon);
    const int state = XRoleCache::Instance()->_role.m_base.m_status;
    for (int stalling : kStallingStates) {
        if (state == stalling) return toast(kFightStalling);
    }
    nav::openDungeonHub(2);
}

void openMainMenu() {
    // The refusal comes before the menu is made, so nothing has to be undone. Past it, a menu is
    // pushed only when its init succeeds.
    if (XHudWorld::current().mapKind() == kArenaMapKind) return toast(kArenaRefusal);
    auto* menu = engine::make<XMainMenu>();
    if (menu->init()) menu->push();
}
