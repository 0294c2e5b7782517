/*
 * Shows another player's maids three at a time, with a detail panel for one of them and a
 * daily-limited interaction that earns silver. XMaidCache ties the parts together: the list draws
 * from _other, and a tapped card writes _otherCurrentMaidId before it creates the detail, whose
 * pages read that id while they are being built. An interaction goes out from the detail; its
 * reply raises the counters in the cache, then redraws the list if it is open and the detail
 * itself. If the other player's list is empty, the list shows the whole maid table in grey
 * instead.
 */
#include "features/companions/maid_other.h"

#include <cstdlib>

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/character/role_cache.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_detail.h"
#include "features/companions/maid_rules.h"
#include "features/items/bag_cache.h"
#include "features/items/item_widgets.h"
#include "features/items/source_panels.h"
#include "features/services/game_services.h"
#include "features/services/refusals.h"
#include "features/social/friends/friend_cache.h"
#include "foundation/saturating.h"
#include "game/navigation.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/renderer.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/maid_pet/p_friend_nvpu_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/layer_manager.h"
#include "ui/sound_manager.h"
#include "ui/text_format.h"

namespace companions {

namespace {

constexpr TextId kRemaining{11000631};
constexpr TextId kFriendFull{11002061};
constexpr TextId kNameCaption{11000339};
constexpr TextId kDescCaption{11000630};
constexpr TextId kSectionInfo{11000262};
constexpr TextId kSectionGrowth{11000382};
constexpr TextId kSectionSuits{11000383};
constexpr TextId kLineName{17000015};
constexpr TextId kLineCaption{17000011};
constexpr TextId kLockedLine{11000632};
constexpr TextId kGetWayHeading{11100015};
constexpr int kQualityNames = 11000321;
constexpr int kHelpMaid = 22;
constexpr int kHelpGetWay = 27;
constexpr int kLinkMaid = 2;
constexpr int kSilverItem = 91000001;
// Spans the three cards: they start at x = 25 and stand 304 apart, so they take up 3 * 304 = 912
// units, from 25 to 937.
constexpr engine::Rect kSwipeArea{25, 33, 912, 495};
constexpr engine::Vec2 kPagePlace{263, 110};

// This count sits in the user's own record and is shared by all the maids of other players. The
// m_shenjiao_times of a single maid is a separate limit, and both must allow an interaction.
int dailyUsed() {
    return XMaidCache::Instance()->_own.m_friend_shenjiao_times;
}
int dailyMax() {
    return data::XGameConfigXml::Instance()->maidMaxtimes;
}

}  // namespace

// --- A card --------------------------------------------------------------------------------------------------

XMaidOtherListItem* XMaidOtherListItem::create() {
    return createScreen<XMaidOtherListItem>();
}

bool XMaidOtherListItem::init() {
    if (!XLayer::init()) return false;
    setContentSize(kSize);
    addFrame("data/maid/maid/cardbg.png");
    // Frame and picture are placeholders here; the card gets its real maid through one of the
    // setData overloads, which may be called again and again as the pages turn.
    _face.quality = addPicture(kFirstQualityFrame, centre(151, 285), 1);
    _face.picture = addPicture(maidPicture(1), centre(151, 265), 2);
    _face.stars = addStarRow(this, "data/commonui/star.png", {75, 440}, 36);
    addPicture("data/maid/maid/namebg1.png", XPlace({151, 121}, {0.5f, 1.0f}), 0);
    _face.name = addLabel("", centre(151, 99), {.size = 26, .anchor = {0.5f, 0.5f}});
    _face.desc = addLabel("", centre(151, 62), {.size = 18, .anchor = {0.5f, 0.5f}});
    // A transparent button takes the taps on the card. It starts 80 units up and is 80 shorter
    // than the card, which keeps it off the bottom strip where the where-to-get button sits.
    auto* enter = addButton({"data/commonui/touming.png", "data/commonui/touming.png", "data/commonui/touming.png"},
                            {0, 80}, &XMaidOtherListItem::onButtonEnter);
    enter->setContentSize({kSize.width, kSize.height - 80});
    addButton({"data/maid/maid/getway1.png", "data/maid/maid/getway2.png", "data/maid/name/btnjiao3.png"}, {218, 8},
              &XMaidOtherListItem::OnButtonClickGetway);
    _marker = addPicture("data/commonui/info.png", centre(270, 460), 5);
    // The marker fades out for one second and in for one second without end. The action is started
    // once, and setData only switches the visibility.
    _marker->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)})));
    _marker->setVisible(false);
    return true;
}

void XMaidOtherListItem::dress(const data::XMaidData& maid, const std::string& frame) {
    _maidId = maid.id;
    _maxTimes = maid.maxtimes;
    dressCardFace(this, _face, maid, frame, [this] { onButtonClick5(); });
}

// Fills the card from a maid the other player owns. A null record or an id without a table row
// leaves the card as it was. A missing level row only costs the quality frame, which falls back to
// the first one.
void XMaidOtherListItem::setData(const proto::p_friend_nvpu_info* other) {
    const auto* maid = other ? data::XMaidXml::Instance()->getData(other->m_nvpu_id) : nullptr;
    if (!maid) return;
    _owned = true;
    const auto* level = data::XMaidLevelXml::Instance()->getData(other->m_level);
    dress(*maid, level ? maidQualityFrame(level->quality) : std::string(kFirstQualityFrame));
    // Cards are reused, and the catalogue overload may have left these stars grey; a null shader
    // program takes that off again.
    for (auto* star : _face.stars) {
        if (star) star->setShaderProgram(nullptr);
    }
    // The marker means an interaction is open now: this maid has had none and the user has some
    // left today. With a maximum of 5 it shows at 4 used and is hidden at 5.
    _marker->setVisible(other->m_shenjiao_times == 0 && dailyUsed() < dailyMax());
}

// Fills the card from the maid table when there is no owned record. Clearing _owned makes
// onButtonEnter ignore taps and makes the where-to-get button open a restricted detail.
void XMaidOtherListItem::setData(const data::XMaidData* maid) {
    if (!maid) return;
    _owned = false;
    dress(*maid, kFirstQualityFrame);
    drawGrey(_face.picture);
    drawGrey(_face.element);
    for (auto* star : _face.stars) drawGrey(star);
    _marker->setVisible(false);
}

void XMaidOtherListItem::onButtonEnter() {
    if (!_owned) return;
    // Must come before create(): the detail's init runs reset and builds the info page, and both
    // look up this id.
    XMaidCache::Instance()->_otherCurrentMaidId = _maidId;
    if (auto* detail = XMaidOtherAttrLayer::create()) detail->push();
}

void XMaidOtherListItem::OnButtonClickGetway() {
    XMaidCache::Instance()->_otherCurrentMaidId = _maidId;
    auto* detail = XMaidOtherAttrLayer::create();
    if (!detail) return;
    // create() has already opened the info page, so this call replaces it. The restriction comes
    // after it because it overrides the labels and buttons that init has set.
    detail->setChild(kAttrPageGetWay);
    detail->setGetWayonly(!_owned);
    detail->push();
}

void XMaidOtherListItem::onButtonClick5() {
    showElementTip(this, _face.element, _maidId, {6, 310});
}

void XMaidOtherListItem::AttribBtnEnable() {
    if (_face.element) _face.element->setEnable(true);
}

// --- The list ------------------------------------------------------------------------------------------------

XMaidOtherLayer* XMaidOtherLayer::create() {
    return createScreen<XMaidOtherLayer>();
}

XMaidOtherLayer::XMaidOtherLayer() {
    setTag(kTag);
    listen(&XMaidOtherLayer::recv_m_nvpu_query_toc);
}

bool XMaidOtherLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addFrame("data/commonui/frame3.png");
    addPicture("data/maid/maid/textname2.png", centre(560, 578));
    _name = addLabel("", centre(436, 580), {.size = 36, .anchor = {1.0f, 0.5f}});
    _previous =
        addButton({"data/commonui/dir.png", "data/commonui/dir.png", ""}, {0, 256}, &XMaidOtherLayer::onButtonLeft);
    _previous->setRotation(90);
    _next = addButton({"data/commonui/dir.png", "data/commonui/dir.png", ""}, {912, 256},
                      &XMaidOtherLayer::onButtonClickRight);
    _next->setRotation(-90);
    _previous->setVisible(false);
    _next->setVisible(false);
    // Starts loading the pictures in the background so that they are in the texture cache when
    // pages are turned. The callback is empty because nothing waits for them.
    for (const auto& maid : data::XMaidXml::Instance()->getAllList()) {
        engine::TextureCache::getInstance()->addImageAsync(maidPicture(maid.img), [](engine::Texture2D*) {});
    }
    // The swipe is heard ahead of the cards, whose buttons take the taps; the panel's own listener keeps the
    // touches from what lies behind and leaves the moves to it.
    registerTouchListener(true, false);
    _ahead = listenAhead(this, kTag);
    return true;
}

XMaidOtherLayer::~XMaidOtherLayer() {
    // The listener was registered ahead of the panel's own and holds on to this panel, so it has
    // to go when the panel does.
    removeAhead(_ahead);
}

void XMaidOtherLayer::send_m_nvpu_query_tos(int roleId, const std::string& name) {
    _roleId = roleId;
    _name->setString(name);
    proto::m_nvpu_query_tos request;
    request.m_role_id = roleId;
    features::sendMessage(request);
}

// The message is not read here. The cards draw from XMaidCache's _other, which must therefore hold
// the new list by now. The detail also calls this directly after an interaction; the page stays
// where it was because _first is kept.
void XMaidOtherLayer::recv_m_nvpu_query_toc(const proto::m_nvpu_query_toc&) {
    XRoleCache::Instance()->_tipFriendMaid = false;
    XMaidCache::Instance()->events().refreshRoleHeadTips();
    setMaidBtn(_first);
}

// The count follows the list that setMaidBtn draws from. _catalogue is filled there, so with no
// maids in _other the count is 0 until the first draw.
int XMaidOtherLayer::shownCount() const {
    const auto& others = XMaidCache::Instance()->_other.m_nvpu_list;
    return others.empty() ? static_cast<int>(_catalogue.size()) : static_cast<int>(others.size());
}

// Draws three cards from index first on and sets the arrows to match. With 7 maids and first = 6,
// the first card shows index 6 and the other two are hidden. A negative start changes nothing.
void XMaidOtherLayer::setMaidBtn(int first) {
    if (first < 0) return;
    auto& others = XMaidCache::Instance()->_other.m_nvpu_list;
    if (others.empty()) _catalogue = data::XMaidXml::Instance()->getAllList();
    const int count = shownCount();
    const auto arrows = pageArrows(first, count);
    _previous->setVisible(arrows.previous);
    _next->setVisible(arrows.next);
    for (int j = 0; j < 3; ++j) {
        // A reference to the slot, so a card created on the first draw is stored in _cards and
        // reused by later ones.
        auto*& card = _cards[static_cast<std::size_t>(j)];
        if (!card) {
            card = XMaidOtherListItem::create();
            card->setPosition({25 + 304.0f * static_cast<float>(j), 33});
            addChild(card, 5);
        }
        const int index = first + j;
        card->setVisible(index < count);
        if (index >= count) continue;
        // The pointer type picks the overload: a record of the other player gives a live card, a
        // table row gives a grey one.
        if (!others.empty()) {
            card->setData(&others[static_cast<std::size_t>(index)]);
        } else {
            card->setData(&_catalogue[static_cast<std::size_t>(index)]);
        }
    }
}

void XMaidOtherLayer::onButtonLeft() {
    _first = previousPage(_first);
    setMaidBtn(_first);
}

void XMaidOtherLayer::onButtonClickRight() {
    const int next = nextPage(_first, shownCount());
    // An unchanged start means there is no further page, so the cards are not drawn again.
    if (next == _first) return;
    _first = next;
    setMaidBtn(_first);
}

bool XMaidOtherLayer::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    const auto point = convertToNodeSpace(touch->getLocation());
    // Only a touch that begins inside the card area is claimed and can turn a page. The point is
    // in the panel's own coordinates, like the area.
    _armed = kSwipeArea.containsPoint(point);
    _lastX = point.x;
    return _armed;
}

void XMaidOtherLayer::ccxTouchMoved(engine::Touch* touch, engine::Event*) {
    const auto point = convertToNodeSpace(touch->getLocation());
    if (!_armed || !kSwipeArea.containsPoint(point)) return;
    const int direction = swipeDirection(_lastX, point.x);
    // The reference point moves along with the finger, so the direction is judged between two
    // successive moves: for 500, 480, 470 the second test compares 480 with 470, not with 500.
    _lastX = point.x;
    if (direction == 0) return;
    if (direction < 0) {
        onButtonLeft();
    } else {
        onButtonClickRight();
    }
    // One touch turns one page at most; the finger must be lifted and put down again for the next.
    _armed = false;
}

// --- The info and where-to-get pages -------------------------------------------------------------------------

XMaidOtherInfoPage* XMaidOtherInfoPage::create() {
    return createScreen<XMaidOtherInfoPage>();
}

bool XMaidOtherInfoPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({640, 420});
    addFrame("data/maid/maid/frame2.png");
    const float heads[] = {392, 290, 95};
    const TextId titles[] = {kSectionInfo, kSectionGrowth, kSectionSuits};
    for (int i = 0; i < 3; ++i) {
        addPicture("data/commonui/lanmu.png", centre(320, heads[i]));
        addLabel(titles[i], centre(320, heads[i]),
                 {.size = 20, .color = engine::Color3B::BLACK, .anchor = {0.5f, 0.5f}});
    }
    addPicture("data/commonui/line1.png", centre(320, 307));
    addPicture("data/bag/imgname.png", {20, 340});
    addLabel(kNameCaption, {30, 350}, {.size = 22});
    _name = addLabel("", {120, 350}, {.size = 24});
    _level = addLabel("", {300, 350}, {.size = 24});
    addLabel(kDescCaption, {30, 318}, {.size = 20});
    _desc = addLabel("", {120, 318}, {.size = 20});
    addPicture("data/maid/maid/gird.png", {520, 20});
    _lines = engine::Node::create();
    addChild(_lines, 3);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {580, 372},
              &XMaidOtherInfoPage::onButtonHelp);
    // Comes last because reset writes into the labels and the line node created above.
    reset();
    return true;
}

void XMaidOtherInfoPage::onButtonHelp() {
    XMaidCache::Instance()->events().showHelp(kHelpMaid);
}

void XMaidOtherInfoPage::reset() {
    auto* cache = XMaidCache::Instance();
    const auto* maid = data::XMaidXml::Instance()->getData(cache->_otherCurrentMaidId);
    if (!maid) return;
    _name->setString(maid->name);
    _desc->setString(maid->describe);
    const auto* other = cache->getOtherMaidInfo(maid->id);
    const auto* level = other ? data::XMaidLevelXml::Instance()->getData(other->m_level) : nullptr;
    // Name and description come from the table alone, so they are shown for a maid the other
    // player does not own. Level, growth lines and suits need her record and are skipped here.
    if (!level) return;
    const auto title = maidLevelTitle(other->m_level);
    _level->setString(title.text);
    _level->setTextColor(engine::Color4B(qualityRgb(title.quality)));
    _lines->removeAllChildren();
    for (int k = 1; k <= 5; ++k) {
        const float y = 269 - 29.0f * static_cast<float>(k);
        const int cap = growthCap(levelFactor(*level, k), maid->staradd);
        if (k <= level->quality) {
            addMaidText(_lines, textOf(kLineName), {70, y}, 22, qualityRgb(k));
            addMaidText(_lines, textOf(kLineCaption), {345, y}, 18, qualityRgb(k));
            addBar(_lines, {420, 274 - 29.0f * static_cast<float>(k) - 9}, "data/maid/maid/ptbg.png",
                   "data/maid/maid/ptfg.png", 100);
            // The cap stands on both sides, so a cap of 120 reads 120/120; the label does not tell
            // how far the other player's maid has grown.
            addMaidText(_lines, formatText("%d/%d", cap, cap), {500, y + 2}, 15, engine::Color3B::WHITE, {0.5f, 0});
        } else {
            addMaidText(_lines, formatText(kLockedLine, textOf(TextId{kQualityNames + k})), {70, y}, 22, qualityRgb(k));
        }
    }
    const auto suits = XMaidCache::getSuitDescByID(maid->id);
    for (std::size_t m = 0; m < suits.size(); ++m) {
        addMaidText(_lines, suits[m], {70, 53 - 25.0f * static_cast<float>(m)}, 22);
    }
}

XMaidOtherGetWayPage* XMaidOtherGetWayPage::create() {
    return createScreen<XMaidOtherGetWayPage>();
}

bool XMaidOtherGetWayPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({640, 420});
    addFrame("data/maid/maid/frame2.png");
    addPicture("data/commonui/line1.png", centre(380, 390));
    addPicture("data/commonui/lanmu.png", centre(320, 365));
    addLabel(kGetWayHeading, centre(320, 365), {.size = 20, .color = engine::Color3B::BLACK, .anchor = {0.5f, 0.5f}});
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {630, 395},
              &XMaidOtherGetWayPage::onButtonHelp);
    reset();
    return true;
}

void XMaidOtherGetWayPage::onButtonHelp() {
    XMaidCache::Instance()->events().showHelp(kHelpGetWay);
}

// Needs only the table row and not an owned record, which is why this page also works for a maid
// the other player lacks.
void XMaidOtherGetWayPage::reset() {
    const auto* maid = data::XMaidXml::Instance()->getData(XMaidCache::Instance()->_otherCurrentMaidId);
    if (!maid) return;
    if (auto* list = items::XItemGetWay::create()) {
        list->setInfo(maid->getid, kLinkMaid);
        list->setPosition({-5, -12});
        addChild(list, 3);
    }
}

// --- The detail ----------------------------------------------------------------------------------------------

XMaidOtherAttrLayer* XMaidOtherAttrLayer::create() {
    return createScreen<XMaidOtherAttrLayer>();
}

XMaidOtherAttrLayer::XMaidOtherAttrLayer() {
    setTag(kTag);
    // New-item tips stay off while the detail exists. The flag is static and the destructor sets
    // it to true outright, without restoring an earlier value.
    items::XBagCache::_showNewItemTips = false;
    listen(&XMaidOtherAttrLayer::recv_m_nvpu_friend_shenjiao_toc);
    // A refused interaction brings no reply to count. Since the button was disabled on sending,
    // reset works out afresh whether it may be used.
    listen(features::refusalOf(proto::m_nvpu_friend_shenjiao_toc::kName), [this](void*) { reset(); });
}

XMaidOtherAttrLayer::~XMaidOtherAttrLayer() {
    items::XBagCache::_showNewItemTips = true;
}

bool XMaidOtherAttrLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addPicture("data/commonui/frame11.png", {10, 20});
    // The shared tab row has five tabs, but only these two pages exist here; other page numbers do
    // nothing.
    auto* host = addMaidTabs(this, [this](int page) {
        if (page == kAttrPageInfo) onButtonClickInfo();
        if (page == kAttrPageGetWay) onButtonClickGetway();
    });
    for (int i = 0; i < 5; ++i) _tabs[static_cast<std::size_t>(i)] = host->tab(i);
    _tabs[0]->bindTips("data/commonui/info.png", {150, 30});
    const auto portrait = addMaidPortrait(this);
    _quality = portrait.quality;
    _picture = portrait.picture;
    _stars = portrait.stars;
    _interact = addInteractButton(this, {363, 33}, [this] { onButtonClickMakeLove(); });
    _remaining = addLabel("", {35, 100}, {.size = 24});
    addFriendshipRow(this, textOf(kFriendFull), "data/maid/maid/ptfriendfull.png", 100, "300");
    reset();
    setChild(kAttrPageInfo);
    return true;
}

void XMaidOtherAttrLayer::reset() {
    auto* cache = XMaidCache::Instance();
    const auto* maid = data::XMaidXml::Instance()->getData(cache->_otherCurrentMaidId);
    if (!maid) return;
    _picture->setTexture(maidPicture(maid->img));
    placeElementButton(this, _element, maid->attrib, [this] { onButtonClick5(); });
    showStars(_stars, maid->star);
    const auto* other = cache->getOtherMaidInfo(maid->id);
    // Without a record there is nobody to interact with, and the remaining count and quality frame
    // keep their earlier content.
    if (!other) {
        _interact->setEnable(false);
        return;
    }
    _remaining->setString(formatText(kRemaining, dailyMax() - dailyUsed()));
    if (const auto* level = data::XMaidLevelXml::Instance()->getData(other->m_level)) {
        _quality->setTexture(maidQualityFrame(level->quality));
    }
    // Both limits are tested, as for the marker on the card: with a maximum of 5, a maid not yet
    // visited is open at 4 used and closed at 5.
    _interact->setEnable(other->m_shenjiao_times < 1 && dailyUsed() < dailyMax());
}

// Swaps the page shown beside the portrait. The old page goes first, so a number without a page of
// its own leaves that place empty.
void XMaidOtherAttrLayer::setChild(int page) {
    if (_page) {
        _page->removeFromParent();
        _page = nullptr;
    }
    _pageNumber = page;
    XLayer* made = nullptr;
    if (page == kAttrPageInfo) made = XMaidOtherInfoPage::create();
    if (page == kAttrPageGetWay) made = XMaidOtherGetWayPage::create();
    if (!made) return;
    // Page numbers start at 1 and the tab array at 0.
    _tabs[static_cast<std::size_t>(page - 1)]->setFocus();
    made->setPosition(kPagePlace);
    _page = made;
    addChild(made, 5);
}

// Restricts the detail for a maid the other player does not own. It works one way: false returns
// at once and does not enable anything again. A later reset would write over part of it, so it is
// called after the panel is built.
void XMaidOtherAttrLayer::setGetWayonly(bool only) {
    if (!only) return;
    for (int page = kAttrPageInfo; page <= kAttrPageWash; ++page) tab(page)->setEnable(false);
    _interact->setEnable(false);
    _remaining->setString(formatText(kRemaining, 0));
    _quality->setTexture(kFirstQualityFrame);
}

void XMaidOtherAttrLayer::onButtonClickInfo() {
    setChild(kAttrPageInfo);
}

void XMaidOtherAttrLayer::onButtonClickGetway() {
    setChild(kAttrPageGetWay);
}

void XMaidOtherAttrLayer::onButtonClickMakeLove() {
    auto* cache = XMaidCache::Instance();
    proto::m_nvpu_friend_shenjiao_tos request;
    request.m_role_id = cache->_other.m_role_id;
    request.m_nvpu_id = cache->_otherCurrentMaidId;
    features::sendMessage(request);
    // Disabled as soon as the request is out, so a second tap cannot send another before the
    // answer. The reply or the refusal then leads to reset, which settles the state.
    _interact->setEnable(false);
    _interact->removeAni();
}

void XMaidOtherAttrLayer::recv_m_nvpu_friend_shenjiao_toc(const proto::m_nvpu_friend_shenjiao_toc& reply) {
    auto* cache = XMaidCache::Instance();
    // The counters are raised locally instead of asking for the list again. This has to happen
    // before the redraws below, because the markers and the remaining count read them. The
    // saturating add stops at the type's limit instead of wrapping.
    cache->_own.m_friend_shenjiao_times = sat::add(cache->_own.m_friend_shenjiao_times, 1);
    if (auto* other = cache->getOtherMaidInfo(reply.m_nvpu_id)) {
        other->m_shenjiao_times = sat::add(other->m_shenjiao_times, 1);
        // The list is looked up by its tag and may not be open; the cast then yields null and only
        // the cache is updated.
        if (auto* list =
                dynamic_cast<XMaidOtherLayer*>(LayerManager::Instance()->getDialogByTag(XMaidOtherLayer::kTag))) {
            list->recv_m_nvpu_query_toc(cache->_other);
        }
        XFriendCache::Instance()->send_friend_list();
        cache->events().playHearts();
    }
    _interact->setEnable(false);
    proto::p_goods silver;
    silver.m_type_id = kSilverItem;
    // The table supplies only name and quality for the gain display. Without a row the amount from
    // the reply is still shown.
    if (const auto* item = data::XItemXml::Instance()->getData(kSilverItem)) {
        silver.m_quality = item->quality;
        silver.m_sub_quality = item->sub_quality;
        silver.m_name = silver.m_display_name = item->name;
    }
    silver.m_amount = reply.m_silver;
    cache->events().showGoodsGain({silver});
    reset();
    // The remainder is 0, 1 or 2, so one of the three files 0.mp3 to 2.mp3 is played.
    XSoundManager::playMaidEffect("audio/shenjiao/" + std::to_string(std::rand() % 3) + ".mp3");
}

void XMaidOtherAttrLayer::onButtonClick5() {
    showElementTip(this, _element, XMaidCache::Instance()->_otherCurrentMaidId, {30, 350});
}

void XMaidOtherAttrLayer::AttribBtnEnable() {
    if (_element) _element->setEnable(true);
}

}  // namespace companions

namespace nav {

void openOtherMaids(int roleId, const std::string& name) {
    // Role id 0 stands for no player here: no panel is made and no request is sent.
    if (roleId == 0) return;
    if (auto* list = companions::XMaidOtherLayer::create()) {
        list->send_m_nvpu_query_tos(roleId, name);
        list->push();
    }
}

}  // namespace nav
