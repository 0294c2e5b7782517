/*
 * Runs a sweep from the press to the shown result. The result screen sends the request, fills
 * itself from the reply and can sweep again from the same screen, so every reply rebuilds what the
 * one before left. While the cool-down runs, a new sweep passes through the token dialog, which
 * opens a fresh result screen on top, unless _skipTips is set. Attempts, resets and the guaranteed
 * drop are judged by the shared story rules, and a used-up dungeon leads to the reset offer.
 */
#include "features/activities/dungeons/story_sweep.h"

#include "data/dungeon_tables.h"
#include "data/item_table.h"
#include "data/table_context.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/dungeon_host.h"
#include "features/activities/dungeons/story_rules.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "platform/engine/action.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_tos.h"
#include "protocol/messages/dungeon_arena/p_role_jh_gq_info.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "ui/animation_builders.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace activities {

namespace {

constexpr TextId kTitle{14000004};
constexpr TextId kDropsCaption{11000059};
constexpr TextId kTokenTitle{11000639};
constexpr TextId kDoNotAsk{11000636};
constexpr TextId kCost{11002058};
constexpr TextId kNoToken{11000374};
constexpr TextId kResetOffer{11000055};
// The drop list is padded with empty cells up to this number.
constexpr int kCells = 6;
constexpr int kFightMailPage = 3;
constexpr float kAmountSize = 30;
// The token dialog's name plate, from x 270, and the name's size on it.
constexpr float kPlateWidth = 170;
constexpr float kNameSize = 26;
/// From the silver amount's start to the experience icon.
constexpr float kSilverRoom = 220;

}  // namespace

// --- Result screen -------------------------------------------------------------------------------------------------

XJHLLShaoDangLayer* XJHLLShaoDangLayer::create() {
    return createScreen<XJHLLShaoDangLayer>();
}

// The listener is registered on construction, so it is in place before saoDang() sends the request
// and before the screen is pushed.
XJHLLShaoDangLayer::XJHLLShaoDangLayer() {
    setTag(kTag);
    listen(&XJHLLShaoDangLayer::recv_jh_fb_sao_dang);
}

bool XJHLLShaoDangLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/dungeon/challange.png", {810, 400});
    _light = addPicture("data/dungeon/roll1.png", centre(480, 330), -1);
    // Above the title, in the dialog's empty upper half: at the light's height it covered the silver and experience.
    addPicture("data/dungeon/shaodang.png", centre(480, 440));
    _title = addLabel(std::string{}, {373, 365}, {.size = 30});
    addPicture("data/dungeon/silver.png", {250, 304});
    _silver = addLabel(std::string{}, {330, 312}, {.size = kAmountSize, .color = engine::Color3B::WHITE});
    addPicture("data/dungeon/exp.png", {560, 304});
    _exp = addLabel(std::string{}, {640, 312}, {.size = 30});
    addLabel(kDropsCaption, {145, 255}, {.size = 30});
    auto* box = addPicture("data/dungeon/listbox.png", XPlace({480, 190}, {0.5f, 0.5f}));
    const engine::Size boxSize = box->getContentSize();
    // One glow sits on the top edge of the list box and one on the bottom edge, both centred
    // across its width.
    for (float y : {boxSize.height, 0.0f}) {
        auto* glow = XSprite::create();
        glow->setPosition({boxSize.width / 2, y});
        if (auto* animate = XCreateAnimateByPlists("equipsget", 0.2f)) {
            glow->runAction(engine::RepeatForever::create(animate));
        }
        box->addChild(glow, 1);
    }
    _drops = addList({150, 130, 650, 110}, {100, 110}, 1, {10, 0});
    _drops->_horizontal = true;
    _cooldownLabel = addLabel(std::string{}, centre(353, 35), {.size = 24, .color = {230, 60, 50}});
    _cooldownLabel->setVisible(false);
    addButton({"data/dungeon/jhll/jxsd1.png", "data/dungeon/jhll/jxsd2.png"}, {265, 60},
              &XJHLLShaoDangLayer::OnButtonClickSd);
    addButton({"data/dungeon/gotoget1.png", "data/dungeon/gotoget2.png"}, {510, 60},
              &XJHLLShaoDangLayer::OnButtonClickSdClose);
    return true;
}

std::string XJHLLShaoDangLayer::titleText() const {
    return _title->getString();
}
std::string XJHLLShaoDangLayer::silverText() const {
    return _silver->getString();
}
std::string XJHLLShaoDangLayer::expText() const {
    return _exp->getString();
}
std::string XJHLLShaoDangLayer::cooldownText() const {
    return _cooldownLabel->getString();
}
bool XJHLLShaoDangLayer::cooldownShown() const {
    return _cooldownLabel->isVisible();
}

void XJHLLShaoDangLayer::send_jh_fb_sao_dang(int dungeonId) {
    proto::m_jh_fb_sao_dang_tos request;
    request.m_dungeon_id = dungeonId;
    features::sendMessage(request);
}

void XJHLLShaoDangLayer::action() {
    // Each reply calls this again. Without the stop, a second endless rotation would be added to
    // the first and the light would turn faster after every sweep.
    _light->stopAllActions();
    _light->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360)));
}

// Can run many times on one screen, as sweeping again keeps it open. The old drops and the old
// timer therefore have to go before the new ones are set up.
void XJHLLShaoDangLayer::recv_jh_fb_sao_dang(const proto::m_jh_fb_sao_dang_toc& reply) {
    _drops->reset();
    action();
    _title->setString(formatText(kTitle, reply.m_sweep_num));
    // A long amount ("12 silver 40 copper") takes a smaller size, down to 20, so that it ends before the experience
    // icon.
    const std::string silver = items::itemsHost().formatSilver(reply.m_silver);
    // Starts from the full size for each reply, so a short amount after a long one is large again.
    // If the width follows the size, a text 250 wide at 30 ends at 26, where it takes about 217 of
    // the 220. At 20 the loop stops, whether or not the text fits.
    float size = kAmountSize;
    while (size > 20 && XTextNode::measure(silver, size) > kSilverRoom) size -= 1;
    _silver->setFontSize(size);
    _silver->setString(silver);
    _exp->setString(formatText("%d", reply.m_exp));
    const auto* table = data::XItemXml::Instance();
    int cells = 0;
    for (const auto& drop : reply.m_drops) {
        // A drop of a type this client doesn't know is left out; the rest of the reply still shows.
        const auto* item = table->getData(drop.m_type_id);
        if (item == nullptr) continue;
        auto* cell = items::XBagItem::create(100, 100);
        // The type and number come from the reply, while quality and sub-quality are looked up in
        // the item table. That is why a drop without a table row can't be shown.
        cell->setGoodsData(drop.m_type_id, drop.m_num, item->quality, item->sub_quality, false, items::kCellAmount);
        _drops->addItem(cell);
        ++cells;
    }
    // Four shown drops get two empty cells, while six or more get none. Skipped drops are not
    // counted, so they leave no gap.
    for (; cells < kCells; ++cells) _drops->addItem(items::XBagItem::create(100, 100));

    const long long now = data::tableContext().serverTime();
    // The reply gives the end of the cool-down as a server time. It is turned into seconds left,
    // and an end that has already passed counts as 0.
    _cooldown = reply.m_sao_dang_time > now ? static_cast<int>(reply.m_sao_dang_time - now) : 0;
    // Null for a dungeon the table doesn't have; the countdown and the sweep-again button both
    // test for that.
    _dungeon = data::XDungeonXml::Instance()->getDungoenData(reply.m_dungeon_id);
    // A countdown from an earlier reply is stopped first, so that its ticks don't run on against
    // the new value or a hidden label.
    unschedule("sweepCooldown");
    _cooldownLabel->setVisible(false);
    // The countdown is shown just for a cool-down that may be skipped. _cooldown keeps its value
    // in the other case too, and the sweep-again button still reads it.
    if (_cooldown > 0 && _dungeon != nullptr && cooldownSkippable(*_dungeon)) {
        _cooldownLabel->setVisible(true);
        _cooldownLabel->setString(hms(_cooldown));
        schedule([this](float) { updataTZ(); }, "sweepCooldown", 1.0f);
    }
    // Taken from the held progress and not from this reply. The sweep-again button works with this
    // stored number until the next reply.
    if (_dungeon != nullptr) _attempts = attemptsLeft(*_dungeon);
}

// Writes the time first and counts down afterwards. From 3 the ticks write 3, 2, 1 and 0, and the
// tick that finds 0 stops the timer and hides the label. The same happens early once the cool-down
// may no longer be skipped.
void XJHLLShaoDangLayer::updataTZ() {
    _cooldownLabel->setString(hms(_cooldown));
    if (_cooldown > 0 && _dungeon != nullptr && cooldownSkippable(*_dungeon)) {
        --_cooldown;
        return;
    }
    unschedule("sweepCooldown");
    _cooldownLabel->setVisible(false);
}

void XJHLLShaoDangLayer::openBag() {
    nav::openBag();
}

// The checks run in a fixed order: room for fight mails, attempts, stamina, then the cool-down and
// the guaranteed drop. The first one that fails shows its message or dialog and ends the press, so
// one press brings up at most one of them.
void XJHLLShaoDangLayer::OnButtonClickSd() {
    if (dungeonHost().fightMailCount() >= kFightMailLimit) return features::toastText(kTextMailFull);
    // Before a first answer there is no dungeon to sweep again.
    if (_dungeon == nullptr) return;
    const auto answer = noAttempts(*_dungeon, _attempts);
    switch (answer.what) {
        case XNoAttempts::Go:
            break;
        case XNoAttempts::CannotReset:
            return features::toastText(kTextCannotReset);
        case XNoAttempts::ResetsUsed:
            return features::toastText(kTextResetsUsed);
        case XNoAttempts::OfferReset:
            if (auto* offer = XJHLLTipsLayer::create()) {
                offer->ShiwRestCountTips(_dungeon->dungeon, answer.gold, answer.resetsLeft);
                offer->show();
            }
            return;
    }
    // Stamina equal to the cost is enough. Below it, a role with potions is asked whether to open
    // the bag, and one without gets the purchase dialog; in both cases the sweep has to be pressed
    // again.
    if (XRoleCache::Instance()->_role.m_attr.m_cur_energy < _dungeon->tili_cost) {
        const int potions = items::XBagCache::Instance()->GetGoodsAmountByTypeId(kStaminaPotion);
        if (potions <= 0) {
            if (auto* buy = XBuyTiliTipsLayer::create()) buy->show();
            return;
        }
        auto* box = XTipsLayer::create();
        box->setup(
            formatText(TextId{kTextPotion}, potions), TIPS_OK_CANCEL, [this] { openBag(); }, [] {});
        box->show();
        return;
    }
    // Worked out anew on each press, because the clear count in the held progress decides it and
    // may have moved since the last sweep.
    if (_dungeon->boo_goods_dorp > 0) _guaranteed = guaranteedNext(*_dungeon);
    // The id is copied for the callback below: _dungeon can change with a reply that arrives while
    // the box is open.
    const int id = _dungeon->dungeon;
    // The token dialog receives the guaranteed flag and asks that question itself, so this branch
    // has to end the press. Otherwise the question below would come up as well.
    if (_cooldown > 0 && !XJHLLShaoDangTips::_skipTips) {
        if (auto* tips = XJHLLShaoDangTips::create()) {
            tips->setItem(id, _guaranteed);
            tips->show();
        }
        return;
    }
    if (_guaranteed) {
        auto* box = XTipsLayer::create();
        box->setup(
            textOf(TextId{kTextGuaranteed}), TIPS_OK_CANCEL, [this, id] { send_jh_fb_sao_dang(id); }, [] {});
        box->show();
        return;
    }
    send_jh_fb_sao_dang(id);
}

void XJHLLShaoDangLayer::OnButtonClickSdClose() {
    nav::openMail(kFightMailPage);
    close();
}

// --- Token dialog --------------------------------------------------------------------------------------------------

XJHLLShaoDangTips* XJHLLShaoDangTips::create() {
    return createScreen<XJHLLShaoDangTips>();
}

bool XJHLLShaoDangTips::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screensmall.png");
    addLabel(kTokenTitle, centre(225, 260), {.size = 30});
    _cell = items::XBagItem::create(100, 100);
    _cell->setPosition({160, 120});
    addChild(_cell, 5);
    // The shared name plate is stretched over the name's line.
    if (auto* plate = addPicture("data/commonui/namebg.png", {270, 182})) {
        const engine::Size size = plate->getContentSize();
        if (size.width > 0 && size.height > 0) plate->setScale(kPlateWidth / size.width, 34 / size.height);
    }
    _name = addLabel(std::string{}, {285, 185}, {.size = kNameSize});
    _cost = addLabel(std::string{}, {285, 130}, {.size = 24});
    _check = XCheckBox::create();
    _check->setup(engine::Vec2{50, 90}, "data/setting/check1.png", "data/setting/check2.png", "");
    // The flag is static, so a new dialog opens with the tick the last one left.
    _check->setSelected(_skipTips);
    _check->setTarget([this](engine::Node*) { onCheckBoxSkipTips(); });
    addChild(_check, 10);
    addLabel(kDoNotAsk, {110, 96}, {.size = 22});
    addButton({"data/commonui/askok1.png", "data/commonui/askok2.png"}, {50, 18}, &XJHLLShaoDangTips::onButtonOK);
    addButton({"data/commonui/askcancel1.png", "data/commonui/askcancel2.png"}, {240, 18},
              &XJHLLShaoDangTips::onButtonCancel);
    return true;
}

// Has to be called before show(): it sets the dungeon, the token count and the texts, which init()
// leaves empty.
void XJHLLShaoDangTips::setItem(int dungeonId, bool guaranteed) {
    _dungeon = dungeonId;
    _guaranteed = guaranteed;
    const auto* item = data::XItemXml::Instance()->getData(kToken);
    const auto held = items::XBagCache::Instance()->GetBagGoodInfoByTypeId(kToken);
    // The bag's record counts as a token just when it carries the token's type id; anything else
    // means none are held.
    _owned = held.m_type_id == kToken ? held.m_amount : 0;
    _token = held;
    // The type is set again so that the cell shows the token with amount 0 even when the bag has
    // none.
    _token.m_type_id = kToken;
    _token.m_amount = _owned;
    if (item != nullptr) {
        _token.m_quality = item->quality;
        // A long name is set smaller to stay on its plate, clear of the plate's rounded end.
        _name->setFontSize(kNameSize);
        _name->setString(item->name);
        _name->shrinkToWidth(270 + kPlateWidth - 285 - 10, 16);
    }
    _cell->setGoodsData(_token, items::kCellAmount);
    _cost->setString(formatText("%s%d", textOf(kCost), 1));
}

// The screen is created before the request is sent, because its constructor registers the listener
// for the reply. It is static so that a callback can start a sweep after the token dialog has
// gone.
void XJHLLShaoDangTips::saoDang(int dungeonId) {
    auto* result = XJHLLShaoDangLayer::create();
    if (result == nullptr) return;
    result->send_jh_fb_sao_dang(dungeonId);
    result->push();
}

// The dialog closes on every path, also when no token is held or the guaranteed question has just
// been opened on top.
void XJHLLShaoDangTips::onButtonOK() {
    if (_owned < 1) {
        features::toastText(kNoToken.value);
    } else if (_guaranteed) {
        auto* box = XTipsLayer::create();
        // The callback takes a copy of the id and not the dialog, which is already closed when the
        // player answers.
        const int id = _dungeon;
        box->setup(
            textOf(TextId{kTextGuaranteed}), TIPS_OK_CANCEL, [id] { saoDang(id); }, [] {});
        box->show();
    } else {
        saoDang(_dungeon);
    }
    close();
}

void XJHLLShaoDangTips::onButtonCancel() {
    // Cancelling also takes back the tick, so the next sweep during a cool-down asks again.
    _skipTips = false;
    close();
}

// The flag changes as soon as the box is tapped, without waiting for OK. It is shared by all
// sweeps in the running game, whichever dungeon they are for.
void XJHLLShaoDangTips::onCheckBoxSkipTips() {
    _skipTips = !_skipTips;
    _check->setSelected(_skipTips);
}

// --- Reset offer ---------------------------------------------------------------------------------------------------

XJHLLTipsLayer* XJHLLTipsLayer::create() {
    return createScreen<XJHLLTipsLayer>();
}

// Fills the box with the price and the resets left but doesn't open it; the caller calls show()
// afterwards.
void XJHLLTipsLayer::ShiwRestCountTips(int dungeonId, int gold, int resetsLeft) {
    _dungeon = dungeonId;
    _gold = gold;
    std::string text = formatText(kResetOffer, gold, resetsLeft);
    if (text.size() > 127) text.resize(127);
    setup(
        text, TIPS_OK_CANCEL, [this] { RestCountCallBack(); }, [] {});
}

}  // namespace activities
