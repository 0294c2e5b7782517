/*
 * Shows the maids as cards, three at a time, inside a tabbed panel that holds one page at once.
 * The list page asks for the maid data when it is built, draws its cards when the reply comes and
 * ticks their countdowns once a second. Its cards are a window that starts at _start and moves
 * over the ordered ids in XMaidCache; arrows and swipes shift it by pages. A tapped card writes
 * its maid into the cache's current id and opens the detail panel, which gets the maid from there.
 */
#include "features/companions/maid_hub.h"

#include "data/game_config.h"
#include "data/maid_tables.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_detail.h"
#include "features/companions/maid_formation.h"
#include "features/companions/maid_overview.h"
#include "features/companions/maid_rules.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/renderer.h"
#include "protocol/messages/maid_pet/m_nvpu_akey_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_load_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/text_format.h"

namespace companions {

namespace {

constexpr TextId kOnekeyVip{11002210};
constexpr int kPage = 3;
// Covers the three cards: 3 steps of 304 make the width of 912, from the first card's x of 25. A
// card is 302 wide, which leaves a gap of 2. kPage has to match the size of _cards.
constexpr engine::Rect kCardArea{25, 33, 912, 495};
constexpr float kCardStep = 304;
constexpr const char* kTimer = "maid_list_time";
constexpr engine::Vec2 kCardCentre{151, 285};

}  // namespace

// --- The card ------------------------------------------------------------------------------------------------

XMaidListItem* XMaidListItem::create() {
    return createScreen<XMaidListItem>();
}

bool XMaidListItem::init() {
    if (!XLayer::init()) return false;
    setContentSize(kSize);
    addFrame("data/maid/maid/cardbg.png");
    _face.quality = addPicture(kFirstQualityFrame, centre(kCardCentre.x, kCardCentre.y), 1);
    _face.picture = addPicture(maidPicture(1), centre(kCardCentre.x, kCardCentre.y - 20), 2);
    _state = addPicture("data/maid/maid/state1.png", centre(kCardCentre.x, kCardCentre.y), 3);
    _state->setVisible(false);
    _face.stars = addStarRow(this, "data/commonui/star.png", {75, 440}, 36);
    addPicture("data/maid/maid/namebg1.png", XPlace({151, 121}, {0.5f, 1.0f}), 0);
    _face.name = addLabel("", centre(151, 99), {.size = 26, .anchor = {0.5f, 0.5f}});
    _face.desc = addLabel("", centre(151, 62), {.size = 18, .anchor = {0.5f, 0.5f}});
    _badge = engine::Node::create();
    _badge->setPosition({48, 440});
    addChild(_badge, 4);
    _timeBg = addPicture("data/maid/name/timebg.png", centre(151, 170), 4);
    _time = addLabel("", centre(151, 170), {.size = 32, .anchor = {0.5f, 0.5f}});
    _time->setLocalZOrder(5);
    _timeBg->setVisible(false);
    _ready = addPicture("data/commonui/info.png", centre(270, 460), 5);
    _ready->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)})));
    _ready->setVisible(false);
    auto* enter = addButton({"data/commonui/touming.png", "data/commonui/touming.png", ""}, {0, 80},
                            &XMaidListItem::onButtonEnter);
    // Stretched over the card except for its lowest 80, where the where-to-get button sits: 302 by
    // 413, from y 80 upwards.
    enter->setContentSize({kSize.width, kSize.height - 80});
    addButton({"data/maid/maid/getway1.png", "data/maid/maid/getway2.png", "data/maid/name/btnjiao3.png"}, {218, 8},
              &XMaidListItem::OnButtonClickGetway);
    return true;
}

void XMaidListItem::dress(const data::XMaidData& maid, const std::string& frame) {
    _maidId = maid.id;
    _maxTimes = maid.maxtimes;
    dressCardFace(this, _face, maid, frame, [this] { onButtonClick5(); });
    _time->setString("");
    _timeBg->setVisible(false);
}

void XMaidListItem::setData(const proto::p_nvpu_info& owned) {
    const auto* maid = data::XMaidXml::Instance()->getData(owned.m_nvpu_id);
    if (!maid) return;
    _owned = true;
    const auto* level = data::XMaidLevelXml::Instance()->getData(owned.m_level);
    dress(*maid, level ? maidQualityFrame(level->quality) : std::string(kFirstQualityFrame));
    _state->setVisible(false);
    // Cards are reused while paging, so the stars may still be grey from a maid that is not owned;
    // taking the shader away draws them in colour again.
    for (auto* star : _face.stars) {
        if (star) star->setShaderProgram(nullptr);
    }
    // Looks at the number of interactions used and not at the clock. If the next one still has to
    // be waited for, updateTime swaps this mark for the countdown at its next tick.
    _ready->setVisible(owned.m_shenjiao_times < maid->maxtimes);
    _badge->removeAllChildren();
    for (const auto& grid : XMaidCache::Instance()->_own.m_grid_list) {
        const auto* row = data::XMaidGridXml::Instance()->getData(grid.m_grid_id);
        const bool holds = std::any_of(grid.m_pos_list.begin(), grid.m_pos_list.end(),
                                       [&](const auto& place) { return place.m_nvpu_id == owned.m_nvpu_id; });
        if (!holds || !row) continue;
        // Clears again so that a single badge remains if several grids list the maid: the last one
        // with a table row wins.
        _badge->removeAllChildren();
        if (auto* badge = XSprite::create(row->path)) _badge->addChild(badge);
    }
}

void XMaidListItem::setData(const data::XMaidData& maid) {
    _owned = false;
    dress(maid, kFirstQualityFrame);
    // Greying has to follow dress, since dressCardFace is what gives the card this maid's picture
    // and element.
    drawGrey(_face.picture);
    _state->setVisible(true);
    _ready->setVisible(false);
    _badge->removeAllChildren();
    drawGrey(_face.element);
    for (auto* star : _face.stars) drawGrey(star);
}

void XMaidListItem::updateTime(long long now) {
    const auto* maid = XMaidCache::Instance()->getMaidInfo(_maidId);
    if (!maid || !_owned) return;
    // With the next interaction at 5000 and now at 4940, 60 seconds are counted down; at 5000 the
    // remainder is 0 and the countdown gives way to the ready mark. The second branch acts on a
    // countdown that was showing; otherwise the mark stays as setData left it.
    const long long remaining = maid->m_next_shenjiao_time - now;
    if (remaining > 0 && maid->m_shenjiao_times < _maxTimes) {
        _time->setString(hoursCountdown(static_cast<int>(remaining)));
        _timeBg->setVisible(true);
        _ready->setVisible(false);
    } else if (_timeBg->isVisible()) {
        _time->setString("");
        _timeBg->setVisible(false);
        _ready->setVisible(true);
    }
}

void XMaidListItem::onButtonEnter() {
    if (!_owned) return;
    // Set before create, because pages of the detail, such as the grow-up page, read the current
    // maid from the cache while they are being built.
    XMaidCache::Instance()->_currentMaidId = _maidId;
    if (auto* detail = XMaidAttrLayer::create()) detail->push();
}

void XMaidListItem::OnButtonClickGetway() {
    XMaidCache::Instance()->_currentMaidId = _maidId;
    auto* detail = XMaidAttrLayer::create();
    if (!detail) return;
    detail->setChild(kAttrPageGetWay);
    detail->setGetWayonly(!_owned);
    detail->push();
}

void XMaidListItem::onButtonClick5() {
    showElementTip(this, _face.element, _maidId, {6, 310});
}

// --- The list page -------------------------------------------------------------------------------------------

XMaidListPage* XMaidListPage::create() {
    return createScreen<XMaidListPage>();
}

XMaidListPage::XMaidListPage() {
    setTag(kTag);
    listen(&XMaidListPage::recv_nvpu_info);
}

XMaidListPage::~XMaidListPage() {
    // The timer's callback and the touch listener both lead back to this page, so both are taken
    // away before it goes.
    unschedule(kTimer);
    removeAhead(_ahead);
}

bool XMaidListPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame3.png");
    // The arrow picture points down: the right arrow is turned a quarter back, the left one half round from it.
    _left = addButton({"data/commonui/dir.png", "data/commonui/dir.png", ""}, {0, 256}, &XMaidListPage::onButtonLeft);
    _left->setRotation(90);
    _right = addButton({"data/commonui/dir.png", "data/commonui/dir.png", ""}, {912, 256},
                       &XMaidListPage::onButtonClickRight);
    _right->setRotation(-90);
    _left->setVisible(false);
    _right->setVisible(false);
    addButton({"data/maid/onekey/1.png", "data/maid/onekey/2.png", ""}, {640, 560},
              &XMaidListPage::onButtonClickOnekey);
    // Loads the pictures of all maids in the table in the background, so that turning a page can
    // find them in the texture cache. The callback is empty because nothing waits for a single
    // picture.
    for (const auto& maid : data::XMaidXml::Instance()->getAllList()) {
        engine::TextureCache::getInstance()->addImageAsync(maidPicture(maid.img), [](engine::Texture2D*) {});
    }
    // The swipe is heard ahead of the cards, whose buttons take the taps.
    _ahead = listenAhead(this, XMaidLayer::kTag);
    // No cards exist yet: they are made when the reply arrives and recv_nvpu_info calls
    // setMaidBtn. Until then the arrows stay hidden and updateTime skips the empty slots.
    send_nvpu_info();
    schedule([this](float) { updateTime(); }, kTimer, 1.0f);
    return true;
}

void XMaidListPage::send_nvpu_info() {
    features::sendMessage(proto::m_nvpu_info_tos{});
}

// The reply itself is not read; the cards are drawn from XMaidCache, which must have taken it in
// before.
void XMaidListPage::recv_nvpu_info(const proto::m_nvpu_info_toc&) {
    setMaidBtn(_start);
}

void XMaidListPage::recv_m_nvpu_jinhua_toc(const proto::m_nvpu_jinhua_toc&) {
    setMaidBtn(_start);
}

void XMaidListPage::setMaidBtn(int start) {
    auto* cache = XMaidCache::Instance();
    const int count = static_cast<int>(cache->_orderedMaidIds.size());
    // A start outside the list, or any start on an empty one, leaves the page as it is.
    if (start < 0 || start >= count) return;
    const auto arrows = pageArrows(start, count);
    _left->setVisible(arrows.previous);
    _right->setVisible(arrows.next);
    const int owned = static_cast<int>(cache->_own.m_nvpu_list.size());
    for (int k = 0; k < kPage; ++k) {
        auto*& card = _cards[static_cast<std::size_t>(k)];
        if (!card) {
            card = XMaidListItem::create();
            card->setPosition({25 + kCardStep * static_cast<float>(k), 33});
            addChild(card, 5);
        }
        const int index = start + k;
        // One index serves both the owned list and _orderedMaidIds, so the ordered ids have to
        // begin with the owned maids in the same order. With 4 owned of 8 and start 3, the slots
        // show owned maid 3 and the unowned maids 4 and 5; with start 6 they take 6 and 7, and the
        // third card is hidden.
        if (index < owned) {
            card->setData(cache->_own.m_nvpu_list[static_cast<std::size_t>(index)]);
        } else if (index < count) {
            if (const auto* maid =
                    data::XMaidXml::Instance()->getData(cache->_orderedMaidIds[static_cast<std::size_t>(index)])) {
                card->setData(*maid);
            }
        }
        card->setVisible(index < count);
    }
}

void XMaidListPage::onButtonLeft() {
    _start = previousPage(_start);
    setMaidBtn(_start);
}

void XMaidListPage::onButtonClickRight() {
    const int count = static_cast<int>(XMaidCache::Instance()->_orderedMaidIds.size());
    const int next = nextPage(_start, count);
    // A swipe gets here even while the arrow is hidden, so when nextPage gives back the same
    // start, nothing is redrawn.
    if (next == _start) return;
    _start = next;
    setMaidBtn(_start);
}

void XMaidListPage::onButtonClickOnekey() {
    const int vip = data::XGameConfigXml::Instance()->maidOnekeyVip;
    if (XRoleCache::Instance()->_vip.m_vip_level < vip) return features::toastText(kOnekeyVip.value, vip);
    XMaidCache::Instance()->send_m_nvpu_akey_shenjiao_tos();
}

void XMaidListPage::updateTime() {
    const long long now = data::tableContext().serverTime();
    for (auto* card : _cards) {
        if (card) card->updateTime(now);
    }
}

bool XMaidListPage::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    const auto point = convertToNodeSpace(touch->getLocation());
    _armed = kCardArea.containsPoint(point);
    _lastX = point.x;
    // Moves are delivered for a touch that is claimed here, so one that begins outside the cards
    // does not turn a page.
    return _armed;
}

void XMaidListPage::ccxTouchMoved(engine::Touch* touch, engine::Event*) {
    const auto point = convertToNodeSpace(touch->getLocation());
    if (!_armed || !kCardArea.containsPoint(point)) return;
    const int direction = swipeDirection(_lastX, point.x);
    // Moves along with the finger, so swipeDirection compares neighbouring move events and not the
    // two ends of the gesture. The first event that yields a direction turns one page and disarms
    // the swipe until the next touch, which keeps a long swipe from running through several pages.
    _lastX = point.x;
    if (direction < 0) {
        onButtonLeft();
        _armed = false;
    } else if (direction > 0) {
        onButtonClickRight();
        _armed = false;
    }
}

// --- The hub -------------------------------------------------------------------------------------------------

XMaidLayer* XMaidLayer::create() {
    return createScreen<XMaidLayer>();
}

XMaidLayer::XMaidLayer() {
    setTag(kTag);
}

bool XMaidLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    auto* tabs = addTabs({{"data/maid/maid/btnlist1.png", "data/maid/maid/btnlist2.png"},
                          {"data/maid/maid/btnfight1.png", "data/maid/maid/btnfight2.png"},
                          {"data/maid/attr/ylx1.png", "data/maid/attr/ylx2.png"}},
                         {30, 560}, {150, 0}, [this](int index) {
                             if (index == 0) onButtonClickList();
                             if (index == 1) onButtonFight();
                             if (index == 2) onButtonClickYanLiuXiang();
                         });
    for (int i = 0; i < 3; ++i) _tabs[i] = tabs->tab(i);
    setChild(kMaidPageList);
    return true;
}

void XMaidLayer::setChild(int page) {
    // The old page goes first, so a number outside XMaidPages ends with no page at all. Pages
    // count from 1 and tabs from 0: kMaidPageFight, which is 2, focuses _tabs[1].
    if (_page) {
        _page->removeFromParent();
        _page = nullptr;
    }
    XLayer* made = nullptr;
    switch (page) {
        case kMaidPageList:
            made = XMaidListPage::create();
            break;
        case kMaidPageFight:
            made = XMaidFightPage::create();
            break;
        case kMaidPageOverview:
            made = XMaidYanLiuXiangPage::create();
            break;
        default:
            return;
    }
    _tabs[page - 1]->setFocus();
    _pageNumber = page;
    if (!made) return;
    _page = made;
    addChild(made, 5);
}

void XMaidLayer::onButtonClickList() {
    setChild(kMaidPageList);
}

void XMaidLayer::onButtonFight() {
    // The flag lives in the cache and outlasts any page, so it is cleared before a new formation
    // page is made.
    XMaidCache::Instance()->_placing = false;
    setChild(kMaidPageFight);
}

void XMaidLayer::onButtonClickYanLiuXiang() {
    setChild(kMaidPageOverview);
}

}  // namespace companions

namespace nav {

void openMaids() {
    if (auto* hub = companions::XMaidLayer::create()) hub->push();
}

void openMaidFormation() {
    if (auto* hub = companions::XMaidLayer::create()) {
        hub->push();
        // init has already opened the list page, and this replaces it. Going through onButtonFight
        // rather than setChild also clears the placing flag.
        hub->onButtonFight();
    }
}

}  // namespace nav
