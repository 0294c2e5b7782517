/*
 * Builds the title panel from the title table and the kept title state: a list on the left and, on
 * the right, a detail layer that is made anew whenever a row is shown. A button press sends a
 * request and changes nothing on screen; the server's reply reaches a recv method, which either
 * redoes the list with setData or refreshes the marks with setItem. Both end in showDetail, which
 * copies the row's id, marks and record into the new layer. That layer counts down a title with an
 * expiry and asks for fresh state when the time runs out.
 */
#include "features/character/titles/title_panel.h"

#include "data/table_context.h"
#include "data/title_cheats_tables.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/character_world.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/growth/m_title_change_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_title_info_tos.h"
#include "protocol/messages/growth/m_title_load_toc.h"
#include "protocol/messages/growth/m_title_load_tos.h"
#include "protocol/messages/growth/m_title_lock_toc.h"
#include "protocol/messages/growth/m_title_lock_tos.h"
#include "protocol/messages/growth/m_title_unload_toc.h"
#include "protocol/messages/growth/m_title_unload_tos.h"
#include "protocol/messages/growth/m_title_unlock_toc.h"
#include "protocol/messages/growth/m_title_unlock_tos.h"
#include "protocol/messages/growth/p_title_info.h"
#include "ui/font_manager.h"

namespace character {

namespace {

constexpr TextId kNoExpiry{11000080};
constexpr TextId kDaysLeft{11000132};
constexpr int kHelpPage = 31;
constexpr long long kDay = 86400;
constexpr const char* kCountdown = "title_countdown";
constexpr engine::Rect kListArea{22, 40, 248, 490};
constexpr engine::Size kRowSize{248, 81};
constexpr engine::Vec2 kDetailAt{290, 0};
// The name keeps clear of the lock mark on its left (5 to 37) and of the status mark on its right (180 to 240).
constexpr float kNameCentre = 110;
// Centred on 110, a width of 128 spans 46 to 174, which stays between the lock mark's end at 37
// and the status mark's start at 180. Change the centre and the width together.
constexpr float kNameWidth = 128;
constexpr float kTwoLineSize = 20;
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kGreen{0, 255, 0, 255};

/// The title state the game keeps; null before the first.
proto::m_title_info_toc* kept() {
    // The pointer stays owned by XFBData, so the methods here ask for it afresh and test it for
    // null instead of storing it.
    return XFBData::Instance()->_titleList.get();
}

// Expiry times are compared with the server's clock, not the device's, so a wrong local clock does
// not alter what counts as owned.
long long now() {
    return data::tableContext().serverTime();
}

const XButtonPictures kLock{"data/title/btn_lock1.png", "data/title/btn_lock2.png", "data/title/btn_lock3.png"};
const XButtonPictures kUnlock{"data/title/btn_unlock1.png", "data/title/btn_unlock2.png", "data/title/btn_unlock3.png"};
const XButtonPictures kLoad{"data/title/btn_load1.png", "data/title/btn_load2.png", "data/title/btn_load3.png"};
const XButtonPictures kUnload{"data/title/btn_unload1.png", "data/title/btn_unload2.png", "data/title/btn_unload3.png"};

// Swaps the pictures alone. The press handler stays the same and picks its request from _worn or
// _locked, so pictures and flags have to be set to agree.
void setButton(XButton* button, const XButtonPictures& pictures) {
    button->setTexture(XButtonState::Normal, pictures.normal);
    button->setTexture(XButtonState::Pressed, pictures.pressed);
    button->setTexture(XButtonState::Disabled, pictures.disabled);
}

}  // namespace

// An end time of 0 or less means the title does not run out. The bound is inclusive: with an end
// time of 1000 the title is owned at 1000 and no longer at 1001.
bool titleOwned(const proto::p_title_info& record, long long serverTime) {
    return record.m_end_time <= 0 || record.m_end_time >= serverTime;
}

// For 90061 seconds this gives 1 day, 25 hours, 1 minute and 1 second. The full hour count does no
// harm on screen, because showTime prints hours only when days is 0. Negative input counts as 0.
XTitleTime titleTime(long long remaining) {
    if (remaining < 0) remaining = 0;
    return {.days = static_cast<int>(remaining / kDay),
            .hours = static_cast<int>(remaining / 3600),
            .minutes = static_cast<int>(remaining % 3600 / 60),
            .seconds = static_cast<int>(remaining % 60)};
}

// --- XTitle --------------------------------------------------------------------------------------------------------

XTitle* XTitle::create() {
    return createScreen<XTitle>();
}

XTitle::XTitle() {
    setTag(kTag);
    listen(&XTitle::recv_title_info);
    listen(&XTitle::recv_title_change);
    listen(&XTitle::recv_title_lock);
    listen(&XTitle::recv_title_load);
    listen(&XTitle::recv_title_unlock);
    listen(&XTitle::recv_title_unload);
}

bool XTitle::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addTitle(PANEL_POS_TITLE, "data/title/title.png");
    addMaskLayer(kMaskColor);
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    // The lower plate holds the way to get the title, its time left and the wear button; it ends below the
    // attribute boxes, and the help button stands beside the boxes, clear of the plate.
    addPicture("data/title/bg.png", XPlace({300, 128}, {0, 0.5f}));
    addFrame("data/commonui/frame15.png");
    _list = addList(kListArea, kRowSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* content, int index) { OnListItemSelected(content, index); });
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, centre(866, 290),
              [] { characterWorld().openHelp(kHelpPage); });
    // Has to come after the list is made, since it fills _list. Opening the panel sends no
    // request; it shows whatever state is kept at that moment.
    setData();
    return true;
}

void XTitle::send_title_info() {
    features::sendMessage(proto::m_title_info_tos{});
}

XTitleItem* XTitle::row(int index) const {
    return dynamic_cast<XTitleItem*>(_list->getItem(index));
}

// Rebuilds every row, so the choice goes back to the first row. Owned titles are added during the
// walk over the table and the others are held back in notOwned, which puts them last while both
// groups keep the table's order.
void XTitle::setData() {
    _list->reset();
    const auto* info = kept();
    std::vector<int> notOwned;
    for (const auto& [id, title] : data::XTitleXml::Instance()->all()) {
        const proto::p_title_info* record = nullptr;
        if (info) {
            for (const auto& owned : info->m_titles) {
                if (owned.m_title_id == id) record = &owned;
            }
        }
        // A record can still be kept after its expiry; such a title is listed as not owned. record
        // is non-null only if info is, so reading info in this branch needs no further test.
        if (record && titleOwned(*record, now())) {
            auto* item = XTitleItem::create();
            item->setOwned(id, *record, id == info->m_lock_title_id, id == info->m_load_title_id);
            _list->addItem(item);
        } else {
            notOwned.push_back(id);
        }
    }
    for (const int id : notOwned) {
        auto* item = XTitleItem::create();
        item->setNotOwned(id);
        _list->addItem(item);
    }
    if (auto* first = row(0)) {
        showDetail(first);
        first->choose(true);
    }
}

// A new layer replaces the old one instead of being refilled, so setPage can count on empty
// attribute lines and no running countdown.
void XTitle::showDetail(XTitleItem* item) {
    if (_detail) _detail->removeFromParent();
    _detail = XTitleLayer::create();
    _detail->setPosition(kDetailAt);
    addChild(_detail, 4);
    _detail->setPage(*item);
}

void XTitle::OnListItemSelected(engine::Node* content, int /*index*/) {
    auto* chosen = dynamic_cast<XTitleItem*>(content);
    if (chosen == nullptr) return;
    // The chosen row is not remembered anywhere, so the highlight is cleared on every row before
    // it is set on the new one.
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* item = row(i)) item->choose(false);
    }
    chosen->choose(true);
    showDetail(chosen);
}

// Updates marks in place, without rebuilding the list. Every row is visited because a lock or wear
// can move: if the lock goes from title 5 to title 8, row 5 must lose its mark as row 8 gains it.
void XTitle::setItem(int titleId) {
    const auto* info = kept();
    const int locked = info ? info->m_lock_title_id : 0;
    const int worn = info ? info->m_load_title_id : 0;
    for (int i = 0; i < _list->size(); ++i) {
        auto* item = row(i);
        if (item == nullptr) continue;
        item->setMarks(item->titleId() == locked, item->titleId() == worn);
        // Comes after setMarks, because the detail takes its locked and worn flags from the row.
        if (item->titleId() == titleId) showDetail(item);
    }
}

void XTitle::recv_title_info(const proto::m_title_info_toc& /*reply*/) {
    // The game's handler keeps the reply before it is broadcast: the kept state is this reply.
    setData();
}

void XTitle::recv_title_change(const proto::m_title_change_toc& reply) {
    if (auto* info = kept()) {
        info->m_titles = reply.m_titles;
        // Only a gain names the worn and locked titles now; for a lost one the fields name the title that went,
        // and the handler has already cleared it.
        if (reply.m_type == 1) {
            info->m_load_title_id = reply.m_load_title_id;
            info->m_lock_title_id = reply.m_lock_title_id;
        }
    }
    setData();
}

void XTitle::recv_title_lock(const proto::m_title_lock_toc& reply) {
    // The kept id is written before setItem, which reads it back to decide the marks.
    if (auto* info = kept()) info->m_lock_title_id = reply.m_title_id;
    setItem(reply.m_title_id);
}

void XTitle::recv_title_unlock(const proto::m_title_unlock_toc& reply) {
    // 0 stands for no locked title, the same value setItem uses when no state is kept.
    if (auto* info = kept()) info->m_lock_title_id = 0;
    setItem(reply.m_title_id);
}

void XTitle::recv_title_load(const proto::m_title_load_toc& reply) {
    // Unlike the lock replies, this writes nothing: the marks follow the worn id that the kept
    // state holds when this runs.
    setItem(reply.m_title_id);
}

void XTitle::recv_title_unload(const proto::m_title_unload_toc& reply) {
    setItem(reply.m_title_id);
}

// --- XTitleItem ----------------------------------------------------------------------------------------------------

XTitleItem* XTitleItem::create() {
    return createScreen<XTitleItem>();
}

bool XTitleItem::init() {
    XLayer::init();
    _background = addPicture("data/title/item1.png", {0, 0});
    setContentSize(_background->getContentSize());
    _select = addPicture("data/title/item3.png", {0, 0}, 1);
    _select->setVisible(false);
    _name =
        addLabel("", centre(kNameCentre, 42), {.size = 28, .color = engine::Color3B::BLACK, .anchor = {0.5f, 0.5f}});
    _name->setLocalZOrder(2);
    _lock = addPicture("data/title/lock.png", XPlace({5, 43}, {0, 0.5f}), 3);
    _lock->setVisible(false);
    _status = addPicture("data/title/load.png", centre(210, 42), 3);
    _status->setVisible(false);
    return true;
}

void XTitleItem::setName(int titleId) {
    _titleId = titleId;
    const auto* title = data::XTitleXml::Instance()->getData(titleId);
    const std::string name = title ? title->name : std::string();
    // A long name takes a smaller size, so that it keeps between the lock and the status marks; one still too long
    // at the smallest size takes two lines.
    float size = 28;
    while (size > 18 && XTextNode::measure(name, size) > kNameWidth) size -= 1;
    const bool twoLines = XTextNode::measure(name, size) > kNameWidth;
    _name->setFontSize(twoLines ? kTwoLineSize : size);
    _name->setDimensions(twoLines ? engine::Size{kNameWidth, kRowSize.height - 16} : engine::Size{});
    _name->setAlignment(XTextAlign::Center, XTextVAlign::Center);
    _name->setString(name);
}

void XTitleItem::setOwned(int titleId, const proto::p_title_info& record, bool locked, bool worn) {
    setName(titleId);
    _background->setTexture("data/title/item2.png");
    _record = record;
    // Must be set before setMarks, which shows the not-owned picture on an unworn row whose _owned
    // is false.
    _owned = true;
    setMarks(locked, worn);
}

void XTitleItem::setNotOwned(int titleId) {
    setName(titleId);
    // The emptied record is what tells setPage that the title is not owned, through its title id.
    _record = {};
    _owned = false;
    _locked = _worn = false;
    _status->setTexture("data/title/unget.png");
    _status->setVisible(true);
}

// One sprite serves two meanings: worn, or not owned. Worn is tested first, an owned but unworn
// title hides the sprite, and a row that is not owned gets its picture again, so setItem may call
// this on any row.
void XTitleItem::setMarks(bool locked, bool worn) {
    _locked = locked;
    _lock->setVisible(locked);
    _worn = worn;
    if (worn) {
        _status->setTexture("data/title/load.png");
        _status->setVisible(true);
    } else if (_owned) {
        _status->setVisible(false);
    } else {
        _status->setTexture("data/title/unget.png");
        _status->setVisible(true);
    }
}

// --- XTitleLayer ---------------------------------------------------------------------------------------------------

XTitleLayer* XTitleLayer::create() {
    return createScreen<XTitleLayer>();
}

bool XTitleLayer::init() {
    XLayer::init();
    setContentSize({650, 640});
    addPicture("data/title/frame.png", {40, 460});
    _picture = addPicture("data/title/frame.png", centre(230, 500), 2);
    _name = addLabel("", centre(230, 500), {.size = 30, .anchor = {0.5f, 0.5f}});
    _name->setLocalZOrder(2);
    _lockButton = addButton(kLock, {470, 470}, &XTitleLayer::onButtonLock);
    addPicture("data/title/addattr.png", centre(330, 430));
    addPicture("data/title/box1.png", {40, 250});
    addPicture("data/title/box2.png", {290, 250});
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        const float x = i < 5 ? 55.0f : 305.0f;
        const float y = 380.0f - 30.0f * static_cast<float>(i % 5);
        _lines[i] = addLabel("", {x, y}, {.size = 24, .color = engine::Color3B::YELLOW});
        _lines[i]->setLocalZOrder(2);
    }
    addPicture("data/commonui/line1.png", {120, 230});
    _getWay = addLabel("", {75, 125}, {.size = 24, .box = {470, 85}});
    addPicture("data/title/uptime.png", {50, 60});
    _time = addLabel("00:00:00", {215, 65}, {.size = 24});
    _load = addButton(kLoad, {430, 45}, &XTitleLayer::onButtonLoad);
    return true;
}

// Expects a freshly made layer and a row whose marks are already up to date. The flags copied here
// decide both the button pictures and which request a press sends.
void XTitleLayer::setPage(const XTitleItem& item) {
    const auto* title = data::XTitleXml::Instance()->getData(item.titleId());
    if (title == nullptr) return;
    _titleId = item.titleId();
    _locked = item.locked();
    _worn = item.worn();
    if (!title->name_png.empty()) {
        _picture->setTexture("data/title/title/" + title->name_png);
        _picture->setVisible(true);
        _name->setVisible(false);
    } else {
        _picture->setVisible(false);
        _name->setString(title->name);
        _name->setTextColor({204, 0, 204, 255});
        _name->setVisible(true);
    }
    _getWay->setString(title->getway);
    // Stops at the shorter of the two lists: spare labels stay empty, and attributes past the
    // tenth are not shown.
    for (std::size_t i = 0; i < _lines.size() && i < title->attr.size(); ++i) _lines[i]->setString(title->attr[i]);

    if (item.record().m_title_id <= 0) {
        _lockButton->setEnable(false);
        _load->setEnable(false);
        _time->setString("00:00:00");
        _time->setTextColor(kRed);
        return;
    }
    _lockButton->setEnable(true);
    _load->setEnable(true);
    setButton(_lockButton, _locked ? kUnlock : kLock);
    setButton(_load, _worn ? kUnload : kLoad);
    const long long expiry = item.record().m_end_time;
    _remaining = std::max<long long>(expiry - now(), 0);
    _time->setTextColor(kGreen);
    // Must return before the countdown starts. Without an expiry _remaining is 0, so the first
    // tick would treat the title as run out and disable its buttons.
    if (expiry <= 0) return _time->setString(textOf(kNoExpiry));
    showTime();
    // The one-second interval matches the single second that upTime takes off per tick; changing
    // one means changing the other.
    schedule([this](float dt) { upTime(dt); }, kCountdown, 1.0f);
}

void XTitleLayer::showTime() {
    const auto t = titleTime(_remaining);
    _time->setString(t.days < 1 ? formatText("%02d:%02d:%02d", t.hours, t.minutes, t.seconds)
                                : formatText(kDaysLeft, t.days));
}

// Counts its own ticks and does not read the server time again. From 2, the first tick shows
// 00:00:01 and the second takes the run-out branch.
void XTitleLayer::upTime(float /*dt*/) {
    --_remaining;
    if (_remaining <= 0) {
        setButton(_lockButton, kLock);
        setButton(_load, kLoad);
        _lockButton->setEnable(false);
        _load->setEnable(false);
        _time->setString("00:00:00");
        _time->setTextColor(kRed);
        // The reply comes back through recv_title_info, which rebuilds the list and moves the
        // title among those not owned.
        features::sendMessage(proto::m_title_info_tos{});
        // Stops the timer under the key it was started with; left running, it would send another
        // request every second.
        return unschedule(kCountdown);
    }
    showTime();
    _time->setTextColor(kGreen);
}

// One button does both jobs, and _worn, as copied by setPage, decides which. The flag is not
// flipped here: the reply brings a new detail layer with the new state.
void XTitleLayer::onButtonLoad() {
    if (_worn) {
        proto::m_title_unload_tos request;
        request.m_title_id = _titleId;
        return features::sendMessage(request);
    }
    proto::m_title_load_tos request;
    request.m_title_id = _titleId;
    features::sendMessage(request);
}

void XTitleLayer::onButtonLock() {
    if (_locked) {
        proto::m_title_unlock_tos request;
        request.m_title_id = _titleId;
        return features::sendMessage(request);
    }
    proto::m_title_lock_tos request;
    request.m_title_id = _titleId;
    features::sendMessage(request);
}

}  // namespace character

namespace nav {

void openTitles() {
    if (auto* titles = character::XTitle::create()) titles->push();
}

}  // namespace nav
