/*
 * Draws the mailbox and carries the player's clicks to the server and the replies back to the
 * screen. Opening pushes the panel and then calls setChild, which builds the rows from the mail
 * cache and selects the first; selecting a row builds the matching letter page beside the list.
 * The buttons on a letter page only send a request, and the page changes when the reply arrives.
 * Rows and pages each hold their own copy of a letter, so a new state has to be carried to the
 * cache, the selected row and the page, with the letter id as the link between them.
 */
#include "features/social/mail/mail_layer.h"

#include <algorithm>

#include "data/game_config.h"
#include "features/activities/reward_effects.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "features/social/friends/friend_cache.h"
#include "features/social/mail/mail_cache.h"
#include "features/social/mail/mail_rules.h"
#include "features/social/mail/onekey_result.h"
#include "game/navigation.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_refuse_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_refuse_tos.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_tos.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "ui/button.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/tab_button.h"
#include "ui/text_node.h"

namespace mail {

namespace {

constexpr TextId kBagFull{11002100};
constexpr TextId kOnekeyVip{11002210};
constexpr TextId kNothingToTake{11002211};
// Values of a letter's m_state. Open brings the blinking marker and the take button, done brings
// the finished picture, and later hides both the answer buttons and the done picture of a friend
// request.
constexpr int kStateOpen = 1;
constexpr int kStateLater = 2;
constexpr int kStateDone = 3;
// Compared with the letter's m_sub_kind, not with its state, although both constants are 1.
constexpr int kRequestOpen = 1;
constexpr engine::Size kRewardFrame{176, 82};
constexpr std::uint64_t kCurrencyCell = items::kCellAmount;
constexpr std::uint64_t kGoodsCell = items::kCellAmount | items::kCellStars;
constexpr engine::Vec2 kLetterPageAt{300, 0};
// Lets markers() tell marker sprites from the row's other children, such as the background strips
// and labels.
constexpr int kMarkerTag = 7701;

// Both ways of taking, the page's button and the one-key button, ask this before anything is sent.
bool bagFull() {
    return items::XBagCache::Instance()->isFull();
}

// Looked up by tag on every call instead of being kept, so a reply that comes after the panel has
// closed finds null. The cast gives null as well for a dialog of another type under that tag.
XMailLayer* openMailPanel() {
    return dynamic_cast<XMailLayer*>(LayerManager::Instance()->getDialogByTag(XMailLayer::kTag));
}

/// The open panel's selected row takes the answered state, when it shows that letter.
void markSelectedRow(std::int32_t letterId) {
    auto* panel = openMailPanel();
    if (panel == nullptr || panel->selectedRow() == nullptr) return;
    auto* row = panel->selectedRow();
    if (row->letter().m_letter_id != letterId) return;
    // The row hands out its letter read-only. Sending a changed copy through setLetterInfo also
    // takes the marker off, which a bare state change would not do.
    auto copy = row->letter();
    copy.m_state = kStateDone;
    row->setLetterInfo(copy);
}

/// The shared text strip is stretched over the whole row.
void fitToRow(engine::Sprite* strip) {
    if (strip == nullptr) return;
    const auto size = strip->getContentSize();
    // A sprite without extent would make the divisions below divide by zero.
    if (size.width <= 0 || size.height <= 0) return;
    // Each axis has its own factor, so proportions are not kept: a strip 124 wide gets 2 to fill
    // the row's 248.
    strip->setScaleX(XMailItem::kSize.width / size.width);
    strip->setScaleY(XMailItem::kSize.height / size.height);
}

}  // namespace

void redrawOpenMailPanel() {
    if (auto* panel = openMailPanel()) panel->UpdataMailTips();
}

// --- Letter row ------------------------------------------------------------------------------------------------

bool XMailItem::init() {
    if (!XPanel::init()) return false;
    // The list under the row takes the touch as well: it selects the row when the finger lifts.
    registerTouchListener(false);
    // The row is drawn at the scale of the panel it lies in.
    setScale(1.0f);
    addBackground("data/commonui/textbg1.png");
    fitToRow(_background);
    setContentSize(kSize);
    _date = addLabel("", {15, 48}, {.size = 20, .color = engine::Color3B::BLACK, .font = XFontManager::SystemFont()});
    // Keeps the text above the selection strip, which setSelect adds at order 1.
    _date->setLocalZOrder(2);
    // The title goes under the date, from the row's left edge, so that a long title keeps clear of it.
    _title = addLabel("", {15, 10}, {.size = 26, .color = engine::Color3B::BLACK});
    _title->setLocalZOrder(2);
    return true;
}

// Stores a copy of the letter and redraws texts and marker from it. It is called again on a living
// row, when the row is selected and when its state changes.
void XMailItem::setLetterInfo(const proto::p_letter_info& letter) {
    _letter = letter;
    _date->setString(letterDate(letter.m_send_time));
    _title->setString(letter.m_title);
    if (letter.m_state == kStateOpen) {
        // A new marker each time; an earlier one stays where it is.
        _marker = addPicture("data/commonui/info.png", {210, 40}, 2);
        // One blink lasts four seconds: one fading out, three fading in.
        _marker->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(3.0f)})));
        // Together with the same step in setSelect this hides the marker of a selected row
        // whichever of the two methods runs last.
        if (_selected) _marker->setVisible(false);
    } else {
        // Removes only the row's current marker; an earlier one blinks on where it was put.
        if (_marker != nullptr) _marker->removeFromParent();
        // The pointer must not outlast the removed sprite, because the tag step below and
        // setSelect test it before use.
        _marker = nullptr;
    }
    if (_marker != nullptr) _marker->setTag(kMarkerTag);
}

int XMailItem::markers() const {
    // A marker hidden by selection is still a child of the row but is not counted.
    return static_cast<int>(std::count_if(getChildren().begin(), getChildren().end(), [](const auto& node) {
        return node->getTag() == kMarkerTag && node->isVisible();
    }));
}

void XMailItem::setSelect(bool selected) {
    _selected = selected;
    if (selected) {
        // The strip is made on the first selection and afterwards only shown or hidden, so rows
        // never selected do not carry one.
        if (_selection == nullptr) {
            _selection = addPicture("data/commonui/textbg2.png", {0, 0}, 1);
            fitToRow(_selection);
        }
        _selection->setVisible(true);
        if (_marker != nullptr) _marker->setVisible(false);
    } else if (_selection != nullptr) {
        _selection->setVisible(false);
    }
}

// --- Letter page ---------------------------------------------------------------------------------------------

XSystemPage::XSystemPage() {
    listen(&XSystemPage::recv_letter_accept_goods);
    // A static flag of the bag, switched off for as long as a letter page lives and switched on
    // again by the destructor.
    items::XBagCache::_showNewItemTips = false;
}

XSystemPage::~XSystemPage() {
    // Sets true whatever the value was before the page opened, so one page must be gone before the
    // next is constructed.
    items::XBagCache::_showNewItemTips = true;
}

bool XSystemPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({660, 550});
    addPicture("data/mail/content.png", {10, 260});
    _body = addRichEdit({40, 290, 550, 200}, 24);
    _cells = addList({5, 120, 620, 120}, {100, 120}, 1, {4, 4});
    _cells->_horizontal = true;
    _cells->setScrollBarVisible(false);
    _take = activities::addAniButton(*this, {"data/mail/get1.png", "data/mail/get2.png", "data/mail/alreadyget.png"},
                                     {240, 30}, [this] { OnButtonClickGetAttachment(); });
    // Lies on the same spot as the take button. At most one of the two is meant to be seen, and
    // setLetter and the take reply swap them.
    _taken = addPicture("data/mail/alreadyget.png", {240, 30}, 11);
    _taken->setVisible(false);
    return true;
}

bool XSystemPage::takenShown() const {
    return _taken->isVisible();
}

// Appends cells without clearing the list, so it expects a freshly created page, which is how
// onListItemSelected uses it.
void XSystemPage::setLetter(const proto::p_letter_info& letter) {
    _letter = letter;
    _body->setString(letter.m_content);
    _take->removeAni();
    // A letter with text alone ends here, showing neither the button nor the taken picture, which
    // init left hidden.
    if (!XMailCache::hasContent(letter)) {
        _take->setVisible(false);
        return;
    }
    for (const auto& currency : letterCurrencies(letter)) {
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setGoodsData(currency.typeId, currency.amount, 1, 0, currency.bound, kCurrencyCell);
        _cells->addItem(cell);
    }
    // A copy is sorted, so _letter keeps the order in which the goods came, and letterGains
    // reports them in that order. The stable sort leaves records that tie on every key as they
    // stood.
    auto goods = letter.m_goods;
    std::stable_sort(goods.begin(), goods.end(), SortBag);
    for (const auto& one : goods) {
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setGoodsData(one, kGoodsCell);
        _cells->addItem(cell);
    }
    // Every state other than open, kStateLater included, is shown as taken.
    if (letter.m_state == kStateOpen) {
        activities::bindRewardAni(*_take, kRewardFrame);
    } else {
        _take->setVisible(false);
        _taken->setVisible(true);
    }
}

// Only asks for the goods. Nothing on the page changes until recv_letter_accept_goods gets the
// reply, so a request that is not answered leaves the button usable.
void XSystemPage::OnButtonClickGetAttachment() {
    if (bagFull()) return features::toastText(kBagFull.value);
    proto::m_letter_accept_goods_tos take;
    take.m_letter_id = _letter.m_letter_id;
    // The key came with the letter and goes back unchanged beside its id.
    take.m_take_key = _letter.m_take_key;
    features::sendMessage(take);
}

void XSystemPage::recv_letter_accept_goods(const proto::m_letter_accept_goods_toc& reply) {
    // The mail cache books the take once, for any reply; the page shows only its own letter as taken.
    if (reply.m_letter_id != _letter.m_letter_id) return;
    // The page's copy is separate from the cache's, so it has to be marked here as well.
    _letter.m_state = kStateDone;
    _take->removeAni();
    _take->setVisible(false);
    _taken->setVisible(true);
    markSelectedRow(reply.m_letter_id);
    // Button, picture and row are already up to date at this point; with the one-key result panel
    // open, only the display of the gain is left out.
    if (features::gameServices().isPanelOpen(XGetResultLayer::kTag)) return;
    // Built from the page's own copy, so it does not depend on the cache still holding the letter.
    const auto gains = letterGains(_letter);
    if (!gains.empty()) items::itemsHost().showGoodsGain(gains);
}

// --- Friend request page -------------------------------------------------------------------------------------

XSocialPage::XSocialPage() {
    listen(&XSocialPage::recv_friend_accept);
    listen(&XSocialPage::recv_friend_refuse);
}

bool XSocialPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({660, 550});
    addPicture("data/mail/content2.png", {10, 149});
    _body = addRichEdit({40, 179, 550, 310}, 24);
    _accept =
        addButton({"data/mail/accept1.png", "data/mail/accept2.png", ""}, {140, 30}, &XSocialPage::onButtonAccept);
    _refuse =
        addButton({"data/mail/reject1.png", "data/mail/reject2.png", ""}, {340, 30}, &XSocialPage::onButtonRefuse);
    // Sits between the two answer buttons and takes their place once the request is closed.
    _done = addPicture("data/mail/alreadygetdone.png", {240, 30}, 2);
    _done->setVisible(false);
    return true;
}

bool XSocialPage::answerable() const {
    return _accept->isVisible();
}

bool XSocialPage::doneShown() const {
    return _done->isVisible();
}

void XSocialPage::setLetter(const proto::p_letter_info& letter) {
    _letter = letter;
    _body->setString(letter.m_content);
    // State 1 with sub kind 1 shows the buttons. State 3 shows the done picture, and so does state
    // 1 with another sub kind. State 2 shows neither.
    const bool buttons =
        letter.m_state != kStateDone && letter.m_state != kStateLater && letter.m_sub_kind == kRequestOpen;
    _accept->setVisible(buttons);
    _refuse->setVisible(buttons);
    _done->setVisible(!buttons && letter.m_state != kStateLater);
}

void XSocialPage::onButtonAccept() {
    proto::m_friend_accept_tos answer;
    // The answer names the sender of the request as well as the letter.
    answer.m_role_name = _letter.m_sender_name;
    answer.m_letter_id = _letter.m_letter_id;
    features::sendMessage(answer);
}

void XSocialPage::onButtonRefuse() {
    proto::m_friend_refuse_tos answer;
    answer.m_role_name = _letter.m_sender_name;
    answer.m_letter_id = _letter.m_letter_id;
    features::sendMessage(answer);
}

// Brings the page to what setLetter shows for state 3, without setting the text again.
void XSocialPage::showAnswered() {
    _letter.m_state = kStateDone;
    _accept->setVisible(false);
    _refuse->setVisible(false);
    _done->setVisible(true);
}

void XSocialPage::recv_friend_accept(const proto::m_friend_accept_toc& reply) {
    auto* cache = XMailCache::Instance();
    // The social page lies within 1 to 3, so page() does not give null here.
    auto& letters = cache->page(kMailSocial)->letters;
    // The reply may concern a letter that is no longer held. Then the mail steps are skipped,
    // while the friend list below is still brought up to date.
    if (letters.find(reply.m_letter_id) != letters.end()) {
        cache->letterDone(kMailSocial, reply.m_letter_id, false);
        markSelectedRow(reply.m_letter_id);
        // The player may have moved on to another request before the reply came, so the page
        // changes only for its own letter.
        if (reply.m_letter_id == _letter.m_letter_id) showAnswered();
        cache->UpdataMailTips();
    }
    auto* friends = XFriendCache::Instance();
    friends->send_friend_list();
    auto& asked = friends->_askedNames;
    // Takes out the first match only; a name that is not listed changes nothing.
    if (const auto it = std::find(asked.begin(), asked.end(), reply.m_friend.m_role_name); it != asked.end()) {
        asked.erase(it);
    }
}

void XSocialPage::recv_friend_refuse(const proto::m_friend_refuse_toc& reply) {
    // The refusal reaches the page whatever its flag: a failed one leaves the letter as it was.
    if (!reply.m_succ) return features::gameServices().toast(reply.m_reason);
    auto* cache = XMailCache::Instance();
    auto& letters = cache->page(kMailSocial)->letters;
    const auto held = letters.find(reply.m_letter_id);
    // Unlike an accept, a refusal stops here for a letter that is not held, because the name to
    // strike from the asked list is read from that letter.
    if (held == letters.end()) return;
    // Copied before letterDone changes the page's records, so the removal at the end does not lean
    // on the map entry.
    const std::string sender = held->second.m_sender_name;
    cache->letterDone(kMailSocial, reply.m_letter_id, true);
    markSelectedRow(reply.m_letter_id);
    if (reply.m_letter_id == _letter.m_letter_id) showAnswered();
    cache->UpdataMailTips();
    auto& asked = XFriendCache::Instance()->_askedNames;
    if (const auto it = std::find(asked.begin(), asked.end(), sender); it != asked.end()) asked.erase(it);
}

// --- Panel ---------------------------------------------------------------------------------------------------

XMailLayer* XMailLayer::create() {
    return createScreen<XMailLayer>();
}

XMailLayer::XMailLayer() {
    // openMailPanel and nav::openMail find the panel by this tag.
    setTag(kTag);
    // Done before a letter page can exist, so no take can be sent from here without its reply
    // being booked. Later openings find it installed.
    installTakeBooking();
    listen(&XMailLayer::recv_letter_get);
}

// Builds the frame, tabs and empty list only. No page is chosen until setChild is called.
bool XMailLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addFrame("data/commonui/frame5.png");
    _tabs = addTabs({{"data/mail/system1.png", "data/mail/system2.png"},
                     {"data/mail/socia1.png", "data/mail/socia2.png"},
                     {"data/mail/fight1.png", "data/mail/fight2.png"}},
                    {40, 550}, {140, 0}, [this](int index) {
                        // Tab indexes start at 0 and pages at 1. Tapping the open tab does
                        // nothing, and since setChild stores _page before it selects the tab, a
                        // callback from that selection would not start a second rebuild.
                        if (index + 1 != _page) setChild(index + 1);
                    });
    // The red dot sits on each tab's corner, clear of its caption.
    for (int i = 0; i < 3; ++i) _tabs->tab(i)->bindCornerTips("data/commonui/info.png");
    addButton({"data/mail/onekey1.png", "data/mail/onekey2.png", ""}, {600, 530}, &XMailLayer::onButtonClickOnekey);
    _list = addList({32, 40, 248, 490}, XMailItem::kSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* row, int index) { onListItemSelected(row, index); });
    UpDateTipsByMail();
    return true;
}

// Runs once, from init; afterwards setChild hides the dot of each tab it opens.
void XMailLayer::UpDateTipsByMail() {
    auto* cache = XMailCache::Instance();
    _tabs->tab(0)->showTips(cache->_system.flag);
    _tabs->tab(1)->showTips(cache->_social.flag);
    _tabs->tab(2)->showTips(cache->_fight.flag);
}

XMailItem* XMailLayer::row(int index) const {
    return dynamic_cast<XMailItem*>(_list->getItem(index));
}

bool XMailLayer::emptyShown() const {
    return _empty != nullptr && _empty->isVisible();
}

// Rebuilds the whole view for a page, also when it is the current one, so the selection returns to
// the top row. A page outside 1 to 3 gives no rows, leaves the tabs alone and shows the empty
// picture.
void XMailLayer::setChild(int page) {
    if (_letterPage != nullptr) {
        _letterPage->removeFromParent();
        _letterPage = nullptr;
    }
    // Cleared before the list is reset, because it points at one of the rows about to go.
    _selected = nullptr;
    _page = page;
    _list->reset();
    auto* cache = XMailCache::Instance();
    if (const auto* held = cache->page(page)) {
        // The map ascends by id, so walking it backwards puts the highest first: ids 3, 7 and 12
        // become rows 12, 7, 3.
        for (auto it = held->letters.rbegin(); it != held->letters.rend(); ++it) {
            auto* row = engine::make<XMailItem>();
            if (!row->init()) continue;
            row->setLetterInfo(it->second);
            _list->addItem(row);
        }
        _tabs->select(page - 1);
        // Hides the dot on the tab only; the cache's flag keeps its value except in the case
        // below.
        _tabs->tab(page - 1)->showTips(false);
    }
    // A single social letter wanting attention counts as seen once its tab is opened. With two or
    // more, count and flag stay.
    if (page == kMailSocial && cache->_social.flag && cache->_social.count == 1) {
        cache->_social.flag = false;
        cache->_social.count = 0;
        cache->UpdataMailTips();
    }
    onListItemSelected(_list->getItem(0), 0);
    if (_list->size() > 0) {
        if (_empty != nullptr) _empty->setVisible(false);
    } else {
        // Made for the first empty page and reused for later ones.
        if (_empty == nullptr) _empty = addPicture("data/mail/empty.png", {390, 340}, 3);
        _empty->setVisible(true);
    }
}

void XMailLayer::onListItemSelected(engine::Node* node, int /*index*/) {
    auto* row = dynamic_cast<XMailItem*>(node);
    // setChild passes on whatever the list has at index 0, so a null node has to be accepted. The
    // panel then stays without a letter.
    if (row == nullptr) return;
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* other = this->row(i)) other->setSelect(false);
    }
    _selected = row;
    row->setSelect(true);
    // A copy, since setLetterInfo below assigns to the row's own letter.
    const auto letter = row->letter();
    // Opening a letter without content, friend requests included, counts as reading it. One with
    // content keeps its place until it is taken.
    if (!XMailCache::hasContent(letter)) XMailCache::Instance()->letterRead(letter.m_letter_id);
    // Comes after setSelect, so a marker made here is hidden from the start.
    row->setLetterInfo(letter);
    // The old page goes before the new one is created. In the other order the old destructor would
    // switch the bag's new item tips back on under a new page that had just switched them off.
    for (const int tag : {kSystemPageTag, kSocialPageTag, kOtherPageTag}) {
        if (auto* old = getChildByTag(tag)) old->removeFromParent();
    }
    _letterPage = nullptr;
    XLayer* page = nullptr;
    // A social letter that carries goods or currency needs the take button, so it opens like a
    // system letter. The others in that tab are handled as friend requests.
    if (_page == kMailSystem || _page == kMailFight || (_page == kMailSocial && XMailCache::hasContent(letter))) {
        auto* system = createScreen<XSystemPage>();
        if (system == nullptr) return;
        // The fight tab and social letters with content share kOtherPageTag.
        system->setTag(_page == kMailSystem ? kSystemPageTag : kOtherPageTag);
        system->setLetter(letter);
        page = system;
    } else if (_page == kMailSocial) {
        auto* social = createScreen<XSocialPage>();
        if (social == nullptr) return;
        social->setTag(kSocialPageTag);
        social->setLetter(letter);
        page = social;
    }
    if (page == nullptr) return;
    page->setPosition(kLetterPageAt);
    addChild(page, 2);
    _letterPage = page;
}

void XMailLayer::UpdataMailTips() {
    if (_selected == nullptr) return;
    // The row redraws from the cache's copy of its own letter, so only its own take or answer shows.
    auto letter = _selected->letter();
    if (const auto* held = XMailCache::Instance()->page(_page)) {
        if (const auto it = held->letters.find(letter.m_letter_id); it != held->letters.end()) {
            // Only the state is taken over. A letter the cache no longer holds keeps the state the
            // row already had.
            letter.m_state = it->second.m_state;
        }
    }
    _selected->setLetterInfo(letter);
}

// Bag, VIP level and letters are checked in that order, and the first that fails ends the click
// with its own message before a result panel is created.
void XMailLayer::onButtonClickOnekey() {
    if (bagFull()) return features::toastText(kBagFull.value);
    const int vip = data::XGameConfigXml::Instance()->mailOnekeyVip;
    // Reaching the configured level is enough: with 3 required, level 3 passes and level 2 does
    // not.
    if (XRoleCache::Instance()->_vip.m_vip_level < vip) return features::toastText(kOnekeyVip.value, vip);
    // Only the open tab's letters are collected, not those of the whole mailbox.
    auto takes = collectOnekey(_page);
    if (takes.ids.empty()) return features::toastText(kNothingToTake.value);
    auto* result = XGetResultLayer::create();
    if (result == nullptr) return;
    // Ids and keys match by index, so both lists are handed over whole and in the same order.
    result->setType(_page, std::move(takes.ids), std::move(takes.keys));
    result->show();
}

void XMailLayer::recv_letter_get(const proto::m_letter_get_toc& /*reply*/) {
    // The reply itself is not read, because the rows are built from the mail cache.
    setChild(_page);
}

}  // namespace mail

namespace nav {

void openMail(int page) {
    // A mailbox that is already open stays on its current page, whatever page is asked for.
    if (LayerManager::Instance()->getDialogByTag(mail::XMailLayer::kTag) != nullptr) return;
    auto* panel = mail::XMailLayer::create();
    if (panel == nullptr) return;
    panel->push();
    panel->setChild(page);
}

}  // namespace nav
