/*
 * Shows one stronghold and starts fights and sweeps in its dungeons. setGoodsInfo() sorts the
 * stronghold's dungeons onto an easy and an expert tab, and picking a tab runs showDungeon(),
 * which fills the whole dialog from the tables and the held progress. It also stores the attempts,
 * cool-down and guaranteed flag that the fight and sweep buttons decide by. A fight is requested
 * from here, while a sweep is handed to the result screen, whose reply this dialog hears too in
 * order to restart its own countdown.
 */
#include "features/activities/dungeons/stronghold_detail.h"

#include "data/dungeon_tables.h"
#include "data/game_config.h"
#include "data/table_context.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/dungeon_host.h"
#include "features/activities/dungeons/story_rules.h"
#include "features/activities/dungeons/story_sheets.h"
#include "features/activities/dungeons/story_sweep.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "platform/engine/action.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_toc.h"
#include "protocol/messages/dungeon_arena/p_role_jh_gq_info.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "ui/animation_builders.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace activities {

namespace {

constexpr TextId kBusy{11005340};
constexpr TextId kEscorting{11002070};
constexpr TextId kStalling{11000229};
constexpr int kStateEscortBlocked = 8;
constexpr int kExpItem = 91000000;
constexpr int kSilverItem = 91000001;
constexpr float kStarY = 496;
constexpr float kStarX[] = {190, 222, 254};
constexpr float kDropScale = 0.8f;

bool stalling(int status) {
    return status == 5 || status == 9;
}

data::XDungeonData* dungeonOf(int id) {
    return data::XDungeonXml::Instance()->getDungoenData(id);
}

}  // namespace

XJHLLInfo* XJHLLInfo::create() {
    return createScreen<XJHLLInfo>();
}

// The sheets are taken here and not in init(), because init() already looks up sprite frames by
// name.
XJHLLInfo::XJHLLInfo() {
    setTag(kTag);
    listen(&XJHLLInfo::recv_jh_fb_sao_dang);
    listen(&XJHLLInfo::recv_jh_fb_enter);
    // Opened by a link the map's sheets may not be loaded: the dialog holds them itself.
    holdStorySheets();
}

XJHLLInfo::~XJHLLInfo() {
    releaseStorySheets();
}

bool XJHLLInfo::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addPicture("data/dungeon/jhll/frame.png", {20, 20});
    _title = addLabel(std::string{}, centre(480, 585), {.size = 30});
    addPicture("data/commonui/line1.png", {30, 470});
    addPicture("data/commonui/line1.png", {30, 240});
    _group = XTabButtonGroup::create();
    // Builds a tab in the shared group, with the pressed picture used for its last two states. The
    // click is passed as a member function, so both tabs can share one callback body.
    auto addTab = [this](engine::Vec2 at, const char* normal, const char* pressed, void (XJHLLInfo::*onClick)()) {
        auto* tab = XTabButton::create();
        tab->setup(at, normal, pressed, pressed);
        tab->setGroup(_group);
        tab->_callback = [this, onClick](engine::Node*) {
            (this->*onClick)();
            return true;
        };
        addChild(tab, 10);
        return tab;
    };
    _easyTab =
        addTab({30, 548}, "data/dungeon/jhll/easy1.png", "data/dungeon/jhll/easy2.png", &XJHLLInfo::onButtonEasy);
    _hardTab = addTab({180, 548}, "data/dungeon/jhll/gaoshou1.png", "data/dungeon/jhll/gaoshou2.png",
                      &XJHLLInfo::onButtonHard);
    // Stays hidden until setGoodsInfo() finds an expert dungeon that may be shown.
    _hardTab->setVisible(false);
    addButton({"data/dungeon/jhll/btnequip1.png", "data/dungeon/jhll/btnequip2.png"}, {290, 30},
              &XJHLLInfo::OnButtonClickEquips);
    _sweep = addButton(
        {"data/dungeon/jhll/saodang1.png", "data/dungeon/jhll/saodang2.png", "data/dungeon/jhll/saodang3.png"},
        {445, 30}, &XJHLLInfo::onButtonSaoDang);
    addButton({"data/dungeon/jhll/fight1.png", "data/dungeon/jhll/fight2.png"}, {750, 30}, &XJHLLInfo::onButtonFight);

    if (auto* icon = XSprite::createWithSpriteFrameName("data_uiframe_dungeon_tili2.png")) {
        icon->setAnchorPoint({0, 0});
        icon->setPosition({700, 548});
        addChild(icon, 5);
    }
    _stamina = addLabel(std::string{}, {750, 556}, {.size = 24});
    // Possible this early because refresh() touches no label but _stamina, created just above.
    refresh();
    addPicture("data/dungeon/jhll/score.png", {40, 484});
    // The stars start without a picture. showDungeon() gives them their animation, which depends
    // on the difficulty chosen.
    for (int i = 0; i < 3; ++i) {
        _stars[i] = XSprite::create();
        _stars[i]->setPosition({kStarX[i], kStarY});
        _stars[i]->setVisible(false);
        addChild(_stars[i], 5);
    }
    addPicture("data/dungeon/jhll/cost.png", {330, 484});
    _cost = addLabel(std::string{}, {440, 490}, {.size = 24});
    addPicture("data/dungeon/jhll/count.png", {560, 484});
    _count = addLabel(std::string{}, {670, 490}, {.size = 24});
    addPicture("data/dungeon/jhll/difang.png", {40, 428});
    _enemies = addRichEdit({100, 330, 820, 90}, 22, 0xFFFFFF);
    addPicture("data/dungeon/jhll/shuxing.png", {40, 318});
    _attributes = addRichEdit({100, 250, 820, 60}, 22, 0xFFFFFF);
    addPicture("data/dungeon/jhll/dropmust.png", {40, 210});
    _exp = items::XBagItem4::create();
    // The two fixed drops stand 90 apart: drawn at the random drops' scale, so that they do not overlap.
    _exp->setScale(kDropScale);
    _exp->setPosition({90, 115});
    addChild(_exp, 5);
    _silver = items::XBagItem4::create();
    _silver->setScale(kDropScale);
    _silver->setPosition({180, 115});
    addChild(_silver, 5);
    addPicture("data/dungeon/jhll/droprand.png", {320, 210});
    _randomDrops = addList({320, 115, 590, 120}, {100, 120}, 1, {10, 0});
    _randomDrops->_horizontal = true;
    _randomDrops->setScrollBarVisible(false);
    _dropPicture = addPicture("data/dungeon/jhll/goodsdrop.png", {480, 236});
    _dropPicture->setVisible(false);
    _dropLabel = addLabel(std::string{}, {366, 238}, {.size = 24});
    _cooldownLabel = addLabel(std::string{}, {620, 50}, {.size = 22, .color = {230, 60, 50}});
    _cooldownLabel->setVisible(false);
    // The sprite is null when the frame is missing, so each later use of _attack has to test it
    // first.
    if ((_attack = XSprite::createWithSpriteFrameName("data_uiframe_dungeon_rq.png")) != nullptr) {
        _attack->setPosition({505, 36});
        _attack->setVisible(false);
        addChild(_attack, 6);
    }
    return true;
}

void XJHLLInfo::refresh() {
    const auto& attr = XRoleCache::Instance()->_role.m_attr;
    _stamina->setString(formatText("%d/%d", attr.m_cur_energy, attr.m_max_energy));
}

int XJHLLInfo::starsShown() const {
    int n = 0;
    for (auto* star : _stars) n += star->isVisible() ? 1 : 0;
    return n;
}
std::string XJHLLInfo::attemptsText() const {
    return _count->getString();
}
std::string XJHLLInfo::cooldownText() const {
    return _cooldownLabel->getString();
}
bool XJHLLInfo::cooldownShown() const {
    return _cooldownLabel->isVisible();
}
std::string XJHLLInfo::dropsLeftText() const {
    return _dropLabel->getString();
}

// Call once the dialog is created and before it is pushed. An unknown stronghold leaves the dialog
// without title or dungeon. Otherwise the title comes from the last dungeon the table knows,
// opened or not, since it is set before the checks that skip a dungeon.
void XJHLLInfo::setGoodsInfo(int strongholdId, int /*unused*/) {
    const auto* stronghold = data::XDungeonStrongholdXml::Instance()->getStrongholdData(strongholdId);
    if (stronghold == nullptr) return;
    for (int id : stronghold->dungoens) {
        const auto* dungeon = dungeonOf(id);
        if (dungeon == nullptr) continue;
        _title->setString(dungeon->title);
        // With max_hard 1 a dungeon of difficulty 2 is skipped even if it is opened, and its tab
        // stays hidden.
        if (!dungeon->opened || dungeon->hard > stronghold->max_hard) continue;
        if (dungeon->hard == 1) {
            _easy = id;
            // The dialog starts on the easy dungeon; an expert one just reveals its tab and waits
            // for a tap.
            onButtonEasy();
        } else if (dungeon->hard == 2) {
            _expert = id;
            _hardTab->setVisible(true);
        }
    }
}

void XJHLLInfo::onButtonEasy() {
    showDungeon(_easy, _easyTab);
}

void XJHLLInfo::onButtonHard() {
    showDungeon(_expert, _hardTab);
}

// Fills everything that depends on the difficulty. It runs again on each change of tab, so each
// picture, timer and list of the dungeon shown before must be set anew or cleared here.
void XJHLLInfo::showDungeon(int id, XTabButton* tab) {
    _group->reset();
    tab->setFocus();
    // Set before the lookup, so an id without a table row becomes current as well. The fight and
    // sweep buttons look the id up again and then do nothing.
    _current = id;
    auto* dungeon = dungeonOf(id);
    if (dungeon == nullptr) return;
    _dropPicture->setVisible(false);
    _dropLabel->setString(std::string{});
    // The counter needs a held progress entry. clearsUntilDrop() would treat a missing one as zero
    // clears and give the full count.
    if (dungeon->boo_goods_dorp > 0 && progressEntry(id) != nullptr) {
        _dropPicture->setVisible(true);
        _dropLabel->setString(formatText("%d", clearsUntilDrop(*dungeon)));
    }
    _enemies->setString(dungeon->moster_attr);
    _attributes->setString(dungeon->moster_skill);
    _cost->setString(formatText("%d", dungeon->tili_cost));
    // The label shows the table's timesLeft, while the buttons decide by _attempts, worked out
    // below from the held progress.
    _count->setString(formatText("%d", dungeon->timesLeft));
    _exp->setup(0, kExpItem, dungeon->reward_exp, 1, -1, -1, false, items::kCellAmount);
    _silver->setup(0, kSilverItem, dungeon->reward_silver, 1, -1, -1, false, items::kCellAmount);
    _randomDrops->reset();
    for (int type : dungeon->type_id) {
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setGoodsData(type, 0, 1, 0, false, 0);
        cell->setScale(kDropScale);
        _randomDrops->addItem(cell);
    }
    // These two are snapshots for the buttons. _attempts stays as it is until a tab is shown
    // again, while _cooldown is also counted down by the timer and replaced by a sweep reply.
    _attempts = attemptsLeft(*dungeon);
    _cooldown = sweepCooldown();

    const bool skippable = cooldownSkippable(*dungeon);
    // Three cases: a dungeon not yet passed shows neither the sweep button nor the _attack sprite,
    // a pending box shows the sprite in place of the button, and any other passed dungeon shows
    // the button.
    if (!dungeon->passed) {
        _sweep->setVisible(false);
        if (_attack) _attack->setVisible(false);
    } else if (dungeon->boxPending) {
        _sweep->setVisible(false);
        if (_attack) _attack->setVisible(true);
    } else {
        if (_attack) _attack->setVisible(false);
        _sweep->setVisible(true);
        // Disabled just when a cool-down runs and may not be skipped. With 90 seconds left and
        // skipping allowed it stays enabled, and the press leads to the token dialog.
        _sweep->setEnable(!(!skippable && _cooldown > 0));
    }
    const int sweepMission = data::XGameConfigXml::Instance()->dungonSdTaskid;
    // Has to come after the cases above, because it overrides them: without sweeping in the table,
    // or before the main mission has reached the configured one, the button is hidden even for a
    // passed dungeon.
    if (dungeon->sd_value == 0 || XMissionCache::Instance()->mainMissionID() < sweepMission) _sweep->setVisible(false);

    // Both tabs use one timer name and one label, so the countdown of the tab shown before ends
    // here.
    unschedule("sweepCooldown");
    if (_cooldown > 0 && dungeon->passed && skippable && !dungeon->boxPending) {
        _cooldownLabel->setVisible(true);
        // Called directly so that the time appears at once and not a second later. With 90 left
        // this writes 00:01:30, and the first tick writes 00:01:29.
        updataCD();
        schedule([this](float) { updataCD(); }, "sweepCooldown", 1.0f);
    } else {
        _cooldownLabel->setVisible(false);
    }

    for (int i = 0; i < 3; ++i) {
        // The animation differs by difficulty ("star1" or "star2"), so the old one must stop
        // before the new one starts. With 2 stars the first two are shown and the third is hidden.
        _stars[i]->stopAllActions();
        const bool shown = i < dungeon->stars;
        _stars[i]->setVisible(shown);
        if (!shown) continue;
        if (auto* animate = XCreateAnimateByPlists(formatText("star%d", dungeon->hard), 0.13f)) {
            _stars[i]->runAction(engine::RepeatForever::create(animate));
        }
    }
    _guaranteed = guaranteedNext(*dungeon);
}

// Writes the remaining time, then takes off a second. The call that finds 0 stops the timer and
// hides the label, as does one that finds the cool-down no longer skippable.
void XJHLLInfo::updataCD() {
    _cooldownLabel->setString(hms(_cooldown));
    const auto* dungeon = dungeonOf(_current);
    if (_cooldown > 0 && dungeon != nullptr && cooldownSkippable(*dungeon)) {
        --_cooldown;
        return;
    }
    unschedule("sweepCooldown");
    _cooldownLabel->setVisible(false);
}

// True just when attempts are left or no reset rule stands in the way. In the other cases the
// player has already been told why, so callers simply stop.
bool XJHLLInfo::attemptsAllow() {
    const auto* dungeon = dungeonOf(_current);
    if (dungeon == nullptr) return false;
    const auto answer = noAttempts(*dungeon, _attempts);
    switch (answer.what) {
        case XNoAttempts::Go:
            return true;
        case XNoAttempts::CannotReset:
            features::toastText(kTextCannotReset);
            return false;
        case XNoAttempts::ResetsUsed:
            features::toastText(kTextResetsUsed);
            return false;
        case XNoAttempts::OfferReset:
            if (auto* offer = XJHLLTipsLayer::create()) {
                offer->ShiwRestCountTips(_current, answer.gold, answer.resetsLeft);
                offer->show();
            }
            // Opening the offer still refuses the press, so the fight or sweep doesn't start
            // behind the box.
            return false;
    }
    return false;
}

// Having exactly the cost is enough. On false a dialog is already open: the purchase offer without
// potions, or the question whether to open the bag with them.
bool XJHLLInfo::staminaEnough(int cost) {
    if (XRoleCache::Instance()->_role.m_attr.m_cur_energy >= cost) return true;
    const int potions = items::XBagCache::Instance()->GetGoodsAmountByTypeId(kStaminaPotion);
    if (potions <= 0) {
        if (auto* buy = XBuyTiliTipsLayer::create()) buy->show();
        return false;
    }
    auto* box = XTipsLayer::create();
    box->setup(
        formatText(TextId{kTextPotion}, potions), TIPS_OK_CANCEL, [] { nav::openBag(); }, [] {});
    box->show();
    return false;
}

// Works through the reasons to refuse, from attempts to the role's state, and sends the request at
// the end. _fightPending is set at the start, so a second press can't send a second request while
// the first waits for its answer.
void XJHLLInfo::onButtonFight() {
    if (_fightPending) return;
    _fightPending = true;
    auto* dungeon = dungeonOf(_current);
    // Every refusal lets the next press try again; only a request sent waits for its answer.
    const auto refuse = [this] { _fightPending = false; };
    if (dungeon == nullptr) return refuse();
    if (!attemptsAllow()) return refuse();
    const auto& role = XRoleCache::Instance()->_role;
    if (role.m_attr.m_busy_state > 0) {
        features::toastText(kBusy.value);
        return refuse();
    }
    if (!staminaEnough(dungeon->tili_cost)) return refuse();
    // A dungeon not yet passed may have a start event, which runs in place of the fight. Clearing
    // it in the table lets the next press get past this step, also from a dialog opened later,
    // because the table row is shared.
    if (!dungeon->start_event.empty() && !dungeon->passed) {
        dungeonHost().runLink(dungeon->start_event);
        dungeon->start_event.clear();
        XFBData::Instance()->_returnTarget = kReturnNothing;
        return refuse();
    }
    if (!dungeon->opened) return refuse();
    if (_guaranteed) {
        // Freed before the box opens: cancelling it calls nothing here, and the button would
        // otherwise stay dead.
        refuse();
        auto* box = XTipsLayer::create();
        // The id is copied so that the answer applies to the dungeon that was asked about, even if
        // the tab has changed since.
        const int id = _current;
        box->setup(
            textOf(TextId{kTextGuaranteed}), TIPS_OK_CANCEL, [this, id] { send_jh_fb_enter(id); }, [] {});
        box->show();
        return;
    }
    if (role.m_base.m_is_yabiao || role.m_base.m_status == kStateEscortBlocked) {
        features::toastText(kEscorting.value);
        return refuse();
    }
    if (stalling(role.m_base.m_status)) {
        features::toastText(kStalling.value);
        return refuse();
    }
    send_jh_fb_enter(_current);
}

// Needs no pending flag like the fight's: a sweep opens its own result screen, which sends the
// request and waits for the reply.
void XJHLLInfo::onButtonSaoDang() {
    if (dungeonHost().fightMailCount() >= kFightMailLimit) return features::toastText(kTextMailFull);
    const auto* dungeon = dungeonOf(_current);
    if (dungeon == nullptr || !attemptsAllow() || !staminaEnough(dungeon->tili_cost)) return;
    // Without a running cool-down, or with the token dialog switched off, the sweep goes straight
    // ahead apart from the guaranteed question. Otherwise the token dialog opens and asks that
    // question itself, so the flag is passed along.
    if (_cooldown < 1 || XJHLLShaoDangTips::_skipTips) {
        if (!_guaranteed) return saoDang(_current);
        auto* box = XTipsLayer::create();
        const int id = _current;
        box->setup(
            textOf(TextId{kTextGuaranteed}), TIPS_OK_CANCEL, [this, id] { saoDang(id); }, [] {});
        box->show();
        return;
    }
    if (auto* tips = XJHLLShaoDangTips::create()) {
        tips->setItem(_current, _guaranteed);
        tips->show();
    }
}

void XJHLLInfo::OnButtonClickEquips() {
    nav::openRoleScreen();
}

void XJHLLInfo::send_jh_fb_enter(int dungeonId) {
    proto::m_jh_fb_enter_tos request;
    request.m_dungeon_id = dungeonId;
    features::sendMessage(request);
}

void XJHLLInfo::saoDang(int dungeonId) {
    XJHLLShaoDangTips::saoDang(dungeonId);
}

void XJHLLInfo::recv_jh_fb_enter(const proto::m_jh_fb_enter_toc& reply) {
    // Only a refused entry frees the button. After a success it stays blocked for as long as this
    // dialog lives.
    if (!reply.m_succ) _fightPending = false;
}

// The reply belongs to the result screen, but this dialog may still be open below it, so it
// updates its own count and countdown.
void XJHLLInfo::recv_jh_fb_sao_dang(const proto::m_jh_fb_sao_dang_toc& reply) {
    const auto* dungeon = dungeonOf(_current);
    if (dungeon != nullptr) _count->setString(formatText("%d", dungeon->timesLeft));
    // Cleared first, so that the early return below leaves no old cool-down behind for the sweep
    // button.
    _cooldown = 0;
    const auto* progress = XFBData::Instance()->progress();
    const long long now = data::tableContext().serverTime();
    if (progress == nullptr || progress->m_sao_dang_time == now) return;
    _cooldown = reply.m_sao_dang_time > now ? static_cast<int>(reply.m_sao_dang_time - now) : 0;
    _cooldownLabel->setVisible(true);
    // With nothing left to wait, this call hides the label again at once, and the timer started
    // below ends itself on its first tick.
    updataCD();
    unschedule("sweepCooldown");
    schedule([this](float) { updataCD(); }, "sweepCooldown", 1.0f);
}

}  // namespace activities

namespace nav {

// The id is that of a stronghold, not of a dungeon. The dialog is filled before it is pushed, so
// it appears with its content in place.
void openStoryDungeonInfo(int id) {
    auto* info = activities::XJHLLInfo::create();
    if (info == nullptr) return;
    info->setGoodsInfo(id, 0);
    info->push();
}

}  // namespace nav
