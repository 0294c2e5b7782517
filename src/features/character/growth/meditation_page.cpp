/*
 * Shows what meditation has earned and keeps the figures moving between server replies. The
 * constructor asks for the counters; recv_zazen_info stores them and starts a one-second timer
 * that runs UpdateIsSit. Data flows one way, from the counters through recompute into _reward and
 * from there through setData to the widgets, so a changed counter needs recompute before setData.
 * The _stopped flag limits the request made when meditation is found to have ended, and
 * onButtonGoto clears it.
 */
#include "features/character/growth/meditation_page.h"

#include <algorithm>
#include <vector>

#include "data/country_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "features/activities/reward_effects.h"
#include "features/character/character_world.h"
#include "features/character/growth/needle_store.h"
#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_host.h"
#include "features/services/refusals.h"
#include "foundation/saturating.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/m_zazen_get_reward_toc.h"
#include "protocol/messages/growth/m_zazen_get_reward_tos.h"
#include "protocol/messages/growth/m_zazen_info_toc.h"
#include "protocol/messages/growth/m_zazen_info_tos.h"
#include "protocol/messages/growth/m_zazen_start_tos.h"
#include "protocol/messages/growth/m_zazen_stop_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/button.h"
#include "ui/font_manager.h"

namespace growth {

namespace {

constexpr TextId kNothingToCollect{12000201};
constexpr int kMeditationHelp = 11;
constexpr int kSilverItem = 91000001;
constexpr int kExpItem = 91000000;
// The timer's key: schedule and unschedule have to use the same one, or the step could not be
// cancelled.
constexpr const char* kStep = "meditation_step";
const engine::Size kRewardFrame{176, 82};
const engine::Color3B kYellow{255, 230, 0};

int sitTimeMax() {
    return data::XGameConfigXml::Instance()->roleboost.sit_time_max;
}

// A type missing from the item table still gives goods with type and amount; the name and
// qualities then keep their defaults.
proto::p_goods rewardGoods(int typeId, int amount) {
    proto::p_goods goods;
    goods.m_type_id = typeId;
    goods.m_amount = amount;
    if (const auto* item = data::XItemXml::Instance()->getData(typeId)) {
        goods.m_display_name = item->name;
        goods.m_quality = item->quality;
        goods.m_sub_quality = item->sub_quality;
    }
    return goods;
}

}  // namespace

XXiuLian* XXiuLian::create() {
    return createScreen<XXiuLian>();
}

XXiuLian::XXiuLian() {
    listen(&XXiuLian::recv_zazen_info);
    listen(&XXiuLian::recv_zazen_get_reward);
    listen(&XXiuLian::recv_zazen_stop);
    // onButtonGet disables the button and a refused request brings no reward reply, so without
    // this listener the button would stay disabled.
    listen(features::refusalOf(proto::m_zazen_get_reward_toc::kName), [this](void*) { _get->setEnable(true); });
    // The reply is drawn into widgets that init creates, so it must not be handled before init has
    // run.
    proto::m_zazen_info_tos request;
    items::itemsHost().send(request);
    // The reward's goods fly in on collection; the bag's own tips would repeat them.
    items::XBagCache::_showNewItemTips = false;
}

XXiuLian::~XXiuLian() {
    // The flag is static and outlives the page; left off, it would keep the bag's tips hidden
    // afterwards. It is set to true outright, not to the value found at construction.
    items::XBagCache::_showNewItemTips = true;
}

bool XXiuLian::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame12.png");
    addPicture("data/roleboost/xiulian/reward.png", {35, 285});
    addPicture("data/roleboost/xiulian/jingyuan1.png", {475, 380});
    _bar = engine::ProgressTimer::create(engine::Sprite::create("data/roleboost/xiulian/jingyuan2.png"));
    _bar->setType(engine::ProgressTimer::Type::Bar);
    // With the midpoint on the left edge and change along x alone, the bar grows rightwards at
    // full height.
    _bar->setMidpoint({0, 0.5f});
    _bar->setBarChangeRate({1, 0});
    _bar->setAnchorPoint({0, 0});
    _bar->setPosition({474, 382});
    addChild(_bar, 1);
    // Under the bar, the picture and the figure side by side on one line.
    _expPicture = addPicture("data/roleboost/xiulian/exp.png", XPlace({465, 365}, {0, 0.5f}), 2);
    // The label's start follows the picture's width: a picture 60 wide puts it at 465 + 60 + 6 =
    // 531.
    _exp = addLabel("", XPlace({465 + _expPicture->getContentSize().width + 6, 365}, {0, 0.5f}),
                    {.size = 24, .color = kYellow});
    _exp->setLocalZOrder(2);
    addPicture("data/roleboost/xiulian/money.png", {115, 115});
    addPicture("data/commonui/di1.png", {100, 45});
    addPicture("data/commonui/silver.png", {120, 49}, 1);
    _silver = addLabel("0", {158, 54}, {.size = 22, .font = XFontManager::SystemFont()});
    _silver->setLocalZOrder(1);
    addPicture("data/roleboost/xiulian/time.png", {75, 190});
    _time = addLabel("00:00:00", {225, 190}, {.size = 30});
    _get = activities::addAniButton(*this,
                                    {"data/roleboost/xiulian/silver_get1.png", "data/roleboost/xiulian/silver_get2.png",
                                     "data/roleboost/xiulian/silver_get3.png"},
                                    {490, 95}, [this] { onButtonGet(); });
    _goto = addButton({"data/roleboost/xiulian/guaji1.png", "data/roleboost/xiulian/guaji2.png", ""}, {680, 190},
                      &XXiuLian::onButtonGoto);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, centre(893, 500), &XXiuLian::onButtonHelp);
    addButton({"data/commonui/familytip1.png", "data/commonui/familytip2.png", ""}, {360, 110},
              &XXiuLian::onButtonFamilyTip);
    // Has to come after the widgets are built, since it writes to them. Before the first reply the
    // reward is zero, so this draws the empty state.
    setData();
    return true;
}

// Works from the counters as they stand and draws nothing; callers follow it with setData.
void XXiuLian::recompute() {
    _reward = meditationReward(items::itemsHost().roleLevel(), _seconds, _lowSeconds);
}

void XXiuLian::setData() {
    auto* role = XRoleCache::Instance();
    // Experience alone decides between the filled and the empty state; silver is not tested.
    if (_reward.exp > 0) {
        _expPicture->setVisible(true);
        _exp->setString(formatText("%d", _reward.exp));
        _silver->setString(formatText("%s", items::itemsHost().formatSilver(_reward.silver)));
        const int max = sitTimeMax();
        // A cap of 0 would divide by nothing: the bar then stands full.
        const float percent = max > 0 ? static_cast<float>(_seconds) / static_cast<float>(max) * 100.0f : 100.0f;
        // Cut to a whole percent: 5400 of 28800 seconds is 18.75 and shows as 18.
        _bar->setPercentage(static_cast<float>(static_cast<int>(std::min(percent, 100.0f))));
        // This cuts the counter itself, not just the text, so a server figure above the cap is
        // lowered here, after recompute has already used it. With no positive cap it is left
        // alone.
        if (max > 0) _seconds = std::min(_seconds, max);
        _time->setString(meditationClock(_seconds));
        activities::bindRewardAni(*_get, kRewardFrame);
        role->_tipMeditation = true;
    } else {
        _expPicture->setVisible(false);
        _exp->setString("");
        _silver->setString("0");
        _bar->setPercentage(0);
        _time->setString("00:00:00");
        role->_tipMeditation = false;
        _get->removeAni();
    }
    if (role->_tipMeditation) role->refreshTips();
}

void XXiuLian::UpdateIsSit(float /*seconds*/) {
    // The character's status is read afresh at each step, so the end of meditation is noticed
    // without a message from the server.
    if (!isMeditating(characterWorld().ownStatus())) {
        // Without this flag each reply to the request would lead back here through recv_zazen_info
        // and send another one.
        if (!_stopped) {
            proto::m_zazen_info_tos request;
            items::itemsHost().send(request);
            unschedule(kStep);
            _counting = false;
            _stopped = true;
        }
        return;
    }
    // At the cap both counters stand still, since the low count grows just inside this branch.
    // Each low second is thus also one of _seconds and not an addition to it.
    if (_seconds < sitTimeMax()) {
        ++_seconds;
        if (data::XGameConfigXml::Instance()->IsLowExpTime()) _lowSeconds = sat::add(_lowSeconds, 1);
    }
    recompute();
    setData();
}

void XXiuLian::recv_zazen_info(const proto::m_zazen_info_toc& reply) {
    _seconds = reply.m_award_count;
    _lowSeconds = reply.m_low_count;
    recompute();
    setData();
    // Runs one step at once: while meditating it counts a second, otherwise it may send the
    // follow-up request and clear _counting.
    UpdateIsSit(0);
    // Tested after that step on purpose of order: if the step cancelled the timer, it is set again
    // here and ticks on without counting until the character meditates. While a timer runs,
    // further replies do not add a second one.
    if (!_counting) {
        _counting = true;
        schedule([this](float dt) { UpdateIsSit(dt); }, kStep, 1.0f);
    }
}

void XXiuLian::recv_zazen_get_reward(const proto::m_zazen_get_reward_toc& /*reply*/) {
    _get->setEnable(true);
    // Has to come before the reward is cleared below, because the amounts shown are taken from it.
    items::itemsHost().showGoodsGain({rewardGoods(kSilverItem, _reward.silver), rewardGoods(kExpItem, _reward.exp)});
    // The counters stay until the server's next figures: the next step earns the reward back from them.
    _reward = {};
    setData();
}

// Nothing needs doing here: UpdateIsSit learns from the character's status that meditation has
// ended.
void XXiuLian::recv_zazen_stop(const proto::m_zazen_stop_toc& /*reply*/) {}

void XXiuLian::onButtonGet() {
    // The same test by which setData draws the empty state. Since a collected reward is cleared,
    // another click before the next step or reply ends here too.
    if (_reward.exp <= 0) return items::itemsHost().toast({kNothingToCollect.value, {}});
    // Held back until the reply, or its refusal, comes.
    _get->setEnable(false);
    proto::m_zazen_get_reward_tos request;
    request.m_get_type = 1;
    items::itemsHost().send(request);
}

// Gathers where the character is and what it is doing into one record and lets meditationDecision
// choose: refuse with a text, start on the spot, or walk to a tile.
void XXiuLian::onButtonGoto() {
    const auto& base = XRoleCache::Instance()->_role.m_base;
    auto& world = characterWorld();
    MeditationPlace place;
    place.mapKind = world.mapKind();
    place.mapId = world.mapId();
    place.escorting = base.m_is_yabiao;
    place.country = base.m_faction_id;
    place.capital = data::XCountryXml::Instance()->mainCityOf(base.m_faction_id);
    place.status = world.ownStatus();
    place.onTile = world.onMeditationTile();
    const auto decision = meditationDecision(place);
    if (decision.step == MeditationStep::Refuse) return items::itemsHost().toast({decision.text, {}});
    // Cleared after the refusal has returned, so a refused click does not allow another request
    // for counters.
    _stopped = false;
    if (decision.step == MeditationStep::Start) {
        proto::m_zazen_start_tos request;
        items::itemsHost().send(request);
        return;
    }
    // A 0 in either coordinate is taken as no tile to go to, and the click then moves nobody.
    const auto [x, y] = world.meditationTile();
    if (x != 0 && y != 0) world.walkToMeditate(place.capital, x, y);
}

void XXiuLian::onButtonFamilyTip() {
    const auto& base = XRoleCache::Instance()->_role.m_base;
    items::itemsHost().messageBoxText(meditationFamilyTip(XFamilyCache::Instance()->record(), base.m_family_id));
}

void XXiuLian::onButtonHelp() {
    XRoleBoostData::Instance()->showHelp(kMeditationHelp);
}

}  // namespace growth
