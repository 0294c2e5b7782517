/*
 * Shows the player's arena standing and the opponent cards, and turns a tap on a card into a fight
 * request, a refusal, a purchase dialog or a cool-down question. init builds the widgets and asks
 * for the state; recv_jingji_info then fills them, makes the cards and starts the countdown timer.
 * The last full reply is kept in _held, and the handlers that need it do nothing while it is null.
 * Smaller replies change only their own part: the figure, the cool-down base or the challenges
 * left.
 */
#include "features/activities/arena/arena_page.h"

#include "data/escort_vip_tables.h"
#include "data/reward_price_tables.h"
#include "data/table_context.h"
#include "features/activities/arena/arena_buy.h"
#include "features/activities/arena/arena_rank_reward.h"
#include "features/activities/arena/arena_rewards.h"
#include "features/activities/arena/arena_rules.h"
#include "features/activities/reward_effects.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "platform/engine/action.h"
#include "protocol/messages/dungeon_arena/m_jingji_buy_times_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_clear_fight_time_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_clear_fight_time_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_fight_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_update_toc.h"
#include "protocol/messages/dungeon_arena/p_jingji_enemy.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "ui/animation_builders.h"
#include "ui/font_manager.h"
#include "ui/label.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace activities {

namespace {

constexpr const char* kTickKey = "arena_cool_down";
constexpr int kHelpId = 17;
/// The most opponents the page lists (the server offers a few): a longer list is cut before a card is made for each.
constexpr std::size_t kMostOpponents = 20;
constexpr int kNameText = 17000032;
constexpr int kTitleText = 11000315;
constexpr int kTitleNames = 11000400;
constexpr int kRankText = 17000047;
constexpr int kPointsText = 11000314;
constexpr int kRatioText = 11000264;
constexpr int kField10Text = 11000265;
constexpr int kLeftText = 11000266;
constexpr int kPowerText = 17000012;
constexpr int kField6Text = 11000380;
constexpr int kClearAsk = 17000027;
constexpr int kNoRankReward = 11000651;
constexpr int kEscortRefusal = 11002070;
constexpr int kBusyRefusal = 11005340;
// Index in _info of the challenges-left row. It must match the row recv_jingji_info fills with
// m_left_times, because a purchase reply rewrites that row alone.
constexpr int kLeftRow = 6;
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kGreen{0, 255, 0};

std::string text(int id) {
    return features::gameServices().text(id);
}
std::string withNumber(int id, long long value) {
    return text(id) + std::to_string(value);
}
// Own strength comes from the role cache, not from the arena reply. The page prints it and the
// cards compare opponents against it.
int ownPower() {
    return XRoleCache::Instance()->_role.m_base.m_score;
}

}  // namespace

// Static, so the id outlives the page on which the opponent was tapped. It starts at 0.
int XHSLJPage::_HSLJTargetID = 0;

// The result says whether the rank has a reward row, not whether pictures were changed: a row with
// an empty pic returns true and leaves the button as it was. A pic of "3" gives 31.png for normal
// and 32.png for pressed, while the disabled picture is the same 0.png for every rank.
bool setRankRewardPictures(XButton& button, int rank) {
    if (!hasRankReward(rank)) return false;
    const auto* row = data::XHSLJRewardXml::Instance()->gethsljDatabyRank(rank);
    if (row == nullptr) return false;
    if (!row->pic.empty()) {
        button.setTexture(XButtonState::Normal, "data/dungeon/hslj/reward/" + row->pic + "1.png");
        button.setTexture(XButtonState::Pressed, "data/dungeon/hslj/reward/" + row->pic + "2.png");
        button.setTexture(XButtonState::Disabled, "data/dungeon/hslj/reward/0.png");
    }
    return true;
}

void showRankReward(int rank) {
    if (auto* preview = XHSLJRankRewardLayer::create()) {
        preview->SetReward(rank);
        preview->show();
    }
}

// ---- One opponent ----

XHSLJItem* XHSLJItem::create() {
    return createScreen<XHSLJItem>();
}

bool XHSLJItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/dungeon/hslj/rolebg.png");
    _rankReward = addButton({"data/dungeon/hslj/reward/0.png", "data/dungeon/hslj/reward/0.png"}, centre(70, 200),
                            &XHSLJItem::onButtonClickRankReward);
    _rankReward->setScale(0.7f);
    _rankReward->setLocalZOrder(1);
    // Hidden until setData finds a reward row for the opponent's rank.
    _rankReward->setVisible(false);
    return true;
}

// Fills a fresh card. The figure and labels are added as new children and nothing earlier is
// removed, so call it once per card; recv_jingji_info makes new cards for each reply.
void XHSLJItem::setData(const proto::p_jingji_enemy& enemy, int ownRank) {
    _roleId = enemy.m_role_id;
    // Without a figure the card is still complete, with its labels and rank button.
    if (auto* figure = welfareHost().figureOfSkin(enemy.m_skin)) {
        figure->setPosition({65, 155});
        addChild(figure);
    }
    _name = addLabel(enemy.m_role_name, centre(66, 270), {.size = 18});
    const XLabelStyle value{.size = 16, .font = XFontManager::SystemFont()};
    _values[0] = addLabel(withNumber(kRankText, enemy.m_rank), {10, 62}, value);
    _values[1] = addLabel(withNumber(kPowerText, enemy.m_score), {10, 37}, value);
    _values[2] = addLabel(withNumber(kField6Text, enemy.m_field6), {10, 12}, value);
    // The look compares the opponent's strength and rank with the player's own. Stronger turns the
    // name and all three values red, the other marked look turns them green, and Plain keeps the
    // colours the labels were made with.
    const OpponentLook look = opponentLook(enemy.m_score, enemy.m_rank, ownPower(), ownRank);
    if (look != OpponentLook::Plain) {
        const engine::Color4B colour(look == OpponentLook::Stronger ? kRed : kGreen);
        _name->setTextColor(colour);
        for (auto* label : _values) label->setTextColor(colour);
    }
    _rank = enemy.m_rank;
    if (setRankRewardPictures(*_rankReward, _rank)) _rankReward->setVisible(true);
}

void XHSLJItem::onButtonClickRankReward() {
    if (hasRankReward(_rank)) showRankReward(_rank);
}

// ---- The page ----

XHSLJPage* XHSLJPage::create() {
    return createScreen<XHSLJPage>();
}

XHSLJPage::XHSLJPage() {
    listen(&XHSLJPage::recv_jingji_info);
    listen(&XHSLJPage::recv_jingji_update);
    listen(&XHSLJPage::recv_jingji_clear_fight_time);
    listen(&XHSLJPage::recv_jingji_buy_times);
}

XHSLJPage::~XHSLJPage() {
    // The timer's callback captures this page, so it has to be removed before the page is gone.
    unschedule(kTickKey);
}

bool XHSLJPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame2.png");
    addPicture("data/dungeon/hslj/textcd.png", centre(390, 480));
    _countdown = addLabel(std::string{}, XPlace({543, 482}, {0, 0.5f}),
                          {.size = 30, .color = kRed, .font = XFontManager::SystemFont()});
    auto* aura = engine::Sprite::create();
    aura->setPosition({100, 90});
    if (auto* animate = XCreateAnimateByPlists("loginselectrole", 0.08f)) {
        aura->runAction(engine::RepeatForever::create(animate));
    }
    addChild(aura);
    _figureHolder = engine::Node::create();
    _figureHolder->setPosition({285, 300});
    _figureHolder->setScale(1.8f);
    addChild(_figureHolder);
    const XLabelStyle infoStyle{.size = 24, .font = XFontManager::SystemFont()};
    // The rows run downwards in steps of 50: row 0 stands at 450, row 1 at 400 and row 6 at 150.
    for (int i = 0; i < 7; ++i) _info[i] = addLabel(std::string{}, {30, 450.0f - 50 * i}, infoStyle);
    addPicture("data/role/zhanli.png", {25, 40});
    // If the bitmap font label cannot be made, an ordinary label takes its place. _power is set on
    // both paths because recv_jingji_info writes to it without a test.
    if (auto* power = XLabel::createWithBMFont("font/num1.fnt", "0")) {
        power->setAnchorPoint({0, 0.5f});
        power->setPosition({170, 77});
        addChild(power);
        _power = power;
    } else {
        _power = addLabel("0", XPlace({170, 77}, {0, 0.5f}), {.size = 30});
    }
    _reward = addAniButton(*this, {"data/dungeon/hslj/scoreshop1.png", "data/dungeon/hslj/scoreshop2.png"},
                           XPlace({655, 40}, {0.5f, 0}), [this] { OnButtonClickReward(); });
    addButton({"data/commonui/help1.png", "data/commonui/help2.png"}, centre(880, 480), &XHSLJPage::onButtonHelp);
    _rankReward = addButton({"data/dungeon/hslj/reward/0.png", "data/dungeon/hslj/reward/0.png"}, centre(290, 460),
                            &XHSLJPage::onButtonClickRankReward);
    _list = addList({388, 145, 540, 299}, {132, 299}, 1, {3, 3});
    _list->_horizontal = true;
    _list->setTarget([this](engine::Node* card, int index) { onListItemSelected(card, index); });
    auto* leftArrow = addPicture("data/commonui/dir.png", centre(395, 300));
    leftArrow->setScale(0.6f);
    leftArrow->setFlippedX(true);
    addPicture("data/commonui/dir.png", centre(925, 300))->setScale(0.6f);
    // The request goes out last, when every widget that the reply fills already exists.
    send_jingji_info();
    return true;
}

void XHSLJPage::send_jingji_info() {
    features::sendMessage(proto::m_jingji_info_tos{});
}

void XHSLJPage::clearTime() {
    features::sendMessage(proto::m_jingji_clear_fight_time_tos{});
}

void XHSLJPage::drawFigure(const proto::p_skin& skin) {
    // The holder is emptied first, so figures from successive replies do not pile up. If no figure
    // can be made, the holder stays empty.
    _figureHolder->removeAllChildren();
    if (auto* figure = welfareHost().figureOfSkin(skin)) _figureHolder->addChild(figure);
}

void XHSLJPage::recv_jingji_info(const proto::m_jingji_info_toc& reply) {
    // The page keeps its own copy, because later taps read it and a purchase reply changes it. The
    // intrusive pointer owns the copy and lets go of the previous one on assignment; self below
    // refers to the new copy.
    _held = new proto::m_jingji_info_toc(reply);
    const auto& self = _held->m_self;
    drawFigure(self.m_skin);
    _info[0]->setString(text(kNameText) + self.m_role_name);
    _info[1]->setString(text(kTitleText) + text(textIdAt(kTitleNames, self.m_title_level).value));
    _info[2]->setString(withNumber(kRankText, self.m_rank));
    _info[3]->setString(withNumber(kPointsText, self.m_title_points));
    _info[4]->setString(withNumber(kRatioText, winRatio(self.m_win_num, self.m_lose_num)) + "%");
    _info[5]->setString(withNumber(kField10Text, self.m_field10));
    _info[6]->setString(withNumber(kLeftText, self.m_left_times));
    // Set before the cards are made, since each card compares its opponent with this rank.
    _ownRank = self.m_rank;
    _power->setString(std::to_string(ownPower()));
    _list->reset();
    for (const auto& enemy : sat::firstOf(_held->m_enemies, kMostOpponents)) {
        auto* card = XHSLJItem::create();
        card->setData(enemy, _ownRank);
        _list->addItem(card);
    }
    // Only the base time is stored. The countdown text and the tap check both work out the time
    // left from it and the server clock, so no separate counter has to be kept in step.
    _coolDownBase = self.m_last_fight_time;
    if (XRoleCache::Instance()->_tipArena) {
        bindRewardAni(*_reward, _reward->getContentSize());
    } else {
        // A later reply may come with the flag cleared, so an effect bound by an earlier one has
        // to be taken off here.
        _reward->removeAni();
    }
    if (setRankRewardPictures(*_rankReward, _ownRank)) _rankReward->setVisible(true);
    // The value 1.5 is above the one-second threshold in updateTime, so the countdown is drawn at
    // once instead of waiting for the first timer call.
    updateTime(1.5f);
    schedule([this](float dt) { updateTime(dt); }, kTickKey, 1.0f);
}

void XHSLJPage::recv_jingji_update(const proto::m_jingji_update_toc& reply) {
    drawFigure(reply.m_skin);
}

void XHSLJPage::recv_jingji_clear_fight_time(const proto::m_jingji_clear_fight_time_toc&) {
    // A tap uses the new base immediately; the label follows at its next redraw.
    _coolDownBase = 0;
}

void XHSLJPage::recv_jingji_buy_times(const proto::m_jingji_buy_times_toc& reply) {
    if (!_held) return;
    // The held copy is changed as well as the label, because the next tap checks m_left_times
    // there. With 2 left and 3 bought, the row shows 5 without a new state request.
    _held->m_self.m_left_times = sat::add(_held->m_self.m_left_times, reply.m_times);
    _info[kLeftRow]->setString(withNumber(kLeftText, _held->m_self.m_left_times));
}

// Collects elapsed time and redraws only once it exceeds one second. Two calls of 0.6 draw on the
// second, when _tick reaches 1.2 and returns to 0. The dropped remainder causes no drift, because
// the text is computed from the server clock and not from _tick.
void XHSLJPage::updateTime(float dt) {
    _tick += dt;
    if (_tick <= 1.0f) return;
    _tick = 0;
    _countdown->setString(coolDownText(coolDownLeft(_coolDownBase, data::tableContext().serverTime())));
}

// Gathers the facts afresh at each tap and lets challengeOf choose a single outcome; the switch
// only carries it out.
void XHSLJPage::onListItemSelected(engine::Node* node, int) {
    if (!_held) return;
    const auto& role = XRoleCache::Instance()->_role;
    const auto& self = _held->m_self;
    // A node that is not a card gives a null pointer and opponent 0. The Fight branch reads the
    // card, so challengeOf must not choose Fight for opponent 0.
    auto* card = dynamic_cast<XHSLJItem*>(node);
    const ChallengeFacts facts{.escorting = role.m_base.m_is_yabiao,
                               .busyState = role.m_attr.m_busy_state,
                               .challengesLeft = self.m_left_times,
                               .coolDownLeft = coolDownLeft(_coolDownBase, data::tableContext().serverTime()),
                               .opponent = card ? card->roleId() : 0};
    switch (challengeOf(facts)) {
        case Challenge::Escorting:
            return features::toastText(kEscortRefusal);
        case Challenge::Busy:
            return features::toastText(kBusyRefusal);
        case Challenge::BuyChallenges: {
            const auto* vip = data::XVipXml::Instance()->getQualityupData(XRoleCache::Instance()->_vip.m_vip_level);
            // Without a table row for the VIP level there is no limit to offer, so no dialog
            // opens.
            if (vip == nullptr) return;
            if (auto* buy = XHSLJBuyTimesLayer::create()) {
                // The limit is the VIP row's count less the purchases already made: 10 with 4
                // bought leaves 6. It is set before the dialog is shown, so the dialog appears
                // with its price and allowance filled in.
                buy->SetBuyTimes(sat::sub(vip->add_hslj_count, self.m_buy_times));
                buy->show();
            }
            return;
        }
        case Challenge::ClearCoolDown:
            if (auto* box = XTipsLayer::create()) {
                // Agreeing only sends the request; the cool-down base changes when
                // recv_jingji_clear_fight_time is called.
                box->setup(text(kClearAsk), TIPS_OK_CANCEL, [this] { clearTime(); }, {});
                box->show();
            }
            return;
        case Challenge::Fight: {
            // The target is recorded before the request leaves, so it is in place for whatever
            // handles the fight's reply.
            _HSLJTargetID = card->roleId();
            proto::m_jingji_fight_tos fight;
            fight.m_role_id = _HSLJTargetID;
            features::sendMessage(fight);
            return;
        }
        case Challenge::Nothing:
            return;
    }
}

void XHSLJPage::OnButtonClickReward() {
    if (!_held) return;
    if (auto* rewards = XHSLJRewardLayer::create()) {
        // The reward panel gets the player's record from the last reply, so it can draw before
        // asking the server for anything.
        rewards->set(_held->m_self);
        rewards->push();
    }
}

void XHSLJPage::onButtonHelp() {
    welfareHost().openHelp(kHelpId);
}

void XHSLJPage::onButtonClickRankReward() {
    // Ranks past the last rewarded one get a notice, since the preview would have no row to show.
    if (_ownRank > kRewardRanks) {
        if (auto* box = XTipsLayer::create()) {
            box->setup(text(kNoRankReward), TIPS_OK, {}, {});
            box->show();
        }
        return;
    }
    showRankReward(_ownRank);
}

}  // namespace activities
