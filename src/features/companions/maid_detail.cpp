/*
 * Shows one maid: a frame with portrait, friendliness, interaction button and countdown, and one
 * page at a time beside it. All of it is drawn from XMaidCache for _currentMaidId, so that id has
 * to be set before the screen is created. Replies to an interaction or a level-up are first
 * written into the cache's record, then reset() redraws from it, and the whole maid list is
 * requested again. The countdown is a one-second timer that updateTime ends by itself once there
 * is nothing left to count.
 */
#include "features/companions/maid_detail.h"

#include <cmath>
#include <cstdlib>

#include "data/maid_tables.h"
#include "data/table_context.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_growup.h"
#include "features/companions/maid_hub.h"
#include "features/companions/maid_levelup.h"
#include "features/companions/maid_popups.h"
#include "features/companions/maid_rules.h"
#include "features/companions/maid_wash.h"
#include "features/items/bag_cache.h"
#include "features/items/item_host.h"
#include "features/items/item_widgets.h"
#include "features/items/source_panels.h"
#include "features/items/ui_host.h"
#include "features/services/game_services.h"
#include "features/services/refusals.h"
#include "game/navigation.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_toc.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/animation_builders.h"
#include "ui/layer_manager.h"
#include "ui/sound_manager.h"
#include "ui/text_format.h"

namespace companions {

namespace {

constexpr TextId kRemaining{11000631};
constexpr TextId kNameCaption{11000339};
constexpr TextId kDescCaption{11000630};
constexpr TextId kLockedLine{11000632};
constexpr TextId kGetWayHeading{11100015};
// First of five consecutive text ids, one for each wash line: row 0 uses 11000322 and row 4 uses
// 11000326.
constexpr int kQualityNames = 11000322;
constexpr int kHelpMaid = 22;
constexpr int kLinkMaid = 2;
// The key under which the countdown is scheduled; reset(), updateTime() and the destructor all
// cancel by it.
constexpr const char* kTimer = "maid_detail_time";
constexpr engine::Vec2 kPagePlace{263, 110};

/// The voice of an interaction, one of three at random.
void playInteractionVoice() {
    XSoundManager::playMaidEffect("audio/shenjiao/" + std::to_string(std::rand() % 3) + ".mp3");
}

}  // namespace

// --- Info page -----------------------------------------------------------------------------------------------

XMaidInfoPage* XMaidInfoPage::create() {
    return createScreen<XMaidInfoPage>();
}

XMaidInfoPage::XMaidInfoPage() {
    listen(&XMaidInfoPage::recv_m_nvpu_info_toc);
}

bool XMaidInfoPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({640, 420});
    addFrame("data/maid/maid/frame2.png");
    addPicture("data/bag/imgname.png", {20, 365});
    addLabel(kNameCaption, {30, 374}, {.size = 22});
    _name = addLabel("", {120, 374}, {.size = 24});
    _level = addLabel("", {300, 374}, {.size = 24});
    addLabel(kDescCaption, {30, 336}, {.size = 22});
    _desc = addLabel("", {120, 336}, {.size = 22});
    _slots = addPicture("data/maid/name/g0.png", {520, 330});
    addPicture("data/commonui/line1.png", {20, 318});
    addPicture("data/maid/name/attrbase.png", {27, 280});
    addPicture("data/maid/name/attrfriend.png", {205, 280});
    _friendBonus = addLabel("", {303, 284}, {.size = 18, .color = kGreen});
    addPicture("data/maid/name/attrwx.png", {335, 280});
    addPicture("data/maid/name/attrcz.png", {445, 280});
    // The rows hang under a node of their own, so reset() can drop them all at once and leave the
    // fixed labels and pictures alone.
    _attrs = engine::Node::create();
    addChild(_attrs, 3);
    addPicture("data/maid/name/qy.png", {20, 92});
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {580, 370}, &XMaidInfoPage::onButtonHelp);
    reset();
    return true;
}

void XMaidInfoPage::onButtonHelp() {
    XMaidCache::Instance()->events().showHelp(kHelpMaid);
}

// The message is only a signal here; the values are read from the cache.
void XMaidInfoPage::recv_m_nvpu_info_toc(const proto::m_nvpu_info_toc&) {
    reset();
}

// Redraws the page for the cache's current maid. Without a table row nothing changes; for a maid
// that is not owned, or whose level has no row, only name and description are set.
void XMaidInfoPage::reset() {
    auto* cache = XMaidCache::Instance();
    const auto* maid = data::XMaidXml::Instance()->getData(cache->_currentMaidId);
    if (!maid) return;
    _name->setString(maid->name);
    _desc->setString(maid->describe);
    auto* owned = cache->getMaidInfo(maid->id);
    const auto* level = owned ? data::XMaidLevelXml::Instance()->getData(owned->m_level) : nullptr;
    if (!level) return;
    const auto title = maidLevelTitle(owned->m_level);
    _level->setString(title.text);
    _level->setTextColor(engine::Color4B(qualityRgb(title.quality)));
    // The picture is chosen by the number of wash lines: three lines load g3.png.
    _slots->setTexture("data/maid/name/g" + std::to_string(owned->m_xilian_attrs.size()) + ".png");
    _attrs->removeAllChildren();
    const auto* band = data::XMaidFriendlyXml::Instance()->getDataByFriendly(owned->m_friendly);
    const auto* element = data::XMaidAttribXml::Instance()->getData(maid->attrib);
    const auto& lines = owned->m_xilian_attrs;
    // Five rows are drawn however many lines the maid has, 29 apart from y 245 down to 129.
    for (int i = 0; i < 5; ++i) {
        const float y = 245 - 29.0f * static_cast<float>(i);
        // A row past the maid's last line is locked and names the quality that belongs to it, in
        // that quality's colour: row 2 uses quality 3.
        if (static_cast<std::size_t>(i) >= lines.size()) {
            addMaidText(_attrs, formatText(kLockedLine, textOf(TextId{kQualityNames + i})), {200, y}, 22,
                        qualityRgb(i + 1));
            continue;
        }
        const auto& wash = lines[static_cast<std::size_t>(i)];
        // The value shown depends on the growth stored for the line's slot, and its rate gives the
        // colour for all three numbers of the row.
        const auto line =
            maidLineValue(*maid, wash.m_attr_type, wash.m_attr_value, maidGrowth(owned->m_exps, wash.m_slot));
        const auto colour = rateRgb(line.rate);
        addMaidText(_attrs,
                    items::formatItemText(items::XBagCache::GetAttrItemByTypeValue(wash.m_attr_type, line.value)),
                    {27, y}, 20, colour);
        // The friendliness share is rounded up: a value of 101 with a band share of 0.1 gives 10.1
        // and shows +11. Without a band it is 0.
        const int friendly = band ? static_cast<int>(std::ceil(static_cast<float>(line.value) * band->add)) : 0;
        addMaidText(_attrs, formatText("+%d", friendly), {215, y}, 20, colour);
        // The element adds only to the line whose attribute type matches its own; the other rows
        // show +0.
        const int elemental = element && element->addtype == wash.m_attr_type
                                  ? static_cast<int>(std::ceil(static_cast<float>(line.value) * element->add))
                                  : 0;
        addMaidText(_attrs, formatText("+%d", elemental), {345, y}, 20, colour);
        const int growth =
            i < static_cast<int>(owned->m_exps.size()) ? owned->m_exps[static_cast<std::size_t>(i)].m_exp : 0;
        // The product is in hundredths of growth, hence the 10000 instead of 100 in the
        // percentage. With factor 200 and staradd 150 it is 30000, so a growth of 150 fills 150 *
        // 10000 / 30000 = 50 percent. The wide type keeps the products from overflowing, and a
        // product of 0 leaves the bar empty instead of dividing by it.
        const long long full = static_cast<long long>(levelFactor(*level, i + 1)) * maid->staradd;
        addBar(_attrs, {445, y - 4}, "data/maid/maid/ptbg.png", "data/maid/maid/ptfg.png",
               full > 0 ? static_cast<float>(growth * 10000LL / full) : 0.0f);
        addMaidText(_attrs, formatText("%d/%d", growth, growthCap(levelFactor(*level, i + 1), maid->staradd)),
                    {525, y + 2}, 15, engine::Color3B::WHITE, {0.5f, 0});
    }
    // The share is stored as a fraction, so 0.25 is shown as 25%; decimals are cut off.
    _friendBonus->setString(band ? formatText("%d%%", static_cast<int>(band->add * 100.0f)) : "");
    const auto suits = cache->getMySuitDescByID(maid->id);
    for (std::size_t m = 0; m < suits.size(); ++m) {
        addMaidText(_attrs, suits[m].text, {120, 58 - 27.0f * static_cast<float>(m)}, 22,
                    suits[m].active ? kGreen : kGrey);
    }
}

// --- Where-to-get page ---------------------------------------------------------------------------------------

XMaidGetWayPage* XMaidGetWayPage::create() {
    return createScreen<XMaidGetWayPage>();
}

bool XMaidGetWayPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({640, 420});
    addFrame("data/maid/maid/frame2.png");
    addPicture("data/commonui/line1.png", {120, 384});
    addPicture("data/commonui/lanmu.png", {120, 350});
    addLabel(kGetWayHeading, centre(320, 365), {.size = 20, .color = engine::Color3B::BLACK, .anchor = {0.5f, 0.5f}});
    reset();
    return true;
}

// Needs only the maid's table row, so it also works for a maid the player does not own. The
// previous list is taken out before a new one is added.
void XMaidGetWayPage::reset() {
    const auto* maid = data::XMaidXml::Instance()->getData(XMaidCache::Instance()->_currentMaidId);
    if (!maid) return;
    if (_list) _list->removeFromParent();
    auto* list = items::XItemGetWay::create();
    if (!list) return;
    list->setInfo(maid->getid, kLinkMaid);
    list->setPosition({-5, -12});
    _list = list;
    addChild(list, 3);
}

// --- The frame -----------------------------------------------------------------------------------------------

XMaidAttrLayer* XMaidAttrLayer::create() {
    return createScreen<XMaidAttrLayer>();
}

XMaidAttrLayer::XMaidAttrLayer() {
    setTag(kTag);
    // Level-up replies are not listened for here: the card game calls recv_m_nvpu_jinhua_toc
    // directly, after it has updated the cache.
    listen(&XMaidAttrLayer::recv_m_nvpu_shenjiao_toc);
    listen(&XMaidAttrLayer::recv_m_nvpu_unload_toc);
    // A refused interaction gives the button back as the maid's times and rest allow.
    listen(features::refusalOf(proto::m_nvpu_shenjiao_toc::kName), [this](void*) { reset(); });
}

XMaidAttrLayer::~XMaidAttrLayer() {
    // The timer's callback captures this, so it must not outlive the screen.
    unschedule(kTimer);
}

// Builds every widget before it calls reset(), which writes into them without checking. The info
// page is opened last; a caller that wants another page replaces it with setChild.
bool XMaidAttrLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addPicture("data/commonui/frame11.png", {10, 20});
    auto* host = addMaidTabs(this, [this](int page) {
        switch (page) {
            case kAttrPageInfo:
                return onButtonClickInfo();
            case kAttrPageLevelUp:
                return onButtonClickLevelup();
            case kAttrPageGrowUp:
                return onButtonClickGrowup();
            case kAttrPageWash:
                return onButtonClickWash();
            default:
                return onButtonClickGetway();
        }
    });
    // The tabs are kept from index 0 while pages are numbered from kAttrPageInfo, so page p
    // belongs to _tabs[p - 1].
    for (int i = 0; i < 5; ++i) _tabs[static_cast<std::size_t>(i)] = host->tab(i);
    const auto portrait = addMaidPortrait(this);
    _quality = portrait.quality;
    _picture = portrait.picture;
    _stars = portrait.stars;
    _timeBg = addPicture("data/maid/name/timebg.png", centre(140, 180), 4);
    _time = addLabel("", centre(140, 180), {.size = 32, .anchor = {0.5f, 0.5f}});
    _time->setLocalZOrder(5);
    _timeBg->setVisible(false);
    _interact = addInteractButton(this, {300, 18}, [this] { onButtonClickMakeLove(); });
    _use = addButton({"data/maid/maid/use1.png", "data/maid/maid/use2.png", ""}, {560, 18},
                     &XMaidAttrLayer::onButtonClickUse);
    // Lies on the same spot as the use button; just one of the two is visible at a time.
    _rest = addButton({"data/maid/maid/rest1.png", "data/maid/maid/rest2.png", ""}, {560, 18},
                      &XMaidAttrLayer::onButtonClickFree);
    _rest->setVisible(false);
    _remaining = addLabel("", {35, 100}, {.size = 24});
    const auto friendship = addFriendshipRow(this, "", "data/maid/maid/ptfg.png", 0, "");
    _friendText = friendship.standing;
    _friendBar = friendship.bar;
    _friendNumber = friendship.number;
    reset();
    setChild(kAttrPageInfo);
    return true;
}

// Redraws the frame, but not the open page, for the cache's current maid, and restarts the
// countdown. It can be called again at any time.
void XMaidAttrLayer::reset() {
    auto* cache = XMaidCache::Instance();
    const int id = cache->_currentMaidId;
    // Points the shared grid selection at the grid where this maid stands. If she stands in none,
    // the earlier selection remains.
    for (const auto& grid : cache->_own.m_grid_list) {
        for (const auto& place : grid.m_pos_list) {
            if (place.m_nvpu_id == id) cache->_currentGridId = grid.m_grid_id;
        }
    }
    const auto* maid = data::XMaidXml::Instance()->getData(id);
    if (!maid) return;
    _picture->setTexture(maidPicture(maid->img));
    placeElementButton(this, _element, maid->attrib, [this] { onButtonClick5(); });
    showStars(_stars, maid->star);
    if (const auto* owned = cache->getMaidInfo(id)) {
        // One count of interactions left: the text takes one argument wherever it is shown.
        _remaining->setString(formatText(kRemaining, maid->maxtimes - owned->m_shenjiao_times));
        _friendText->setString(XMaidCache::getFriendText(owned->m_friendly));
        const auto* level = data::XMaidLevelXml::Instance()->getData(owned->m_level);
        const auto* band = data::XMaidFriendlyXml::Instance()->getDataByFriendly(owned->m_friendly);
        if (level && band) {
            _quality->setTexture(maidQualityFrame(level->quality));
            _friendText->setTextColor(engine::Color4B(tableRgb(band->color)));
        }
        if (band) {
            // Friendliness 150 in a band with limit 200 gives 75 percent. A limit of 0 counts as
            // an empty bar to avoid the division, and from 100 percent on the bar changes to its
            // full picture.
            const float percent = band->max > 0 ? static_cast<float>(owned->m_friendly) * 100.0f / band->max : 0.0f;
            _friendBar->getSprite()->setTexture(percent >= 100 ? "data/maid/maid/ptfriendfull.png"
                                                               : "data/maid/maid/ptfg.png");
            _friendBar->setPercentage(percent);
            _friendNumber->setString(formatText("%d/%d", owned->m_friendly, band->max));
        }
        bool placed = false;
        for (const auto& grid : cache->_own.m_grid_list) {
            for (const auto& place : grid.m_pos_list) placed = placed || place.m_nvpu_id == id;
        }
        // Only the change to the rest button is made here. The way back is in
        // recv_m_nvpu_unload_toc, so a maid who is not placed leaves both buttons as they are.
        if (placed) {
            _use->setVisible(false);
            _rest->setVisible(true);
        }
    } else {
        // Without an owned record there is nobody to interact with or to place, so both buttons
        // are switched off.
        _interact->setEnable(false);
        _use->setEnable(false);
    }
    unschedule(kTimer);
    // Set before the first updateTime, which clears it when there is nothing to count. That direct
    // call also shows the time at once instead of a second later, and the timer is scheduled only
    // if the flag survives.
    _ticking = true;
    updateTime();
    if (_ticking) schedule([this](float) { updateTime(); }, kTimer, 1.0f);
}

// Switches the interaction button and its glow together. The old glow is removed first, because
// repeated calls would otherwise stack animations on the button.
void XMaidAttrLayer::bindReady(bool ready) {
    _interact->removeAni();
    _interact->setEnable(ready);
    if (!ready) return;
    if (auto* animate = XCreateAnimateByPlists("rewardbtn", 0.13f)) _interact->bindAni(animate, {176, 82}, true, 5);
}

// One tick of the countdown. It keeps running while the maid rests and has interactions left;
// otherwise it hides the time, sets the button for good and cancels the timer.
void XMaidAttrLayer::updateTime() {
    auto* cache = XMaidCache::Instance();
    const auto* owned = cache->getMaidInfo(cache->_currentMaidId);
    if (!owned) {
        _ticking = false;
        return;
    }
    const auto* maid = data::XMaidXml::Instance()->getData(owned->m_nvpu_id);
    const long long remaining = owned->m_next_shenjiao_time - data::tableContext().serverTime();
    // A maid without a table row gets 0 interactions, so her button is never made ready.
    const int allowed = maid ? maid->maxtimes : 0;
    // With the next interaction at 1000 and the server at 940, 60 seconds are shown. At 1000 the
    // display still stands at zero, and at 1001 the difference is negative and the button opens.
    // Once the interactions are used up no countdown is shown, however long the rest would last.
    if (remaining >= 0 && owned->m_shenjiao_times < allowed) {
        _time->setString(minutesCountdown(static_cast<int>(remaining)));
        _timeBg->setVisible(true);
        bindReady(false);
        return;
    }
    if (_timeBg->isVisible()) {
        _timeBg->setVisible(false);
        _time->setString("");
    }
    bindReady(maid && owned->m_shenjiao_times < allowed);
    _ticking = false;
    unschedule(kTimer);
}

// Removes the open page before it builds the next, so each page starts from the current cache and
// tapping the same tab again rebuilds it. A number outside the five pages leaves the frame without
// a page, though _pageNumber still takes it.
void XMaidAttrLayer::setChild(int page) {
    if (_page) {
        _page->removeFromParent();
        // The page belonged to the node tree and may be gone after its removal, so the pointer is
        // cleared at once.
        _page = nullptr;
    }
    if (page >= kAttrPageInfo && page <= kAttrPageGetWay) _tabs[static_cast<std::size_t>(page - 1)]->setFocus();
    _pageNumber = page;
    XLayer* made = nullptr;
    switch (page) {
        case kAttrPageInfo:
            made = XMaidInfoPage::create();
            break;
        case kAttrPageLevelUp:
            made = XMaidLevelupPage::create();
            break;
        case kAttrPageGrowUp:
            made = XMaidGrowupPage::create();
            break;
        case kAttrPageWash:
            made = XMaidWashPage::create();
            break;
        case kAttrPageGetWay:
            made = XMaidGetWayPage::create();
            break;
        default:
            return;
    }
    if (!made) return;
    made->setPosition(kPagePlace);
    _page = made;
    addChild(made, 5);
}

// Reduces the frame to the where-to-get page, for a maid who can only be looked up. It does not
// open that page itself, and passing false changes nothing, so the lock cannot be lifted through
// it.
void XMaidAttrLayer::setGetWayonly(bool only) {
    if (!only) return;
    for (int page = kAttrPageInfo; page <= kAttrPageWash; ++page) tab(page)->setEnable(false);
    _interact->setEnable(false);
    _use->setEnable(false);
    _remaining->setString(formatText(kRemaining, 0));
    _quality->setTexture(kFirstQualityFrame);
}

void XMaidAttrLayer::onButtonClickInfo() {
    setChild(kAttrPageInfo);
}
void XMaidAttrLayer::onButtonClickLevelup() {
    setChild(kAttrPageLevelUp);
}
void XMaidAttrLayer::onButtonClickGrowup() {
    setChild(kAttrPageGrowUp);
}
void XMaidAttrLayer::onButtonClickWash() {
    setChild(kAttrPageWash);
}
void XMaidAttrLayer::onButtonClickGetway() {
    // While the info tab is disabled, as setGetWayonly leaves it, the tap is ignored and the open
    // page is not rebuilt.
    if (tab(kAttrPageInfo)->isEnabled()) setChild(kAttrPageGetWay);
}

void XMaidAttrLayer::onButtonClickMakeLove() {
    proto::m_nvpu_shenjiao_tos request;
    request.m_nvpu_id = XMaidCache::Instance()->_currentMaidId;
    features::sendMessage(request);
    // Locked as soon as the request is out, so a second tap cannot send another before the answer.
    // Both the reply and a refusal run reset(), which decides whether it opens again.
    _interact->setEnable(false);
    _interact->removeAni();
}

void XMaidAttrLayer::recv_m_nvpu_shenjiao_toc(const proto::m_nvpu_shenjiao_toc& reply) {
    auto* cache = XMaidCache::Instance();
    auto* owned = cache->getMaidInfo(cache->_currentMaidId);
    if (!owned) return;
    const auto* bands = data::XMaidFriendlyXml::Instance();
    // Both bands have to be looked up before the record is overwritten below, because owned still
    // holds the old friendliness here.
    const auto* before = bands->getDataByFriendly(owned->m_friendly);
    const auto* after = bands->getDataByFriendly(reply.m_nvpu.m_friendly);
    const auto* maid = data::XMaidXml::Instance()->getData(owned->m_nvpu_id);
    const auto* level = data::XMaidLevelXml::Instance()->getData(owned->m_level);
    // The tip appears only on a rise: band id 2 to 3 shows it, while an unchanged or lower band
    // does not. This relies on ids growing with friendliness.
    if (before && after && after->id > before->id && maid && level) {
        if (auto* tips = XMaidFriendlyTipsLayer::create()) {
            tips->setText(static_cast<unsigned>(items::XBagCache::qualityColor(level->quality)), maid->name, after);
            tips->show();
        }
    }
    *owned = reply.m_nvpu;
    // The reply's record replaces the sorted one, so its attributes are sorted again before
    // anything is drawn from it.
    XMaidCache::sortNvpuAttr(owned);
    cache->events().playHearts();
    reset();
    updateTime();
    // reset() covers only the frame, so an open info page is redrawn separately; the cast also
    // guards against an empty page pointer.
    if (_pageNumber == kAttrPageInfo) {
        if (auto* info = dynamic_cast<XMaidInfoPage*>(_page)) info->reset();
    }
    playInteractionVoice();
    features::sendMessage(proto::m_nvpu_info_tos{});
}

// Hands over to the hub: its fight page is opened and the shared _placing flag is raised, while
// _currentMaidId still names this maid. If the hub is not open, nothing happens and this screen
// stays.
void XMaidAttrLayer::onButtonClickUse() {
    auto* hub = dynamic_cast<XMaidLayer*>(LayerManager::Instance()->getDialogByTag(XMaidLayer::kTag));
    if (!hub) return;
    hub->setChild(kMaidPageFight);
    XMaidCache::Instance()->_placing = true;
    close();
}

// Only sends the request; the buttons change when the reply comes.
void XMaidAttrLayer::onButtonClickFree() {
    proto::m_nvpu_unload_tos request;
    request.m_nvpu_id = XMaidCache::Instance()->_currentMaidId;
    features::sendMessage(request);
}

// The buttons are set directly instead of through reset(), because the cached grids are not
// changed here and would still list the maid. The info request asks for the current ones.
void XMaidAttrLayer::recv_m_nvpu_unload_toc(const proto::m_nvpu_unload_toc&) {
    features::sendMessage(proto::m_nvpu_info_tos{});
    _use->setVisible(true);
    _rest->setVisible(false);
}

// Expects the new record to be in the cache already, since the reply itself is not read. The
// level-up page is told only if it is the open one.
void XMaidAttrLayer::recv_m_nvpu_jinhua_toc(const proto::m_nvpu_jinhua_toc&) {
    reset();
    if (_pageNumber == kAttrPageLevelUp) {
        if (auto* page = dynamic_cast<XMaidLevelupPage*>(_page)) page->recv_nvpu_jinhua();
    }
    features::sendMessage(proto::m_nvpu_info_tos{});
}

void XMaidAttrLayer::onButtonClick5() {
    showElementTip(this, _element, XMaidCache::Instance()->_currentMaidId, {30, 350});
}

}  // namespace companions

namespace nav {

void openMaidAttributes(int maidId, int childPage) {
    // Set before create(), because init() already draws the frame and the info page from this id.
    // The requested page then replaces the info page before the screen is pushed.
    XMaidCache::Instance()->_currentMaidId = maidId;
    if (auto* detail = companions::XMaidAttrLayer::create()) {
        detail->setChild(childPage);
        detail->push();
    }
}

}  // namespace nav
