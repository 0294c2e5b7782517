/*
 * Runs the escort screen: a row of carts, one per colour, with two buttons whose meaning follows
 * the state of the escort. The server's panel reply is kept in _panel, later replies patch that
 * copy, and setData redraws the screen from it and from _row, the table row of the role's level.
 * The constructor asks for the first panel reply, and both buttons stay disabled until it comes.
 * Two timers run beside this: a one-second countdown of the double-reward window and a fast
 * marquee that moves the light to a newly drawn colour.
 */
#include "features/activities/escort/escort_panel.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/item_table.h"
#include "data/npc_tables.h"
#include "data/pk_family_tables.h"
#include "data/table_context.h"
#include "features/activities/arena/arena_page.h"
#include "features/activities/boss/boss_page.h"
#include "features/activities/dungeons/dungeon_hub.h"
#include "features/activities/escort/escort_rules.h"
#include "features/activities/reward_effects.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "game/navigation.h"
#include "platform/engine/renderer.h"
#include "protocol/messages/dungeon_arena/m_biaoche_accept_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_accept_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_get_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_get_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_give_up_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_give_up_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_goto_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_goto_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_panel_tos.h"
#include "protocol/messages/dungeon_arena/m_biaoche_refresh_color_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_refresh_color_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"
#include "ui/tips.h"

using items::XBagCache;

namespace activities {

namespace {

constexpr int kReductionLine = 11100013;
constexpr int kRewardLine = 11100014;
constexpr int kEscortsLeftLine = 11100011;
constexpr int kSecondLeftLine = 11100012;
constexpr int kAcceptAsk = 11001053;
constexpr int kGiveUpAsk = 11000028;
constexpr int kTopColour = 11000031;
constexpr int kColourToastBase = 11110000;
constexpr int kCartCaption = 11001015;
constexpr int kInfoReward = 11100017;
constexpr int kInfoDrops = 11100009;
constexpr int kInfoHp = 11100010;
constexpr int kNoFamilyTip = 11005060;
constexpr int kHelpId = 7;
constexpr int kMissionSkill = 1;
constexpr const char* kCountdownKey = "escort_double";
constexpr const char* kMarqueeKey = "escort_marquee";
const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kRed{255, 0, 0};
// Indexed by colour minus 1, since colours count from 1; check validColour before indexing.
constexpr std::array<engine::Color3B, 5> kGradeColours{
    {{12, 229, 17}, {62, 228, 253}, {211, 9, 224}, {255, 126, 48}, {255, 3, 21}}};

std::string text(int id) {
    return features::gameServices().text(id);
}

// Gives an empty name when the row lists too few NPCs or the NPC table lacks the id, so the label
// is simply blank. The index must not be negative; callers pass 0 for the start and 1 for the end.
std::string npcName(const std::vector<int>& biaoshi, int index) {
    if (index >= static_cast<int>(biaoshi.size())) return {};
    const auto* npc = data::XNpcXml::Instance()->getNpcBase(biaoshi[index]);
    return npc ? npc->npc_name : std::string{};
}

std::string silver(long long amount) {
    return items::itemsHost().formatSilver(amount);
}

// Looks the row up by the role's level at the moment of the call and may return null. The carts
// and the detail box ask again each time they are filled, while the panel keeps the row it got in
// init.
const data::XYaBiaoData* rowOfLevel() {
    return data::XYaBiaoXml::Instance()->getYaBiaoData(XRoleCache::Instance()->_role.m_attr.m_level);
}

// Negative input shows as zero, and hours do not wrap at 24: 3725 gives 01:02:05 and 90000 gives
// 25:00:00.
std::string clock(int seconds) {
    seconds = std::max(0, seconds);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

// ---- One cart ----

bool XYaBiaoItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/activity/yabiao/cardi1.png");
    _light = addPicture("data/activity/yabiao/cardi2.png", {0, 0});
    _light->setVisible(false);
    _car = addPicture("data/activity/yabiao/car1.png", centre(88, 150));
    addPicture("data/activity/yabiao/reward.png", {10, 38});
    // A reward of gold, silver and copper is wider than the card: it takes a second line in the box beside the icon.
    _reward = addLabel(std::string{}, {44, 26}, {.size = 18, .box = {126, 56}});
    addButton({"data/activity/yabiao/info1.png", "data/activity/yabiao/info2.png"}, {124, 206},
              &XYaBiaoItem::onButtonClickInfo);
    // The colour came in through the constructor. This call swaps the first car picture for the
    // right one and fills the reward, so the widgets above have to exist.
    setData(_colour);
    return true;
}

void XYaBiaoItem::setData(int colour) {
    _colour = colour;
    if (!validColour(colour)) return;
    _car->setTexture("data/activity/yabiao/car" + std::to_string(colour) + ".png");
    // Without a row for the level the reward text is left as it was.
    if (const auto* row = rowOfLevel()) _reward->setString(silver(data::XYaBiaoData::ofColour(row->reward, colour)));
}

void XYaBiaoItem::setCarGray() {
    _gray = true;
    grayOut(_car);
}

void XYaBiaoItem::setCarNormal() {
    _gray = false;
    _car->setShaderProgram({});
}

void XYaBiaoItem::setLightVisible(bool visible) {
    _light->setVisible(visible);
}

bool XYaBiaoItem::lit() const {
    return _light->isVisible();
}

void XYaBiaoItem::onButtonClickInfo() {
    if (auto* info = createScreen<XYaBiaoInfo>()) {
        // The box starts with blank labels; init has to have made them before setDate can fill
        // them.
        info->setDate(_colour);
        info->show();
    }
}

// ---- The detail of a colour ----

bool XYaBiaoInfo::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/activity/yabiao/info.png", {400, 230});
    addLabel(TextId{kCartCaption}, centre(233, 250), {.size = 28, .font = XFontManager::SystemFont()});
    _name = addLabel(std::string{}, centre(233, 200), {.size = 28});
    for (int i = 0; i < 3; ++i) _lines[i] = addLabel(std::string{}, {60, 140.0f - 40 * i}, {.size = 28});
    return true;
}

void XYaBiaoInfo::setDate(int colour) {
    const auto* row = rowOfLevel();
    // Returning here leaves the labels untouched, so a fresh box is shown with its caption only.
    if (row == nullptr || !validColour(colour)) return;
    _name->setString(text(textIdAt(kCartCaption, colour).value));
    _name->setTextColor(engine::Color4B(kGradeColours[colour - 1]));
    const int reward = data::XYaBiaoData::ofColour(row->reward, colour);
    const int drops = data::XYaBiaoData::ofColour(row->bjb_drop, colour);
    const int hp = data::XYaBiaoData::ofColour(row->add_hp, colour);
    _lines[0]->setString(features::formatTextId(kInfoReward, silver(reward)));
    _lines[1]->setString(features::formatTextId(kInfoDrops, drops));
    _lines[2]->setString(features::formatTextId(kInfoHp, hp));
    // A line worth zero is hidden but the others do not move up: with no drops, the reward stays
    // at height 140 and the hit points at 60.
    _lines[0]->setVisible(reward != 0);
    _lines[1]->setVisible(drops != 0);
    _lines[2]->setVisible(hp != 0);
}

// ---- The panel ----

XYaBiao* XYaBiao::create() {
    return createScreen<XYaBiao>();
}

XYaBiao::XYaBiao() {
    setTag(kTag);
    listen(&XYaBiao::recv_biaoche_panel);
    listen(&XYaBiao::recv_biaoche_give_up);
    listen(&XYaBiao::recv_biaoche_refresh_color);
    listen(&XYaBiao::recv_biaoche_accept);
    listen(&XYaBiao::recv_biaoche_goto);
    listen(&XYaBiao::recv_biaoche_get_reward);
    listen("event_money_change", [this](void*) { event_money_change(); });
    // Sent after the handlers are registered, so the reply finds its listener. That handler writes
    // to the widgets, so it relies on init having run by then.
    send_biaoche_panel();
    // This flag is static, so it affects the whole bag and not just this panel. The destructor
    // sets it to true whatever it was before; the reward is announced by recv_biaoche_get_reward
    // instead.
    XBagCache::_showNewItemTips = false;
}

XYaBiao::~XYaBiao() {
    // Both timer callbacks capture this, so they must not outlive the panel.
    unschedule(kCountdownKey);
    unschedule(kMarqueeKey);
    XBagCache::_showNewItemTips = true;
}

bool XYaBiao::init() {
    // The row is fetched first because most methods below use it without a null check: a level
    // with no row means the panel does not open.
    _row = rowOfLevel();
    if (_row == nullptr || !XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png", "data/activity/yabiao/title.png");
    addMaskLayer(kMaskColor);
    for (int i = 0; i < kEscortColours; ++i) {
        // Cart i carries colour i + 1, so colour 2 sits at index 1. checkColor depends on this
        // order.
        auto* cart = engine::make<XYaBiaoItem>(i + 1);
        if (!cart->init()) return false;
        cart->setPosition({18.0f + 186 * i, 190});
        addChild(cart);
        _carts[i] = cart;
    }
    addPicture("data/activity/yabiao/tips.png", {30, 470});
    _status = addPicture("data/activity/yabiao/time_open.png", {560, 470});
    _countdown = addLabel(std::string{}, {760, 482}, {.size = 28, .color = kGreen});
    _line1 = addLabel(std::string{}, {40, 140}, {.size = 22});
    _line2 = addLabel(std::string{}, {40, 104}, {.size = 22});
    _costIcon = addPicture("data/activity/yabiao/costsilver.png", {40, 40});
    _cost = addLabel(std::string{}, {84, 46}, {.size = 22});
    _startNpc = addLabel(std::string{}, {400, 140}, {.size = 22});
    _arrow = addPicture("data/activity/yabiao/jiant.png", {600, 136});
    _endNpc = addLabel(std::string{}, {660, 140}, {.size = 24});
    _left = addButton(
        {"data/activity/yabiao/brush1.png", "data/activity/yabiao/brush2.png", "data/activity/yabiao/brush3.png"},
        {470, 20}, &XYaBiao::onButtonLeft);
    _right = addAniButton(*this, {"data/activity/yabiao/receive1.png", "data/activity/yabiao/receive2.png"}, {700, 20},
                          [this] { onButtonClickRight(); });
    addButton({"data/commonui/help1.png", "data/commonui/help2.png"}, {30, 540}, &XYaBiao::onButtonHelp);
    addButton({"data/commonui/familytip1.png", "data/commonui/familytip2.png"}, {100, 540},
              &XYaBiao::onButtonFamilyTip);
    // What the buttons do is decided from _panel, which holds nothing from the server yet;
    // recv_biaoche_panel enables them.
    _left->setEnable(false);
    _right->setEnable(false);
    return true;
}

XAniButton* XYaBiao::rightButton() const {
    // The cast relies on _right being the button that addAniButton made in init.
    return static_cast<XAniButton*>(_right);
}

void XYaBiao::send_biaoche_panel() {
    features::sendMessage(proto::m_biaoche_panel_tos{});
}

void XYaBiao::send_biaoche_refresh_color() {
    // Tested here so that a draw that cannot be paid opens the recharge prompt and sends nothing.
    // A purse equal to the price passes.
    if (purse() < _row->price) {
        if (auto* prompt = XRechargeTipsLayer::create()) prompt->show();
        return;
    }
    features::sendMessage(proto::m_biaoche_refresh_color_tos{});
}

void XYaBiao::send_biaoche_accept() {
    auto* box = XTipsLayer::create();
    if (box == nullptr) return;
    // The request leaves only from the OK callback, and the panel changes only when the reply
    // arrives. The callback captures nothing, so it does not depend on this panel still being
    // open.
    box->setup(text(kAcceptAsk), TIPS_OK_CANCEL, [] { features::sendMessage(proto::m_biaoche_accept_tos{}); }, {});
    box->show();
}

void XYaBiao::send_biaoche_goto() {
    features::sendMessage(proto::m_biaoche_goto_tos{});
}

void XYaBiao::send_biaoche_give_up() {
    auto* box = XTipsLayer::create();
    if (box == nullptr) return;
    box->setup(text(kGiveUpAsk), TIPS_OK_CANCEL, [] { features::sendMessage(proto::m_biaoche_give_up_tos{}); }, {});
    box->show();
}

void XYaBiao::send_biaoche_get_reward() {
    features::sendMessage(proto::m_biaoche_get_reward_tos{});
}

long long XYaBiao::purse() const {
    // The row's price type decides which of the bag's balances count, so the result can be
    // compared directly with _row->price.
    const auto* bag = XBagCache::Instance();
    return escortPurse(_row->pricetype, bag->silver(), bag->gold(), bag->goldBind());
}

int XYaBiao::reward() const {
    // Worked out from the colour, window and reduction held at the moment of the call; changing
    // any of them first changes the amount.
    return escortReward(*_row, _panel.m_color, _window.open, _panel.m_reduce_num);
}

void XYaBiao::recv_biaoche_panel(const proto::m_biaoche_panel_toc& reply) {
    _panel = reply;
    _panelReceived = true;
    setData(_panel.m_color);
    refreshDoubleTime();
    // Called once by hand so the label is filled now and not a second later. It also uses up one
    // second: a window of 60 shows 00:01:00 and leaves 59 for the first timer tick.
    scheduleDoubleTime(0);
    schedule([this](float dt) { scheduleDoubleTime(dt); }, kCountdownKey, 1.0f);
    _left->setEnable(true);
    _right->setEnable(true);
}

void XYaBiao::setRightPictures(const char* normal, const char* pressed) {
    _right->setTexture(XButtonState::Normal, normal);
    _right->setTexture(XButtonState::Pressed, pressed);
}

void XYaBiao::setLeftPictures(const char* normal, const char* pressed, const char* disabled) {
    _left->setTexture(XButtonState::Normal, normal);
    _left->setTexture(XButtonState::Pressed, pressed);
    _left->setTexture(XButtonState::Disabled, disabled);
}

void XYaBiao::showLines(int first, int firstValue, int second, const std::string& secondValue) {
    _line1->setString(features::formatTextId(first, firstValue));
    _line2->setString(features::formatTextId(second, secondValue));
}

// Redraws everything that depends on the escort state, so it can be called again after any change
// to _panel. The colour is a parameter of its own because the marquee passes colours that are only
// being passed over, while _panel already holds the final one.
void XYaBiao::setData(int colour) {
    // The waiting reward puts an animation on this button; it has to come off before another state
    // is drawn or a second one is added.
    rightButton()->removeAni();
    event_money_change();
    const EscortFacts facts{_panel.m_is_yabiao, _panel.m_is_finish, _panel.m_today_num};
    const std::string rewardText = silver(reward());
    // Escorting and RewardWaiting fill both text lines themselves and return. Idle and Done break
    // out to the shared part below, which shows the remaining counts.
    switch (escortState(*_row, facts)) {
        case EscortState::Escorting:
            checkColor(colour);
            _right->setVisible(true);
            _left->setVisible(true);
            setRightPictures("data/activity/yabiao/go1.png", "data/activity/yabiao/go2.png");
            setLeftPictures("data/activity/yabiao/fangqi1.png", "data/activity/yabiao/fangqi2.png",
                            "data/activity/yabiao/fangqi3.png");
            _costIcon->setVisible(false);
            _cost->setString(std::string{});
            showLines(kReductionLine, _panel.m_reduce_num, kRewardLine, rewardText);
            _startNpc->setString(npcName(_row->biaoshi, 0));
            _endNpc->setString(npcName(_row->biaoshi, 1));
            _arrow->setVisible(true);
            return;
        case EscortState::RewardWaiting:
            checkColor(colour);
            _right->setVisible(true);
            setRightPictures("data/activity/yabiao/geted1.png", "data/activity/yabiao/geted2.png");
            bindRewardAni(*rightButton(), {176, 82});
            showLines(kReductionLine, _panel.m_reduce_num, kRewardLine, rewardText);
            _startNpc->setString(std::string{});
            _endNpc->setString(std::string{});
            _cost->setString(std::string{});
            _arrow->setVisible(false);
            _costIcon->setVisible(false);
            return;
        case EscortState::Idle:
            checkColor(colour);
            _left->setVisible(true);
            _right->setVisible(true);
            setLeftPictures("data/activity/yabiao/brush1.png", "data/activity/yabiao/brush2.png",
                            "data/activity/yabiao/brush3.png");
            setRightPictures("data/activity/yabiao/receive1.png", "data/activity/yabiao/receive2.png");
            break;
        case EscortState::Done:
            // With both buttons hidden nothing more can be started, and every cart goes grey, the
            // current colour included.
            _left->setVisible(false);
            _right->setVisible(false);
            for (auto* cart : _carts) {
                cart->setCarGray();
                cart->setLightVisible(false);
            }
            _cost->setString(std::string{});
            _costIcon->setVisible(false);
            break;
    }
    // Both lines show what is left, not what is used: with 3 escorts allowed and 1 made today, the
    // first shows 2.
    _line1->setString(features::formatTextId(kEscortsLeftLine, sat::sub(_row->yb_count, _panel.m_today_num)));
    _line2->setString(features::formatTextId(kSecondLeftLine, sat::sub(_row->jb_count, _panel.m_field7)));
    _startNpc->setString(std::string{});
    _endNpc->setString(std::string{});
    _arrow->setVisible(false);
    // Done has hidden the button and has no price to show, so only Idle goes on to the cost.
    if (!_right->isVisible()) return;
    _costIcon->setVisible(true);
    // Silver goes through the host's formatter and gold is printed as a plain number. Any other
    // price type keeps the icon and text already there.
    if (_row->pricetype == 1) {
        _costIcon->setTexture("data/activity/yabiao/costsilver.png");
        _cost->setString(silver(_row->price));
    } else if (_row->pricetype == 2) {
        _costIcon->setTexture("data/activity/yabiao/costgold.png");
        _cost->setString(std::to_string(_row->price));
    }
}

void XYaBiao::checkColor(int colour) {
    // All carts are reset first, so the previously lit one goes dark without its colour being
    // remembered.
    for (auto* cart : _carts) {
        cart->setLightVisible(false);
        cart->setCarGray();
    }
    // A colour the table does not know lights no cart.
    if (!validColour(colour)) return;
    _carts[colour - 1]->setLightVisible(true);
    _carts[colour - 1]->setCarNormal();
}

void XYaBiao::refreshDoubleTime() {
    _window = data::XGameConfigXml::Instance()->GetYaBiaoDoubleTime();
    _countdown->setTextColor(engine::Color4B(_window.open ? kGreen : kRed));
    // Reads _panel, so the new reply has to be stored before this runs. The status picture depends
    // on the window, on whether today's escorts are used up and on whether one is under way.
    const bool usedUp = _panel.m_today_num >= _row->yb_count;
    _statusPicture = doubleWindowPicture(_window, usedUp, _panel.m_is_yabiao);
    _status->setTexture(_statusPicture);
}

void XYaBiao::scheduleDoubleTime(float) {
    _countdown->setString(clock(_window.seconds));
    // The value is shown before it is lowered, so zero gets its own second: from 1 the ticks show
    // 00:00:01, then 00:00:00, and that second tick reaches -1 and reads the next window.
    if (--_window.seconds < 0) refreshDoubleTime();
}

void XYaBiao::event_money_change() {
    // The money listener is registered in the constructor, before init sets the row.
    if (_row == nullptr) return;
    // The same comparison as in send_biaoche_refresh_color, so a red price means the draw would be
    // refused there.
    _cost->setTextColor(engine::Color4B(purse() < _row->price ? kRed : engine::Color3B::WHITE));
}

void XYaBiao::onButtonLeft() {
    // The pictures set in setData follow the same flag: give up while escorting, otherwise draw a
    // new colour.
    if (_panel.m_is_yabiao) return send_biaoche_give_up();
    send_biaoche_refresh_color();
}

void XYaBiao::onButtonClickRight() {
    // A finished escort is paid out only when none is under way; the other cases walk to an NPC.
    if (_panel.m_is_finish && !_panel.m_is_yabiao) return send_biaoche_get_reward();
    // A route the row does not name is not walked.
    const int npc = escortNpc(_row->biaoshi, _panel.m_is_yabiao ? 1 : 0);
    if (npc != 0) items::itemsHost().runLink("event:gotonpc," + std::to_string(npc));
}

void XYaBiao::onButtonHelp() {
    welfareHost().openHelp(kHelpId);
}

std::string XYaBiao::familyTipText() const {
    const auto* family = XFamilyCache::Instance()->record();
    if (family == nullptr || family->m_summary.m_family_id <= 0) return text(kNoFamilyTip);
    for (const auto& skill : family->m_self_info.m_skills) {
        // A skill counts only up to the family's level: learned to 7 in a family of level 5, it
        // shows the row of level 5.
        const int level = std::min(skill.m_level, family->m_summary.m_level);
        const auto* row = data::XFamilySkillXml::Instance()->getData(skill.m_skill_id, level);
        if (row == nullptr || row->skillid != kMissionSkill) continue;
        // Only the part before the first '&' is shown; without one, find returns npos and substr
        // keeps the whole text.
        const std::string effect = row->effect.substr(0, row->effect.find('&'));
        return "[" + row->name + "]:" + effect;
    }
    // Reached when no skill of the wanted kind has a row, which gives the same tip as having no
    // family.
    return text(kNoFamilyTip);
}

void XYaBiao::onButtonFamilyTip() {
    if (auto* box = XTipsLayer::create()) {
        box->setup(familyTipText(), TIPS_OK, {}, {});
        box->show();
    }
}

void XYaBiao::recv_biaoche_refresh_color(const proto::m_biaoche_refresh_color_toc& reply) {
    // The start and the step count come from the old colour, so both must be taken before
    // _panel.m_color is overwritten below.
    _marqueePosition = _panel.m_color;
    _marqueeSteps = marqueeSteps(_panel.m_color, reply.m_color);
    // Keeps a second draw from being started while the light is still moving; scheduleMarquee
    // enables the button again.
    _left->setEnable(false);
    schedule([this](float dt) { scheduleMarquee(dt); }, kMarqueeKey, 0.1f);
    _panel.m_color = reply.m_color;
    if (reply.m_color == kEscortColours) features::toastText(kTopColour);
}

void XYaBiao::scheduleMarquee(float) {
    // One step per tick, then one more tick to finish: 3 steps at 0.1 seconds end on the fourth
    // tick, after about 0.4 seconds. Only that last tick names the colour and stops the timer.
    if (_marqueeSteps > 0) {
        _marqueePosition = marqueeNext(_marqueePosition);
        setData(_marqueePosition);
        --_marqueeSteps;
        return;
    }
    _left->setEnable(true);
    if (validColour(_panel.m_color)) features::toastText(textIdAt(kColourToastBase, _panel.m_color).value);
    unschedule(kMarqueeKey);
}

void XYaBiao::recv_biaoche_accept(const proto::m_biaoche_accept_toc&) {
    _panel.m_is_yabiao = true;
    // The count is raised locally instead of asking for the panel again. The cap keeps it within
    // the row's limit: with 3 allowed, 2 becomes 3 and 3 stays 3.
    _panel.m_today_num = std::min(sat::add(_panel.m_today_num, 1), _row->yb_count);
    setData(_panel.m_color);
}

void XYaBiao::recv_biaoche_give_up(const proto::m_biaoche_give_up_toc& reply) {
    // The reply brings the colour for the next escort. The daily count is left alone, so giving up
    // does not return the attempt here.
    _panel.m_color = reply.m_color;
    _panel.m_is_yabiao = false;
    setData(_panel.m_color);
}

void XYaBiao::recv_biaoche_goto(const proto::m_biaoche_goto_toc&) {
    // The reply's content is not used; the whole state is fetched again.
    send_biaoche_panel();
}

void XYaBiao::recv_biaoche_get_reward(const proto::m_biaoche_get_reward_toc& reply) {
    proto::p_goods silverGoods;
    silverGoods.m_type_id = 91000001;
    // The gain shown is worked out here, since only a colour is taken from the reply. It must come
    // before m_color is replaced below, or it would be the amount for the next cart.
    silverGoods.m_amount = reward();
    if (const auto* item = data::XItemXml::Instance()->getData(silverGoods.m_type_id)) {
        silverGoods.m_quality = item->quality;
    }
    items::itemsHost().showGoodsGain({silverGoods});
    _panel.m_color = reply.m_color;
    // The screen is not redrawn here; the fresh panel reply does that through setData.
    send_biaoche_panel();
}

}  // namespace activities

namespace {

constexpr int kAccept = 1000;
constexpr int kGoToCart = 1001;

// The dungeon hub builds its arena and world-boss pages through these.
[[maybe_unused]] const bool pagesMade = [] {
    activities::XDungeon::setPageMaker(activities::kPageArena, [] { return activities::XHSLJPage::create(); });
    activities::XDungeon::setPageMaker(activities::kPageWorldBoss, [] { return activities::XFYZQPage::create(); });
    return true;
}();

}  // namespace

namespace nav {

void openEscort() {
    if (auto* escort = activities::XYaBiao::create()) escort->push();
}

void openEscortFromNpc(int action) {
    auto* escort =
        dynamic_cast<activities::XYaBiao*>(LayerManager::Instance()->getDialogByTag(activities::XYaBiao::kTag));
    if (escort == nullptr) {
        escort = activities::XYaBiao::create();
        if (escort == nullptr) return;
        escort->push();
    }
    // Other action codes just bring up the panel. Accepting still asks for confirmation, while
    // going to the cart is sent at once.
    if (action == kAccept) escort->send_biaoche_accept();
    if (action == kGoToCart) escort->send_biaoche_goto();
}

}  // namespace nav
