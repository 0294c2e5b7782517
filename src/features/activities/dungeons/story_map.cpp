/*
 * Draws the chapter map of the story dungeon: a strip of chapters on top, the star and silver
 * rewards below it, and the strongholds of the chosen chapter on the map. The constructor asks for
 * the panel; its reply runs recv_jh_fb_panel, which refreshes the strip and hands over to
 * setupChapter, the routine that a tap on another chapter also goes through. setupChapter rebuilds
 * rewards and strongholds from the data tables and may start a party walking to the next fight or
 * a talking maid. The chosen chapter lives in XFBData, so it outlasts the screen and must be set
 * before the map is created. Walk, sounds and sprite sheets are released in the destructor.
 */
#include "features/activities/dungeons/story_map.h"

#include <algorithm>
#include <random>

#include "data/dungeon_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/dungeon_host.h"
#include "features/activities/dungeons/story_sheets.h"
#include "features/activities/dungeons/stronghold_detail.h"
#include "features/activities/reward_effects.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_chapter_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_chapter_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_star_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "ui/animation_builders.h"
#include "ui/layer_manager.h"
#include "ui/sound_manager.h"
#include "ui/text_format.h"

namespace activities {

namespace {

constexpr TextId kNotPassed{11000384};
constexpr TextId kStarsShort{11000376};
constexpr TextId kStarTaken{11000377};
constexpr TextId kNeedMission{11000351};
constexpr TextId kMaidLocked{11000352};
constexpr TextId kLocked{11000052};
constexpr int kHelpId = 21;
constexpr int kTutorialFirstFight = 301;
// Compared with <=, so 29 stars are still short and 30 are enough for the star reward.
constexpr int kFullStars = 29;
constexpr int kMaidStronghold = 1;
constexpr int kSilverItem = 91000001;
constexpr float kFrame = 0.13f;
constexpr float kArrowScale = 0.6f;
// The prize text runs from x 585 towards the claim button at x 720 and ends 12 points short of it: closer, it reads
// as running under the button.
constexpr float kPrizeSize = 22;
constexpr float kPrizeRoom = 123;

std::string frameName(const std::string& name) {
    return "data_uiframe_dungeon_" + name + ".png";
}

// An unknown frame gives an empty sprite instead of null, so callers can set anchors and positions
// without a check.
engine::Sprite* frameSprite(const std::string& frame) {
    auto* sprite = XSprite::createWithSpriteFrameName(frame);
    return sprite != nullptr ? sprite : XSprite::create();
}

/// The prize line: a longer text is set smaller rather than run under the claim button.
void showPrize(XTextNode& label, const std::string& text) {
    // An earlier long text may have left the label shrunk, so the full size is restored before the
    // new text is measured.
    label.setFontSize(kPrizeSize);
    label.setString(text);
    label.shrinkToWidth(kPrizeRoom, 14);
}

// Null when the animation can't be built; callers must test the result before running it, and the
// sprite then simply stays still.
engine::Action* forever(const std::string& animation, float delay) {
    auto* animate = XCreateAnimateByPlists(animation, delay);
    return animate != nullptr ? engine::RepeatForever::create(animate) : nullptr;
}

// One round takes two seconds, out and in again. Stopping it midway leaves the node half faded, so
// whoever stops it has to restore the opacity.
engine::Action* fadeLoop() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)}));
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string staminaText() {
    const auto& attr = XRoleCache::Instance()->_role.m_attr;
    return formatText("%d/%d", attr.m_cur_energy, attr.m_max_energy);
}

}  // namespace

// --- Chapter cell --------------------------------------------------------------------------------------------------

XJHLLItem* XJHLLItem::create() {
    return createScreen<XJHLLItem>();
}

bool XJHLLItem::init() {
    if (!XSelectLayer::init()) return false;
    setContentSize({115, 82});
    _picture = frameSprite(frameName("chapter1"));
    _picture->setAnchorPoint({0, 0});
    addChild(_picture, 1);
    _mask = frameSprite("data_uiframe_dungeon_mask.png");
    _mask->setAnchorPoint({0, 0});
    _mask->setVisible(false);
    addChild(_mask, 2);
    _lock = frameSprite("data_uiframe_dungeon_lock.png");
    _lock->setPosition({57, 41});
    _lock->setVisible(false);
    addChild(_lock, 3);
    _attack = frameSprite("data_uiframe_dungeon_rq.png");
    _attack->setPosition({80, 35});
    _attack->setVisible(false);
    addChild(_attack, 3);
    return true;
}

// Fixes the cell's chapter and picture when the strip is built. The frame name is kept even if the
// frame isn't in the cache, because newChapterTips passes it on to the pop-up; the picture then
// stays at the chapter1 frame from init.
void XJHLLItem::setup(int chapter, const std::string& icon) {
    _chapter = chapter;
    _iconFrame = frameName(icon);
    if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(_iconFrame)) {
        _picture->setSpriteFrame(frame);
    }
}

// Applies the state from the server's panel. The mask marks the current chapter and is held back
// on a locked one, which shows the lock and a grey picture instead. The attack badge stands for a
// pending reward in recv_jh_fb_panel.
void XJHLLItem::setup(bool open, bool current, bool attack) {
    _open = open;
    _mask->setVisible(open && current);
    _lock->setVisible(!open);
    if (!open) grayOut(_picture);
    _attack->setVisible(attack);
}

bool XJHLLItem::maskShown() const {
    return _mask->isVisible();
}
bool XJHLLItem::lockShown() const {
    return _lock->isVisible();
}
bool XJHLLItem::attackShown() const {
    return _attack->isVisible();
}
void XJHLLItem::setMask(bool shown) {
    _mask->setVisible(shown);
}

// Announces a chapter once: its id goes into the list before the pop-up opens, so further panel
// replies find it there and return. _iconFrame must already be set.
void XJHLLItem::newChapterTips() {
    if (contains(_alreadyTipsChapter, _chapter)) return;
    _alreadyTipsChapter.push_back(_chapter);
    if (auto* tips = XJHLLChapterTips::create()) {
        tips->setup(_iconFrame);
        tips->show();
    }
    _picture->runAction(fadeLoop());
    // Sixteen seconds make eight rounds of the two-second fade. The opacity is set back by hand
    // because the loop may be cut off at a dim moment.
    scheduleOnce(
        [this](float) {
            _picture->stopAllActions();
            _picture->setOpacity(255);
        },
        16.0f, "chapterBlink");
}

// --- The map -------------------------------------------------------------------------------------------------------

XJHLL* XJHLL::create() {
    return createScreen<XJHLL>();
}

// Subscribes before sending the request, so that the reply finds its handler. The handlers use
// widgets that init builds, so replies must not be delivered before init has run. The sheets held
// and the item tips switched off here are given back in the destructor; keep the two in step.
XJHLL::XJHLL() {
    setTag(kTag);
    listen(&XJHLL::recv_jh_fb_panel);
    listen(&XJHLL::recv_jh_fb_get_chapter_reward);
    holdStorySheets();
    _openSound = XSoundManager::playEffect("audio/internal/hourse.mp3");
    items::XBagCache::_showNewItemTips = false;
    XFBData::Instance()->send_jh_fb_panel();
}

// Ends a walk that is still under way, since its sound is looped and would otherwise play on after
// the map is gone.
XJHLL::~XJHLL() {
    stopWalk();
    XSoundManager::stopEffect(_openSound);
    releaseStorySheets();
    items::XBagCache::_showNewItemTips = true;
}

// The chapter pop-up is a panel of its own, so it is closed by its tag along with the map.
void XJHLL::close() {
    LayerManager::Instance()->closePanel(XJHLLChapterTips::kTag);
    XPanel::close();
}

// Builds the fixed frame of the screen and one cell per chapter, but no strongholds: those, the
// rewards and the open or locked state wait for the panel reply. The chapter is taken from XFBData
// here, so it has to be chosen before the screen is created.
bool XJHLL::init() {
    if (!XPanel::init()) return false;
    setContentSize({960, 640});
    _chapter = XFBData::Instance()->_chosenChapter;
    _map = addPicture(formatText("data/dungeon/jhll/map%d.png", _chapter), {-170, -64}, -1);
    addPicture("data/dungeon/jhll/chapter_list.png", {40, 500});
    // The arrows flank the chapter strip at its middle, small as on the arena page, so that the right one stays
    // clear of the close button.
    auto* left = addPicture("data/commonui/dir.png", centre(237, 581));
    left->setScale(kArrowScale);
    left->setFlippedX(true);
    addPicture("data/commonui/dir.png", centre(829, 581))->setScale(kArrowScale);
    addPicture("data/dungeon/jhll/title.png", {150, 574});
    addCloseButton({850, 560}, kCloseNormal, kClosePressed, "");
    _chapterList = addList({250, 540, 565, 82}, {115, 82}, 1);
    _chapterList->_horizontal = true;
    _chapterList->setTarget(
        [this](engine::Node* content, int) { onListItemSelected(dynamic_cast<XJHLLItem*>(content)); });
    addPicture("data/dungeon/jhll/chapter_reward.png", {70, 455});
    _title = addLabel(std::string{}, {80, 485}, {.size = 22});
    _starNode = XSprite::create();
    _starNode->setPosition({225, 495});
    addChild(_starNode, 5);
    _starLabel = addLabel(std::string("(?-?)"), {242, 485}, {.size = 22});
    _starCell = items::XBagItem::create(100, 100);
    _starCell->setScale(0.5f);
    _starCell->setPosition({380, 486});
    _starCell->setTarget([this](items::XBagItem*) {
        onBagItemSelect();
        return true;
    });
    addChild(_starCell, 5);
    auto* prize = frameSprite("data_uiframe_dungeon_dtsy.png");
    prize->setAnchorPoint({0, 0});
    prize->setPosition({475, 485});
    addChild(prize, 5);
    // Its right edge against the amount's start, so that the coin does not cover the amount's first letter.
    addPicture("data/commonui/silver.png", XPlace({583, 485}, {1, 0}));
    _silver = addLabel(std::string{}, {585, 485}, {.size = kPrizeSize});
    _taken = frameSprite("data_uiframe_dungeon_ylq.png");
    _taken->setAnchorPoint({0, 0});
    _taken->setPosition({720, 455});
    _taken->setVisible(false);
    addChild(_taken, 5);
    _reward = XAniButton::create();
    _reward->setup(engine::Vec2{720, 462}, "data/dungeon/jhll/geted1.png", "data/dungeon/jhll/geted2.png",
                   "data/dungeon/jhll/geted3.png");
    // Disabled until layoutChapterReward has decided whether there is something to claim.
    _reward->setEnable(false);
    _reward->_callback = [this](engine::Node*) {
        onButtonGet();
        return true;
    };
    addChild(_reward, 10);
    _blocked = frameSprite("data_uiframe_dungeon_yrq.png");
    _blocked->setAnchorPoint({0, 0});
    _blocked->setPosition({720, 455});
    _blocked->setVisible(false);
    addChild(_blocked, 5);
    // Holds what belongs to one chapter, so that setupChapter can clear it in one call without
    // touching the frame around it. Its anchor at zero and its full size let the table's positions
    // be used as screen positions.
    _mapNode = engine::Node::create();
    _mapNode->setContentSize(getContentSize());
    _mapNode->setAnchorPoint({0, 0});
    addChild(_mapNode, 2);
    auto* staminaIcon = frameSprite("data_uiframe_dungeon_tili1.png");
    staminaIcon->setAnchorPoint({0, 0});
    staminaIcon->setPosition({720, 0});
    addChild(staminaIcon, 5);
    _stamina = addLabel(staminaText(), {780, 15}, {.size = 24});
    addButton({"data/commonui/help1.png", "data/commonui/help2.png"}, {905, 445}, &XJHLL::onButtonHelp);

    // Cells are added in the table's order, and recv_jh_fb_panel matches them to records by index
    // alone. Sorting or skipping here would give cells the state of another chapter.
    for (const auto& [id, record] : data::XDungeonChapterXml::Instance()->all()) {
        auto* cell = XJHLLItem::create();
        cell->setup(id, record.icon);
        _chapterList->addItem(cell);
        if (id == _chapter) _chapterList->setListPos(cell);
    }
    return true;
}

void XJHLL::refresh() {
    _stamina->setString(staminaText());
}

// The tag is the stronghold id given in addStronghold. Null for a stronghold that isn't on the
// chapter now shown.
XButton* XJHLL::strongholdButton(int stronghold) const {
    return dynamic_cast<XButton*>(_mapNode->getChildByTag(stronghold));
}

std::string XJHLL::starText() const {
    return _starLabel->getString();
}

std::string XJHLL::silverText() const {
    return _silver->getString();
}

// Brings the strip up to date, then rebuilds the chapter. The chosen chapter is read again,
// because it may have changed in XFBData since init. An answer without any dungeons starts the
// tutorial for the first fight.
void XJHLL::recv_jh_fb_panel(const proto::m_jh_fb_panel_toc& reply) {
    _chapter = XFBData::Instance()->_chosenChapter;
    int index = 0;
    auto* dungeons = data::XDungeonXml::Instance();
    for (auto& [id, record] : data::XDungeonChapterXml::Instance()->all()) {
        // Walks the cells in step with the table, in the order init added them, and stops if the
        // list runs out first.
        auto* cell = dynamic_cast<XJHLLItem*>(_chapterList->getItem(index++));
        if (cell == nullptr) break;
        cell->setup(record.opened, id == _chapter, record.rewardPending);
        cell->_maxHard = record.max_hard;
        cell->_title = record.title;
        cell->_iconFrame = frameName(record.icon);
        if (!record.opened || record.blink_dungeon == 0) continue;
        const auto* blink = dungeons->getDungoenData(record.blink_dungeon);
        // A chapter is announced while its blink dungeon is open but not yet passed. The cell's
        // _iconFrame was set just above, as the pop-up needs it.
        if (blink != nullptr && blink->opened && !blink->passed) cell->newChapterTips();
    }
    setupChapter(_chapter);
    if (reply.m_dungeons.empty()) dungeonHost().showTutorial(kTutorialFirstFight);
}

// Locked chapters and the one already shown are ignored, so a second tap doesn't restart the walk.
// The masks of all cells are cleared first, which keeps a single chapter marked.
void XJHLL::onListItemSelected(XJHLLItem* cell) {
    if (cell == nullptr || !cell->isOpen() || cell->chapter() == _chapter) return;
    for (int i = 0; i < _chapterList->size(); ++i) {
        if (auto* other = dynamic_cast<XJHLLItem*>(_chapterList->getItem(i))) other->setMask(false);
    }
    cell->setMask(true);
    _chapter = cell->chapter();
    setupChapter(_chapter);
}

// Can be called at any time, also with no walk running. It must come before the map node is
// cleared, because the walking step uses the button, plate and label that live there. The null
// party lets addStronghold start a new one.
void XJHLL::stopWalk() {
    unschedule("partyStep");
    _route.clear();
    if (_party != nullptr) {
        _party->removeFromParent();
        _party = nullptr;
    }
    if (_walkSound != 0) XSoundManager::stopEffect(_walkSound);
    _walkSound = 0;
}

// Adds up the silver of the open difficulties, at most three, and stops at the first closed one.
// With silver 100, 200, 300 and difficulties 1 and 2 open, the sum is 300. Difficulties count from
// 1, the list from 0, hence the + 1.
int XJHLL::chapterSilver(const data::XDungeonChapterData& chapter) {
    int sum = 0;
    for (std::size_t i = 0; i < chapter.silver.size() && i < 3; ++i) {
        if (!chapter.isHardOpen(static_cast<int>(i) + 1)) break;
        sum += chapter.silver[i];
    }
    return sum;
}

// Picks which difficulty's star reward to show. The first loop finds the lowest difficulty short
// of 30 stars, or the highest one if none is short; the second shows the first unclaimed reward up
// to it. With max_hard 3, stars 30, 30 and 12 and only the first claimed, n is 3 and difficulty 2
// is shown, ready to claim. Once that is claimed too, difficulty 3 appears greyed with 12 stars.
void XJHLL::layoutStarReward(const data::XDungeonChapterData& chapter) {
    int n = chapter.max_hard == 0 ? 1 : chapter.max_hard;
    for (int d = 1; d <= std::max(chapter.max_hard, 1); ++d) {
        if (chapter.starsOf(d) <= kFullStars) {
            n = d;
            break;
        }
    }
    // The loop of the previous chapter or difficulty has to end first, or two animations would
    // fight over the same sprite.
    _starNode->stopAllActions();
    const auto* progress = XFBData::Instance()->progress();
    // Without progress data nothing counts as claimed.
    const std::vector<int> taken = progress ? progress->m_got_star_reward_ids : std::vector<int>{};
    for (int d = 1; d <= n; ++d) {
        const auto* star = data::XDungeonStarXml::Instance()->getChapterData({chapter.chapter, d});
        if (star == nullptr) return;
        const bool isTaken = contains(taken, star->id);
        // The highest difficulty is shown even when claimed, so the cell has something to show
        // after everything has been collected.
        if (isTaken && d != chapter.max_hard) continue;
        // onBagItemSelect claims by this value, so it must match the reward on display.
        _shownHard = d;
        if (auto* loop = forever(formatText("star%d", d), kFrame)) _starNode->runAction(loop);
        _starLabel->setString(formatText("(%d-30)", chapter.starsOf(d)));
        _starCell->ResetGoodsData();
        if (!star->rewards.empty()) {
            const auto& first = star->rewards.front();
            _starCell->setGoodsData(first.type_id, first.amount, first.quality, first.sub_quality, false,
                                    items::kCellAmount);
        }
        // Grey means a tap brings no reward now: either it has been claimed or stars are missing.
        if (isTaken || chapter.starsOf(d) <= kFullStars) _starCell->SetSpriteBlack();
        return;
    }
}

// Chooses between three views. A pending reward swaps the button for the blocked picture; a
// chapter whose first difficulty isn't open keeps the button, disabled, with a text in place of
// the amount; otherwise the amount is shown and the button glows until the reward is claimed. The
// old glow is removed first, so it can't carry over from another chapter.
void XJHLL::layoutChapterReward(const data::XDungeonChapterData& chapter) {
    _reward->removeAni();
    const int silver = chapterSilver(chapter);
    if (chapter.rewardPending) {
        _taken->setVisible(false);
        _reward->setVisible(false);
        _blocked->setVisible(true);
        showPrize(*_silver, items::itemsHost().formatSilver(silver));
        return;
    }
    _taken->setVisible(false);
    _blocked->setVisible(false);
    _reward->setVisible(true);
    if (!chapter.isHardOpen(1)) {
        _reward->setEnable(false);
        showPrize(*_silver, textOf(kNotPassed));
        return;
    }
    _reward->setEnable(true);
    showPrize(*_silver, items::itemsHost().formatSilver(silver));
    const auto* progress = XFBData::Instance()->progress();
    if (progress != nullptr && contains(progress->m_got_chapter_reward_ids, chapter.chapter)) {
        _reward->setEnable(false);
    } else {
        bindRewardAni(*_reward, {176, 82});
    }
}

// Rebuilds everything that depends on the chapter. Callers set _chapter first, because addMaid and
// the claim handlers read that member and not the parameter. The walk is stopped before the map
// node is emptied, since its step still points at nodes in there.
void XJHLL::setupChapter(int chapter) {
    stopWalk();
    refresh();
    _map->setTexture(formatText("data/dungeon/jhll/map%d.png", chapter));
    auto* record = data::XDungeonChapterXml::Instance()->getData(chapter);
    if (record == nullptr) return;
    _title->setString(record->title);
    layoutStarReward(*record);
    layoutChapterReward(*record);
    _mapNode->removeAllChildren();
    // The maid's frame was a child of the map node, so the pointer is dropped with it;
    // MaidHeadRoll returns on null.
    _maidFrame = nullptr;
    const auto* positions = data::XDungeonPosXml::Instance();
    // Strongholds without a position record are left off the map.
    for (auto* stronghold : data::XDungeonStrongholdXml::Instance()->getStrongholds(chapter)) {
        if (const auto* place = positions->getDungenPosData(stronghold->stronghold)) addStronghold(*stronghold, *place);
    }
    auto& fb = *XFBData::Instance();
    // Written back so that the next panel reply, or a map opened later, starts at the chapter last
    // viewed.
    fb._chosenChapter = chapter;
    fb._storyMapValue1 = 0;
    fb._storyMapValue2 = 0;
}

// Places one stronghold with its plate, name, badges and stars. The plate starts hidden and the
// label empty; they are filled for a passed stronghold, or by startParty for the next one to
// fight. A closed stronghold keeps its button, so that a tap can tell why it is closed.
void XJHLL::addStronghold(data::XDungeonStrongholdData& stronghold, const data::XDungeonPosData& place) {
    auto* button = XButton::create();
    const bool open = stronghold.available;
    const std::string normal = frameName(stronghold.png + "_1");
    // A closed stronghold uses its normal picture for the pressed state too, so it doesn't react
    // visibly to a tap.
    button->setup(engine::Vec2{static_cast<float>(place.posX), static_cast<float>(place.posY)}, normal,
                  open ? frameName(stronghold.png + "_2") : normal, normal, XTextureResType::Frame);
    button->setTag(stronghold.stronghold);
    const int id = stronghold.stronghold;
    // The id is captured by value and the record looked up again on the tap, so the callback
    // doesn't depend on the references passed in here.
    button->_callback = [this, id](engine::Node*) {
        onButtonInfo(id);
        return true;
    };
    _mapNode->addChild(button, 1);
    const engine::Size size = button->getContentSize();
    if (!open) {
        for (const auto& child : button->getChildren()) grayOut(child.get());
        auto* lock = frameSprite("data_uiframe_dungeon_lock.png");
        lock->setAnchorPoint({0, 0});
        lock->setPosition({25, 10});
        button->addChild(lock, 5);
    }
    // Middle of the upper edge, ten points above the button. At 300, 200 with a size of 80 by 60
    // this is 340, 270. The plate hangs down from there, and the label sits at half the plate's
    // height.
    const engine::Vec2 top{place.posX + size.width / 2, place.posY + size.height + 10};
    auto* plate = frameSprite("data_uiframe_dungeon_name.png");
    plate->setAnchorPoint({0.5f, 1});
    plate->setPosition(top);
    plate->setVisible(false);
    _mapNode->addChild(plate, 2);
    auto* label = XTextNode::create(std::string{}, {}, 26);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition({top.x, top.y - plate->getContentSize().height / 2});
    _mapNode->addChild(label, 3);
    if (stronghold.isNew) {
        plate->runAction(fadeLoop());
        label->runAction(fadeLoop());
    }
    if (!stronghold.type_png.empty()) {
        auto* badge = frameSprite(frameName(stronghold.type_png));
        badge->setPosition({place.posX + size.width, place.posY + size.height});
        _mapNode->addChild(badge, 4);
    }
    // The maid stays beside her stronghold until it has earned its first star.
    if (stronghold.type == kMaidStronghold && stronghold.stars == 0) addMaid(place);
    if (stronghold.rewardPending) {
        auto* mark = frameSprite("data_uiframe_dungeon_rq.png");
        mark->setAnchorPoint({1, 0.5f});
        mark->setPosition({place.posX + size.width, place.posY + size.height / 2});
        _mapNode->addChild(mark, 4);
    }
    if (open && stronghold.passed) {
        plate->setVisible(true);
        label->setString(stronghold.name);
        const std::string starFile = formatText("data/dungeon/star%d.png", stronghold.passedCount);
        auto* probe = XSprite::create(starFile);
        const float width = probe != nullptr ? probe->getContentSize().width : 32;
        for (int i = 0; i < stronghold.stars; ++i) {
            auto* star = XSprite::create(starFile);
            if (star == nullptr) break;
            star->setAnchorPoint({0, 0});
            // Centres the row under the button, shifted right by 20. With posX 300, a button 80
            // wide and three stars of width 32, the stars start at 312, 344 and 376.
            star->setPosition({place.posX + size.width / 2 - stronghold.stars * width / 2 + 20 + width * i,
                               static_cast<float>(place.posY)});
            if (auto* loop = forever(formatText("star%d", stronghold.passedCount), kFrame)) star->runAction(loop);
            _mapNode->addChild(star, 4);
        }
    }
    // The party goes to the first open, unpassed stronghold in list order, maid strongholds
    // excepted. The null test keeps it to one party; stopWalk has cleared the previous chapter's.
    if (open && !stronghold.passed && stronghold.type != kMaidStronghold && _party == nullptr) {
        startParty(place, button, plate, label, stronghold.name);
    }
}

// Sends the party along the table's route and holds the button back until it arrives. With fewer
// than two points there is nothing to walk, so the name shows at once and the button stays usable.
void XJHLL::startParty(const data::XDungeonPosData& place, XButton* button, engine::Node* plate, XTextNode* label,
                       const std::string& name) {
    _route = place.route;
    _party = XSprite::create();
    _party->setAnchorPoint({0.5f, 0.3f});
    // Without a route the party stands at the stronghold itself.
    _party->setPosition(_route.empty() ? engine::Vec2{static_cast<float>(place.posX), static_cast<float>(place.posY)}
                                       : engine::Vec2{_route.front().x, _route.front().y});
    // Added to the screen itself, above the map node's content, so clearing that node doesn't
    // remove it; stopWalk does.
    addChild(_party, 1000);
    if (auto* loop = forever(place.vehicle, 0.05f)) _party->runAction(loop);
    label->setString(name);
    if (_route.size() < 2) {
        plate->setVisible(true);
        return;
    }
    button->setEnable(false);
    plate->setVisible(false);
    label->setVisible(false);
    // Plain pointers to children of the map node, valid only until it is cleared. scheduleMoveTo
    // uses them on arrival.
    _waitingButton = button;
    _waitingPlate = plate;
    _waitingLabel = label;
    _routeIndex = 0;
    _mirrored = false;
    // The interval equals the one-second MoveTo of each leg, so a leg ends as the next begins.
    // Change both together.
    schedule([this](float) { scheduleMoveTo(); }, "partyStep", 1.0f);
    if (!place.effect.empty()) _walkSound = XSoundManager::playEffect(place.effect, true);
}

// Moves the party one leg per tick. On the tick after the last leg it frees the button, shows the
// name and ends the schedule: a route of three points takes two ticks to walk, and the third one
// arrives.
void XJHLL::scheduleMoveTo() {
    if (_party == nullptr) return;
    if (_routeIndex + 1 < _route.size()) {
        const auto& from = _route[_routeIndex];
        const auto& to = _route[++_routeIndex];
        // The sprite is turned only when the direction changes; a straight up or down leg keeps
        // the way it was facing.
        if (to.x < from.x && !_mirrored) {
            _mirrored = true;
            _party->setFlippedX(true);
        } else if (to.x > from.x && _mirrored) {
            _mirrored = false;
            _party->setFlippedX(false);
        }
        _party->runAction(engine::MoveTo::create(1.0f, {to.x, to.y}));
        return;
    }
    _waitingButton->setEnable(true);
    _waitingPlate->setVisible(true);
    _waitingLabel->setVisible(true);
    if (_walkSound != 0) XSoundManager::stopEffect(_walkSound);
    _walkSound = 0;
    unschedule("partyStep");
}

// Builds the maid's frame, with picture, name and speech bubble as children so that they shake
// along with it. The picture and name files go by _chapter, and either may be absent. is_left
// mirrors the bubble and puts it on the left, with the name on the right.
void XJHLL::addMaid(const data::XDungeonPosData& place) {
    _maidFrame = frameSprite("data_uiframe_dungeon_maidframe.png");
    _maidFrame->setAnchorPoint({0, 0});
    _maidFrame->setPosition({static_cast<float>(place.maidX), static_cast<float>(place.maidY)});
    _maidFrame->setScale(0.8f);
    _mapNode->addChild(_maidFrame, 5);
    const engine::Size size = _maidFrame->getContentSize();
    if (auto* picture = XSprite::create(formatText("data/dungeon/jhll/maid%d.png", _chapter))) {
        picture->setAnchorPoint({0, 0});
        picture->setPosition({40, 30});
        picture->setScale(0.7f);
        _maidFrame->addChild(picture, 1);
    }
    auto* name = XSprite::create(formatText("data/dungeon/jhll/maidname%d.png", _chapter));
    _maidTalk = frameSprite("data_uiframe_dungeon_maidtalk.png");
    _maidTalk->setAnchorPoint({0, 0});
    if (place.is_left) {
        _maidTalk->setFlippedX(true);
        _maidTalk->setPosition({-120, size.height / 2});
        if (name) name->setPosition({size.width + 5, 10});
    } else {
        _maidTalk->setPosition({size.width - 50, size.height / 2});
        if (name) name->setPosition({-5, 10});
    }
    if (name) {
        name->setAnchorPoint({0, 0});
        _maidFrame->addChild(name, 2);
    }
    _maidTalk->setOpacity(0);
    _maidFrame->addChild(_maidTalk, 3);
    _maidLine = XTextNode::create(std::string{}, {}, 24, {117, 67});
    _maidLine->setAnchorPoint({0, 0});
    _maidLine->setPosition({25, 30});
    // Bubble and line are both made transparent, and showMaidTalk and hideMaidTalk fade both, each
    // with its own action.
    _maidLine->setOpacity(0);
    _maidTalk->addChild(_maidLine, 1);
    MaidHeadRoll();
}

// First step of an endless round: shake, showMaidTalk, hideMaidTalk, then back here. Each step
// starts the next from an action on the maid's frame. A round takes 1 + 0.4 + 3 + 3 = 7.4 seconds.
void XJHLL::MaidHeadRoll() {
    if (_maidFrame == nullptr) return;
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(1.0f)};
    // Twenty pairs of 20 points right and back, 0.4 seconds in all. Each pair cancels out, so the
    // frame ends where it started and doesn't drift over many rounds.
    for (int i = 0; i < 20; ++i) {
        steps.push_back(engine::MoveBy::create(0.01f, {20, 0}));
        steps.push_back(engine::MoveBy::create(0.01f, {-20, 0}));
    }
    steps.push_back(engine::CallFunc::create([this] { showMaidTalk(); }));
    _maidFrame->runAction(engine::Sequence::create(steps));
}

void XJHLL::showMaidTalk() {
    const auto& talk = data::XGameConfigXml::Instance()->jhll.maid_talks;
    // Without lines the maid keeps quiet (no empty bubble) and her head rolls on as before.
    if (!talk.empty()) {
        const auto index = static_cast<std::size_t>(std::rand()) % talk.size();
        _maidLine->setString(talk[index]);
        _maidTalk->runAction(engine::FadeIn::create(1.0f));
        _maidLine->runAction(engine::FadeIn::create(1.0f));
    }
    // The three seconds include the one-second fade-in, so the line can be read in full for about
    // two.
    _maidFrame->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3.0f), engine::CallFunc::create([this] { hideMaidTalk(); })}));
}

void XJHLL::hideMaidTalk() {
    _maidTalk->runAction(engine::FadeOut::create(1.0f));
    _maidLine->runAction(engine::FadeOut::create(1.0f));
    _maidFrame->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3.0f), engine::CallFunc::create([this] { MaidHeadRoll(); })}));
}

// An open stronghold gets its detail panel. For a closed one the first matching reason is told: a
// main mission still to be reached (mission 120 against a required 150, say), then the maid's own
// message, then the general one.
void XJHLL::onButtonInfo(int id) {
    const auto* stronghold = data::XDungeonStrongholdXml::Instance()->getStrongholdData(id);
    if (stronghold == nullptr) return;
    if (stronghold->available) {
        if (auto* info = XJHLLInfo::create()) {
            info->setGoodsInfo(id, 0);
            info->push();
        }
        return;
    }
    if (XMissionCache::Instance()->mainMissionID() < stronghold->pre_taskid)
        return features::toastText(kNeedMission.value);
    if (stronghold->type == kMaidStronghold) return features::toastText(kMaidLocked.value);
    features::toastText(kLocked.value);
}

// Claims the star reward on display, using the same 30-star limit as layoutStarReward. The cell
// turns grey right away, without waiting for an answer, and the request is sent only if progress
// doesn't list the reward as claimed.
void XJHLL::onBagItemSelect() {
    const auto* chapter = data::XDungeonChapterXml::Instance()->getData(_chapter);
    if (chapter == nullptr) return;
    if (chapter->starsOf(_shownHard) <= kFullStars) return features::toastText(kStarsShort.value);
    const auto* star = data::XDungeonStarXml::Instance()->getChapterData({_chapter, _shownHard});
    if (star == nullptr) return;
    _starCell->SetSpriteBlack();
    const auto* progress = XFBData::Instance()->progress();
    if (progress != nullptr && contains(progress->m_got_star_reward_ids, star->id)) {
        return features::toastText(kStarTaken.value);
    }
    send_jh_fb_get_star_reward(star->id);
}

// Only sends the request; the button and its glow change when the reply arrives.
void XJHLL::onButtonGet() {
    send_jh_fb_get_chapter_reward(_chapter);
}

void XJHLL::onButtonHelp() {
    dungeonHost().openHelp(kHelpId);
}

void XJHLL::send_jh_fb_get_chapter_reward(int chapter) {
    proto::m_jh_fb_get_chapter_reward_tos request;
    request.m_chapter_id = chapter;
    features::sendMessage(request);
}

void XJHLL::send_jh_fb_get_star_reward(int id) {
    proto::m_jh_fb_get_star_reward_tos request;
    request.m_star_reward_id = id;
    features::sendMessage(request);
}

// The reply's fields aren't read. The gain on show is worked out with chapterSilver for the
// chapter now displayed, and is 0 if that has no record.
void XJHLL::recv_jh_fb_get_chapter_reward(const proto::m_jh_fb_get_chapter_reward_toc& /*reply*/) {
    _reward->removeAni();
    _reward->setEnable(false);
    dungeonHost().silverDropEffect();
    const auto* chapter = data::XDungeonChapterXml::Instance()->getData(_chapter);
    proto::p_goods silver;
    silver.m_type_id = kSilverItem;
    // The quality comes from the item table; without an entry the record keeps its default values.
    if (const auto* item = data::XItemXml::Instance()->getData(kSilverItem)) {
        silver.m_quality = item->quality;
        silver.m_sub_quality = item->sub_quality;
    }
    silver.m_amount = chapter != nullptr ? chapterSilver(*chapter) : 0;
    items::itemsHost().showGoodsGain({silver});
}

// --- Pop-ups -------------------------------------------------------------------------------------------------------

XJHLLChapterTips* XJHLLChapterTips::create() {
    return createScreen<XJHLLChapterTips>();
}

bool XJHLLChapterTips::init() {
    if (!XPanel::init()) return false;
    addBackground("data/dungeon/jhll/chaptertips.png");
    _showPos = PANEL_POS_CENTER;
    addCloseButton({142, 40}, "data/dungeon/jhll/exit1.png", "data/dungeon/jhll/exit2.png", "");
    return true;
}

// Relies on the size set up in init. The mask is added before the chapter picture at the same
// depth, so the picture lies on top of it.
void XJHLLChapterTips::setup(const std::string& picture) {
    const engine::Size size = getContentSize();
    for (const std::string& frame : {std::string("data_uiframe_dungeon_mask.png"), picture}) {
        auto* sprite = frameSprite(frame);
        sprite->setPosition({size.width / 2, size.height / 2 + 20});
        addChild(sprite, 2);
    }
}

XJHLLOpenTips* XJHLLOpenTips::create() {
    return createScreen<XJHLLOpenTips>();
}

bool XJHLLOpenTips::init() {
    if (!XPanel::init()) return false;
    addBackground("data/dungeon/jhll/opentips.png");
    _showPos = PANEL_POS_CENTER;
    addCloseButton({350, 66}, "data/dungeon/jhll/exit1.png", "data/dungeon/jhll/exit2.png", "");
    return true;
}

XJHLLHardTips* XJHLLHardTips::create() {
    return createScreen<XJHLLHardTips>();
}

bool XJHLLHardTips::init() {
    if (!XPanel::init()) return false;
    addBackground("data/dungeon/jhll/hardtips.png");
    _showPos = PANEL_POS_CENTER;
    addCloseButton({350, 66}, "data/dungeon/jhll/exit1.png", "data/dungeon/jhll/exit2.png", "");
    return true;
}

}  // namespace activities

namespace nav {

// Opens the map at the chapter already chosen in XFBData; if the screen can't be created, nothing
// is pushed.
void openStoryDungeonChapters() {
    if (auto* map = activities::XJHLL::create()) map->push();
}

// A chapter that isn't open falls back to the last open one. The choice has to be stored before
// the map is created, because init reads it to load the background and scroll the strip.
void openStoryDungeonChapter(int chapter) {
    auto* fb = XFBData::Instance();
    fb->_chosenChapter = fb->isChapterOpen(chapter) ? chapter : fb->getLastOpenChapter();
    openStoryDungeonChapters();
}

}  // namespace nav
