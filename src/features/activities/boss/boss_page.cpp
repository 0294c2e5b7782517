/*
 * Shows the world boss by phase and sends the player into the fight, to the ranking or to the
 * shop. Each panel reply refills the whole page: pictures, texts, the buttons of the phase and the
 * countdown. The countdown ticks once a second and, when it runs out, hides the buttons and asks
 * for the panel again, so the next reply brings in the next phase. The last reply is kept in
 * _held, because ticks and the ranking button need its state and boss id later. The shop panel is
 * a frame around a page built elsewhere.
 */
#include "features/activities/boss/boss_page.h"

#include "data/adventure_tables.h"
#include "data/game_config.h"
#include "data/table_context.h"
#include "features/activities/boss/boss_rank.h"
#include "features/activities/boss/boss_rules.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/character/role_cache.h"
#include "features/commerce/shop/currency_shop.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_tos.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"

namespace activities {

namespace {
constexpr const char* kTickKey = "boss_countdown";
constexpr int kHelpId = 6;
constexpr int kPanelMainMenu = 10001;
constexpr int kPanelDungeonHub = 13001;
const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kRed{255, 0, 0};

void closeDialog(int tag) {
    // Does nothing when no dialog with this tag is open.
    if (auto* panel = LayerManager::Instance()->getDialogByTag(tag)) panel->close();
}
}  // namespace

XFYZQPage* XFYZQPage::create() {
    return createScreen<XFYZQPage>();
}

XFYZQPage::~XFYZQPage() {
    // The scheduled callback captures this, so it must not outlive the page.
    unschedule(kTickKey);
}

bool XFYZQPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame1.png");
    _boss = addPicture("data/dungeon/fyzq/fyzq_bg1.png", {25, 95});
    _title = addPicture("data/dungeon/fyzq/fyzq_title1.png", centre(204, 500));
    _phase = addPicture("data/dungeon/fyzq/time1.png", {53, 30});
    _countdown = addLabel(std::string{}, {260, 33}, {.size = 24, .color = kGreen});
    addPicture("data/dungeon/fyzq/di.png", {418, 114});
    _text1 = addRichEdit({450, 377, 440, 100}, 24, 0xFFFFFF);
    _text2 = addRichEdit({450, 145, 440, 100}, 24, 0xFFFFFF);
    _shop = addButton({"data/dungeon/fyzq/douqi1.png", "data/dungeon/fyzq/douqi2.png"}, {480, 34},
                      &XFYZQPage::OnButtonClickDouqi);
    _rank = addButton({"data/dungeon/fyzq/check1.png", "data/dungeon/fyzq/check2.png"}, {680, 34},
                      &XFYZQPage::OnButtonClickResult);
    _enter = addButton({"data/dungeon/fyzq/enter1.png", "data/dungeon/fyzq/enter2.png"}, {600, 34},
                       &XFYZQPage::onButtonEnter);
    // Above the description's top right corner: the hub's tabs run along the top up to x 632 and its close button
    // stands in the corner.
    _help = addButton({"data/commonui/help1.png", "data/commonui/help2.png"}, {780, 500}, &XFYZQPage::onButtonHelp);
    // All three stay hidden until a reply tells the phase, so no button can be pressed before it
    // is known.
    _shop->setVisible(false);
    _rank->setVisible(false);
    _enter->setVisible(false);
    send_world_boss_fb_panel();
    return true;
}

void XFYZQPage::onEnter() {
    XLayer::onEnter();
    // Paired with onExit, which takes both handlers off by message name; a handler added here
    // needs its counterpart there.
    listen(&XFYZQPage::recv_world_boss_fb_panel);
    listen(&XFYZQPage::recv_world_boss_fb_enter);
}

void XFYZQPage::onExit() {
    subscriptions().off(proto::m_world_boss_fb_panel_toc::kName);
    subscriptions().off(proto::m_world_boss_fb_enter_toc::kName);
    XLayer::onExit();
}

void XFYZQPage::send_world_boss_fb_panel() {
    features::sendMessage(proto::m_world_boss_fb_panel_tos{});
}

void XFYZQPage::send_world_boss_fb_enter() {
    features::sendMessage(proto::m_world_boss_fb_enter_tos{});
}

void XFYZQPage::recv_world_boss_fb_panel(const proto::m_world_boss_fb_panel_toc& reply) {
    // A copy, since the reply is only lent for the call; assigning it releases the one held
    // before.
    _held = new proto::m_world_boss_fb_panel_toc(reply);
    // Cleared first so that nothing of the former phase stays; the branches below show only what
    // fits the new state.
    _shop->setVisible(false);
    _rank->setVisible(false);
    _enter->setVisible(false);
    // A boss id without a row keeps the pictures that are already up.
    if (const auto* boss = data::XFYZQXml::Instance()->getData(reply.m_boss_id)) {
        _boss->setTexture("data/dungeon/fyzq/" + boss->bg + ".png");
        _title->setTexture("data/dungeon/fyzq/" + boss->title + ".png");
    }
    const auto& texts = data::XGameConfigXml::Instance()->editDescrip;
    if (const auto it = texts.find(reply.m_boss_id); it != texts.end()) {
        // The entry may hold fewer than two texts: with one, the second field is emptied; with
        // none, both are.
        _text1->setString(it->second.empty() ? std::string{} : it->second[0]);
        _text2->setString(it->second.size() < 2 ? std::string{} : it->second[1]);
    }
    // m_time is the moment the phase ends, on the server's clock: 5000 at server time 4400 leaves
    // 600 seconds.
    _remaining = static_cast<int>(reply.m_time - data::tableContext().serverTime());
    if (reply.m_state == kBossWaiting) {
        _phase->setTexture("data/dungeon/fyzq/time1.png");
        _countdown->setTextColor(engine::Color4B(kRed));
        _shop->setVisible(true);
        _rank->setVisible(true);
    } else if (reply.m_state == kBossOpen) {
        _phase->setTexture("data/dungeon/fyzq/time2.png");
        _countdown->setTextColor(engine::Color4B(kGreen));
        _enter->setVisible(true);
    } else {
        // Any other state shows no button and leaves before the countdown is written or scheduled.
        return;
    }
    _countdown->setString(bossCountdown(reply.m_state, _remaining));
    schedule([this](float dt) { UpdateTime(dt); }, kTickKey, 1.0f);
}

void XFYZQPage::UpdateTime(float) {
    // From 2, the first tick shows 1 and returns; the second shows 0 and goes on to the request
    // below in the same tick. A time of 0 or less goes there at once.
    if (_remaining > 0) {
        --_remaining;
        _countdown->setString(bossCountdown(_held ? _held->m_state : kBossWaiting, _remaining));
        if (_remaining > 0) return;
    }
    send_world_boss_fb_panel();
    _shop->setVisible(false);
    _rank->setVisible(false);
    _enter->setVisible(false);
    // The tick stops here, and the handler of the requested reply schedules it anew; without this
    // the request would be repeated every second.
    unschedule(kTickKey);
}

void XFYZQPage::onButtonEnter() {
    const auto& role = XRoleCache::Instance()->_role;
    // entryRefusal gives 0 when the role may enter; any other value is the id of the text to
    // toast, and nothing is sent.
    if (const int refusal = entryRefusal(role.m_base.m_status, role.m_attr.m_busy_state, role.m_base.m_is_yabiao)) {
        return features::toastText(refusal);
    }
    send_world_boss_fb_enter();
}

void XFYZQPage::recv_world_boss_fb_enter(const proto::m_world_boss_fb_enter_toc&) {
    closeDialog(kPanelMainMenu);
    // The hub goes last because this page belongs to it; no member is used afterwards.
    closeDialog(kPanelDungeonHub);
}

void XFYZQPage::OnButtonClickDouqi() {
    if (auto* shop = XFYZQShopLayer::create()) shop->push();
}

void XFYZQPage::OnButtonClickResult() {
    if (auto* rank = XFYZQRankLayer::create()) {
        // The id is handed over before the ranking's reply is handled, which looks up the boss
        // picture by it. 0 stands in while no panel reply has come.
        rank->setWorldBosstype(_held ? _held->m_boss_id : 0);
        rank->show();
    }
}

void XFYZQPage::onButtonHelp() {
    welfareHost().openHelp(kHelpId);
}

XFYZQShopLayer* XFYZQShopLayer::create() {
    return createScreen<XFYZQShopLayer>();
}

bool XFYZQShopLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png", "data/shop/shop/title_dovrak.png");
    addFrame("data/commonui/frame3.png");
    _page = commerce::XMallDVKT::create();
    // Without its inner page the panel would be an empty frame, so init fails.
    if (_page == nullptr) return false;
    addChild(_page);
    return true;
}

}  // namespace activities

namespace nav {

// Lets code outside the boss page open the shop through nav; each call builds a new panel.
void openWorldBossShop() {
    if (auto* shop = activities::XFYZQShopLayer::create()) shop->push();
}

}  // namespace nav
