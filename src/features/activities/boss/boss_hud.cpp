/*
 * Drives two layers laid over the fight, a countdown and a box for buying buffs. EnterFB builds a
 * layer and hangs it on the HUD; the static instance pointer, set in the constructor and cleared
 * in the destructor, keeps a second one from being added. The countdown asks for the panel state
 * when built, works out its time on the reply, ticks once a second and removes itself at the end.
 */
#include "features/activities/boss/boss_hud.h"

#include "data/table_context.h"
#include "features/activities/boss/boss_rules.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/items/bag_cache.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_buff_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_buff_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_tos.h"
#include "ui/font_manager.h"
#include "ui/ui_environment.h"

namespace activities {

namespace {
constexpr const char* kTickKey = "boss_hud_tick";
constexpr int kPhaseOver = 14000002;
constexpr int kNoGold = 11000192;
constexpr int kBuffPrice = 10;
// Both values travel in m_buff_type of the same request: 1 buys a buff, 2 only asks for the state,
// so one reply handler serves both.
constexpr int kBuyOne = 1;
constexpr int kAskState = 2;
constexpr int kBossPage = 3;
const engine::Color3B kYellow{255, 230, 0};

float uiScale() {
    return uiEnvironment().uiScale;
}
}  // namespace

XFYZQTimeDownLayer* XFYZQTimeDownLayer::instance = nullptr;
XFYZQFightLayer* XFYZQFightLayer::instance = nullptr;

// ---- The countdown ----

void XFYZQTimeDownLayer::EnterFB(engine::Node* hud) {
    if (hud == nullptr || instance != nullptr) return;
    auto* layer = createScreen<XFYZQTimeDownLayer>();
    if (layer != nullptr) hud->addChild(layer);
}

void XFYZQTimeDownLayer::LeaveFB() {
    if (instance != nullptr && instance->getParent() != nullptr) instance->removeFromParent();
}

XFYZQTimeDownLayer::XFYZQTimeDownLayer() {
    instance = this;
    // The handler is registered before the request goes out, so the reply cannot come in unheard.
    listen(&XFYZQTimeDownLayer::recv_world_boss_fb_panel);
    features::sendMessage(proto::m_world_boss_fb_panel_tos{});
}

XFYZQTimeDownLayer::~XFYZQTimeDownLayer() {
    unschedule(kTickKey);
    if (instance == this) instance = nullptr;
}

bool XFYZQTimeDownLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize({170, 100});
    setScale(uiScale());
    setPosition(engine::Vec2{730, 520} * uiScale());
    addPicture("data/dungeon/fyzq/tztime.png", XPlace({85, 100}, {0.5f, 0.5f}));
    _label = addLabel(std::string{}, centre(85, 60), {.size = 30, .font = "font/num6.fnt"});
    return true;
}

void XFYZQTimeDownLayer::recv_world_boss_fb_panel(const proto::m_world_boss_fb_panel_toc&) {
    SetTime();
}

void XFYZQTimeDownLayer::SetTime() {
    // The reply's fields are not read here: the end time comes from XFBData, which must hold it by
    // now. An end of 1000 at server time 940 gives 60 seconds.
    _remaining = static_cast<int>(XFBData::Instance()->_worldBossTime - data::tableContext().serverTime());
    _label->setString(bossCountdown(kBossOpen, _remaining));
    schedule([this](float dt) { UpdateTime(dt); }, kTickKey, 1.0f);
}

void XFYZQTimeDownLayer::UpdateTime(float) {
    // A start of 2 shows 1 and then 0, and the third tick ends the countdown, so 0 stands for a
    // second. A time already past ends it on the first tick.
    if (_remaining >= 1) {
        --_remaining;
        _label->setString(bossCountdown(kBossOpen, _remaining));
        return;
    }
    _remaining = 0;
    features::toastText(kPhaseOver);
    unschedule(kTickKey);
    // Comes last because leaving the parent can destroy this layer; no member may be touched after
    // it.
    LeaveFB();
}

// ---- The buff HUD ----

void XFYZQFightLayer::EnterFB(engine::Node* hud) {
    if (hud == nullptr || instance != nullptr) return;
    auto* layer = createScreen<XFYZQFightLayer>();
    if (layer != nullptr) hud->addChild(layer);
}

void XFYZQFightLayer::setHide() {
    if (instance != nullptr && instance->getParent() != nullptr) instance->removeFromParent();
}

void XFYZQFightLayer::LeaveFB() {
    setHide();
    nav::openDungeonHub(kBossPage);
}

XFYZQFightLayer::XFYZQFightLayer() {
    instance = this;
    listen(&XFYZQFightLayer::recv_world_boss_fb_buff);
}

XFYZQFightLayer::~XFYZQFightLayer() {
    if (instance == this) instance = nullptr;
}

bool XFYZQFightLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize({221, 160});
    setScale(uiScale());
    setPosition(engine::Vec2{1, 190} * uiScale());
    addPicture("data/dungeon/fyzq/addbuffbg.png", {0, 0});
    _left = addLabel(std::string{}, {90, 30}, {.size = 16, .color = kYellow});
    _bonus = addLabel(std::string{}, {130, 10}, {.size = 16, .color = kYellow});
    _buy = addButton({"data/dungeon/fyzq/addbuff1.png", "data/dungeon/fyzq/addbuff2.png"}, {10, 95},
                     &XFYZQFightLayer::OnButtonClickGold);
    // Goes out once both labels and the button exist, since the reply handler writes to them.
    send_world_boss_fb_buff(kAskState);
    return true;
}

void XFYZQFightLayer::send_world_boss_fb_buff(int kind) {
    proto::m_world_boss_fb_buff_tos request;
    request.m_buff_type = kind;
    features::sendMessage(request);
}

void XFYZQFightLayer::OnButtonClickGold() {
    // 4 gold and 6 bound gold make 10 and pass; a total of 9 only brings the toast, and no request
    // is sent.
    const auto* bag = items::XBagCache::Instance();
    // Bound gold pays for the buff as well as gold.
    if (static_cast<long long>(bag->gold()) + bag->goldBind() >= kBuffPrice) return send_world_boss_fb_buff(kBuyOne);
    features::toastText(kNoGold);
}

void XFYZQFightLayer::recv_world_boss_fb_buff(const proto::m_world_boss_fb_buff_toc& reply) {
    // The text "undefined" counts as no message; any other text is shown.
    if (reply.m_tips != "undefined") features::gameServices().toast(reply.m_tips);
    _left->setString(std::to_string(reply.m_left_num));
    _bonus->setString(std::to_string(reply.m_buff_percent) + "%");
    if (reply.m_left_num == 0) _buy->setEnable(false);
}

}  // namespace activities
