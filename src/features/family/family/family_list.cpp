/*
 * Fills a ranked list from the server's answer and lets the role apply to a family, search for
 * one, found one or talk with a head. init sends the list request, and recv_family_list keeps a
 * sorted copy in _held that the rows, the search and the one-key button work from. Applications go
 * out as requests; the ids in _held->m_applied_ids decide which rows carry the applied mark and
 * whether Apply is greyed, and the answer refreshes both. Choosing a row updates the notice and
 * the buttons. The founding dialog is separate: it sends the name itself and closes when its
 * answer comes.
 */
#include "features/family/family/family_list.h"

#include <algorithm>

#include "data/game_config.h"
#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "features/family/family/family_widgets.h"
#include "features/items/bag_cache.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/family_country/m_family_apply_add_toc.h"
#include "protocol/messages/family_country/m_family_apply_add_tos.h"
#include "protocol/messages/family_country/m_family_create_toc.h"
#include "protocol/messages/family_country/m_family_create_tos.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/m_family_list_toc.h"
#include "protocol/messages/family_country/m_family_list_tos.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "ui/font_manager.h"
#include "ui/rich_edit.h"
#include "ui/text_field.h"
#include "ui/toast.h"
#include "ui/word_filter.h"

namespace family {

namespace {

constexpr TextId kAlreadyInFamily{11000170};
constexpr TextId kRefusedWord{11000167};
constexpr TextId kNoSuchFamily{11000171};
constexpr TextId kAppliedAlready{11000289};
constexpr TextId kApplied{11000172};
constexpr TextId kLevelTooLow{11000748};
constexpr TextId kOwnRank{11005033};
// Limits the rows only: _held keeps the whole list, so the search and the one-key application also
// reach families past the fiftieth.
constexpr std::size_t kShownFamilies = 50;
constexpr engine::Size kRowSize{633, 60};
constexpr float kColumnWidth = 96;

// Read from the configuration at each call. The list tests it before opening the dialog and the
// dialog before sending, and both refusals print this same number.
int createLevel() {
    return data::XGameConfigXml::Instance()->family.fullfunc_level;
}

}  // namespace

// --- A family row --------------------------------------------------------------------------------------------

XGroupItem* XGroupItem::create() {
    return createScreen<XGroupItem>();
}

bool XGroupItem::init() {
    if (!XLayer::init()) return false;
    setContentSize(kRowSize);
    addPicture("data/family/jion/23.png", {0, -3});
    // The head and country columns stand a little left, so that a country's name ends inside the row.
    const float xs[6] = {34, 142, 250, 345, 455, 555};
    for (int i = 0; i < 6; ++i) _labels[i] = addLabel("", centre(xs[i], 28), {.size = 18, .anchor = {0.5f, 0.5f}});
    _labels[0]->setLocalZOrder(2);
    // One picture serves two marks, full and applied to, by a change of texture. It stays hidden
    // until setData or setApplyStatus has a mark to show.
    _status = addPicture("data/family/jion/done.png", centre(44, 11), 3);
    _status->setVisible(false);
    return true;
}

// The row keeps its own copy of the family, so summary() does not depend on the list it was filled
// from. index counts from 0 and is shown from 1. The order of painting matters: the medal colour
// comes first and the own family's colour last, so the own family in second place has its medal
// but is written in the own colour.
void XGroupItem::setData(int index, const proto::p_family_summary& family) {
    _family = family;
    _labels[0]->setString(formatText("%d", index + 1));
    _labels[1]->setString(family.m_family_name);
    _labels[2]->setString(formatText("%d", family.m_level));
    _labels[3]->setString(formatText("%d/%d", family.m_member_num, family.m_max_member_num));
    _labels[4]->setString(family.m_leader_name);
    _labels[5]->setString(countryName(family.m_faction_id));
    // A long head's or country's name is set smaller until it keeps to its column.
    for (auto* label : {_labels[4], _labels[5]}) label->shrinkToWidth(kColumnWidth, 12);
    if (family.m_member_num == family.m_max_member_num) {
        _status->setTexture("data/family/jion/full.png");
        _status->setVisible(true);
    }
    const auto all = {_labels[0], _labels[1], _labels[2], _labels[3], _labels[4], _labels[5]};
    // The first three places show a medal instead of a number: index 1 loads data/rank/2.png, and
    // the label is emptied so that number and medal do not overlap.
    if (index >= 0 && index < 3) {
        paint(all, kMedalColours[index]);
        addPicture("data/rank/" + std::to_string(index + 1) + ".png", centre(34, 28), 1);
        _labels[0]->setString("");
    }
    if (family.m_family_id == ownFamilyId()) paint(all, kOwnColour);
}

// Takes the place of the full mark, so a family both full and applied to shows as applied to. It
// has to run after setData, as in recv_family_list; the other way round the full mark would win.
void XGroupItem::setApplyStatus() {
    _status->setTexture("data/family/jion/done.png");
    _status->setVisible(true);
}

void XFamilyListLayer::recv_family_info(const proto::m_family_info_toc& message) {
    // An accepted application makes the role a member while the list is open: the family's own record arrives after
    // the role's, and the hub takes the list's place as if the role had opened it now.
    const std::int32_t own = XRoleCache::Instance()->_role.m_base.m_family_id;
    // A failed answer, a role still without a family and the record of some other family are
    // passed over. With the own id 7, only a successful record of family 7 opens the hub.
    if (!message.m_succ || own <= 0 || message.m_summary.m_family_id != own) return;
    nav::openFamily(0, 0);
}

// The highlight is made at the first selection and from then on shown or hidden. A row that was
// never chosen has none, so switching it off merely clears the flag.
void XGroupItem::setSelect(bool on) {
    _selected = on;
    if (!_select && on) _select = addPicture("data/family/jion/24.png", {0, 0}, 1);
    if (_select) _select->setVisible(on);
}

// --- The list ------------------------------------------------------------------------------------------------

XFamilyListLayer* XFamilyListLayer::create() {
    return createScreen<XFamilyListLayer>();
}

// The handlers are registered before init sends its request, so a listener is in place when the
// answer comes.
XFamilyListLayer::XFamilyListLayer() {
    setTag(kTagList);
    listen(&XFamilyListLayer::recv_family_list);
    listen(&XFamilyListLayer::recv_family_apply_add);
    listen(&XFamilyListLayer::recv_family_info);
}

bool XFamilyListLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addFrame("data/commonui/frame3.png");
    _title = addPicture("data/family/jion/14.png", centre(450, 578));
    addPicture("data/family/jion/3.png", {30, 41});
    _search = addField(this, {412, 32}, 24, {43, 50}, 12);
    addButton({"data/family/jion/6.png", "data/family/jion/7.png", ""}, {475, 35},
              &XFamilyListLayer::OnButtonClickSearch);
    _onekey = addButton({"data/family/jion/9.png", "data/family/jion/8.png", ""}, {720, 269},
                        &XFamilyListLayer::OnButtonClickOnekey);
    _apply = addButton({"data/family/jion/10.png", "data/family/jion/11.png", "data/family/jion/25.png"}, {720, 191},
                       &XFamilyListLayer::OnButtonClickApply);
    _create = addButton({"data/family/jion/13.png", "data/family/jion/12.png", ""}, {720, 113},
                        &XFamilyListLayer::OnButtonClickCreate);
    _chat = addButton({"data/family/jion/4.png", "data/family/jion/5.png", "data/family/jion/4-3.png"}, {720, 35},
                      &XFamilyListLayer::onButtonChat);
    addPicture("data/family/jion/1.png", {28, 115});
    const int captions[6] = {11006003, 11005002, 11000299, 11000288, 11000280, 11005011};
    // The captions stand on the layer but the row labels inside the list, which begins at x 30.
    // Each x here is therefore the row's plus 30: 34 becomes 64 and 555 becomes 585. A column is
    // moved by changing both arrays.
    const float xs[6] = {64, 172, 280, 375, 485, 585};
    for (int i = 0; i < 6; ++i) addLabel(TextId{captions[i]}, centre(xs[i], 500), {.size = 20, .anchor = {0.5f, 0.5f}});
    _list = addList({{30, 120}, {633, 365}}, kRowSize);
    // The cast yields null for a node that is no XGroupItem, and onListItemSelected returns on
    // null.
    _list->setTarget([this](engine::Node* row, int) { onListItemSelected(dynamic_cast<XGroupItem*>(row)); });
    addPicture("data/family/jion/2.png", {664, 348});
    _notice = addRichEdit({{690, 370}, {214, 144}}, 20, 0xFFFFFF);
    _notice->_maxCount = 300;
    // Nothing can be chosen before the list arrives, so both buttons start grey. The request goes
    // out last, when the nodes that recv_family_list fills exist.
    showChoosable(false);
    features::sendMessage(proto::m_family_list_tos{});
    return true;
}

void XFamilyListLayer::showChoosable(bool any) {
    // Apply and the talk with the head act on the chosen family: without one to choose they are greyed rather than
    // taking a tap that does nothing.
    enable(_apply, any);
    enable(_chat, any);
}

// Call it after create(), because it changes pictures and buttons made by init, and before the
// list answer is handled, because recv_family_list reads _viewMode to decide whether to write the
// own rank.
void XFamilyListLayer::setViewMode() {
    _viewMode = true;
    _title->setTexture("data/family/jion/15.png");
    _onekey->setVisible(false);
    _apply->setVisible(false);
    _create->setVisible(false);
    auto* tip = addPicture("data/commonui/tutorial.png", {800, 235});
    tip->setScale(0.4f);
}

// False while no list is held. The ids are those the server sent plus the ones added here when an
// application goes out.
bool XFamilyListLayer::applied(int familyId) const {
    if (!_held) return false;
    const auto& ids = _held->m_applied_ids;
    return std::find(ids.begin(), ids.end(), familyId) != ids.end();
}

void XFamilyListLayer::apply(int familyId) {
    proto::m_family_apply_add_tos request;
    request.m_family_id = familyId;
    features::sendMessage(request);
}

// The message is copied because ids are added to it later. Sorting comes before the rows are
// built, since a family's place is simply its index in the sorted list plus one. A further answer,
// for instance after an empty search, rebuilds the whole list.
void XFamilyListLayer::recv_family_list(const proto::m_family_list_toc& message) {
    _held = message;
    XFamilyCache::sortFamilyGroupList(_held->m_families);
    // The pointer refers to a row of the previous filling; left in place, the first selection
    // below would call setSelect on that old row.
    _selected = nullptr;
    _list->reset();
    // Has to precede the loop: choosing the first row sets the buttons for that family, and
    // enabling them afterwards would undo a greyed Apply.
    showChoosable(!_held->m_families.empty());
    int ownRank = 0;
    const auto shown = std::min(_held->m_families.size(), kShownFamilies);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& family = _held->m_families[i];
        auto* row = XGroupItem::create();
        row->setData(static_cast<int>(i), family);
        if (applied(family.m_family_id)) row->setApplyStatus();
        _list->addItem(row);
        if (i == 0) onListItemSelected(row);
        // The own family at index 4 gives rank 5. A role without a family matches no row and keeps
        // 0.
        if (ownFamilyId() > 0 && family.m_family_id == ownFamilyId()) ownRank = static_cast<int>(i) + 1;
    }
    if (_viewMode) {
        // Made once and then reused, so a second answer changes the text instead of laying another
        // label over the first.
        if (!_rank) _rank = addLabel("", {800, 120}, {.size = 22, .color = kYellow});
        _rank->setString(formatText(kOwnRank, ownRank));
    }
}

// The old highlight is cleared before the new one is set, so choosing the same row again leaves it
// lit. recv_family_apply_add depends on that when it selects the current row anew to refresh the
// buttons.
void XFamilyListLayer::onListItemSelected(XGroupItem* row) {
    if (!row || !_held) return;
    if (_selected) _selected->setSelect(false);
    row->setSelect(true);
    _selected = row;
    const int id = row->summary().m_family_id;
    const auto it = std::find_if(_held->m_families.begin(), _held->m_families.end(),
                                 [id](const auto& f) { return f.m_family_id == id; });
    if (it == _held->m_families.end()) return;
    _notice->setString(familyNotice(it->m_notices));
    // Apply works for families of the own country only, and there just once per family. The chat
    // is greyed where the role itself is the head.
    if (it->m_faction_id == ownCountry()) {
        enable(_apply, !applied(id));
        enable(_chat, it->m_leader_id != ownRoleId());
    } else {
        enable(_apply, false);
    }
}

// The id is recorded at once, because recv_family_apply_add marks the rows from m_applied_ids and
// does not read its message.
void XFamilyListLayer::OnButtonClickApply() {
    if (!_selected || !_held) return;
    const int id = _selected->summary().m_family_id;
    apply(id);
    _held->m_applied_ids.push_back(id);
}

// Sends one request for each held family of the own country not yet applied to. Recording each id
// as it goes out keeps a second tap from sending it again. The loop runs over m_families while
// m_applied_ids grows, so its iterators stay valid.
void XFamilyListLayer::OnButtonClickOnekey() {
    if (!_held) return;
    for (const auto& family : _held->m_families) {
        if (family.m_faction_id != ownCountry() || applied(family.m_family_id)) continue;
        apply(family.m_family_id);
        _held->m_applied_ids.push_back(family.m_family_id);
    }
}

void XFamilyListLayer::OnButtonClickSearch() {
    if (ownFamilyId() >= 1) return toast(kAlreadyInFamily);
    nav::clearTutorialTips();
    // The text is copied before the field is cleared, so from here on each outcome leaves an empty
    // field. An empty text requests the list anew. A name is looked up among the held families
    // without asking the server; -1, also used when no list is held, means not found.
    const std::string typed = _search->getString();
    _search->setString("");
    if (typed.empty()) return features::sendMessage(proto::m_family_list_tos{});
    if (!XWordfilterManager::Instance()->checkWordAllow(typed)) return toast(kRefusedWord);
    const int found = _held ? findFamilyByName(_held->m_families, typed) : -1;
    if (found < 0) return toast(kNoSuchFamily);
    const int id = _held->m_families[static_cast<std::size_t>(found)].m_family_id;
    if (applied(id)) return toast(kAppliedAlready);
    apply(id);
}

// Marks the rows from m_applied_ids, then selects the current row again, which greys Apply if that
// family is now among the ids.
void XFamilyListLayer::recv_family_apply_add(const proto::m_family_apply_add_toc&) {
    for (int i = 0; i < _list->size(); ++i) {
        auto* row = dynamic_cast<XGroupItem*>(_list->getItem(i));
        if (row && applied(row->summary().m_family_id)) row->setApplyStatus();
    }
    if (_selected) onListItemSelected(_selected);
    toast(kApplied);
}

void XFamilyListLayer::OnButtonClickCreate() {
    nav::clearTutorialTips();
    if (ownLevel() < createLevel()) return toast(formatText(kLevelTooLow, createLevel()));
    if (auto* dialog = XFamilyCreateLayer::create()) dialog->show();
}

void XFamilyListLayer::onButtonChat() {
    if (_selected) chat(_selected->summary().m_leader_id);
}

// --- Founding ------------------------------------------------------------------------------------------------

XFamilyCreateLayer* XFamilyCreateLayer::create() {
    return createScreen<XFamilyCreateLayer>();
}

XFamilyCreateLayer::XFamilyCreateLayer() {
    setTag(kTagCreate);
    listen(&XFamilyCreateLayer::recv_family_create);
}

// Ends the per-frame call that init started with scheduleUpdate.
XFamilyCreateLayer::~XFamilyCreateLayer() {
    unscheduleUpdate();
}

bool XFamilyCreateLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/family/create/1.png", {373, 263});
    addLabel(TextId{11005001}, centre(210, 295), {.size = 30, .anchor = {0.5f, 0.5f}});
    addLabel(TextId{11005002}, {30, 210}, {.size = 24});
    addPicture("data/family/create/2.png", {150, 195});
    _name = addField(this, {210, 36}, 30, {165, 200}, 12, engine::Color3B::BLACK);
    addLabel(TextId{11000744}, {30, 147}, {.size = 24});
    // The shared money box is drawn smaller to fit this dialog, as the stall screens do.
    addPicture("data/commonui/di1.png", {150, 140})->setScale(0.65f, 0.75f);
    addPicture("data/commonui/goldbind.png", {165, 144}, 1);
    addLabel(formatText("%d", data::XGameConfigXml::Instance()->family.create_cost), {207, 147},
             {.size = 24, .color = kYellow})
        ->setLocalZOrder(2);
    _create = addButton({"data/family/create/13.png", "data/family/create/12.png", "data/family/create/14.png"},
                        {135, 65}, &XFamilyCreateLayer::OnButtonClickCreate);
    enable(_create, false);
    const auto* bag = items::XBagCache::Instance();
    // The role's own amounts, read once while the dialog is built; they do not follow changes
    // while it is open.
    const std::pair<const char*, int> money[2] = {{"data/commonui/goldbind.png", bag->goldBind()},
                                                  {"data/commonui/gold.png", bag->gold()}};
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? 15.0f : 220.0f;
        addPicture("data/commonui/di1.png", {x, 20})->setScale(0.6f, 0.7f);
        addPicture(money[i].first, {x + 10, 22}, 1);
        addLabel(formatText("%d", money[i].second), {x + 57, 27}, {.size = 22, .font = XFontManager::SystemFont()})
            ->setLocalZOrder(2);
    }
    // Started last, because update uses _name and _create without a null test.
    scheduleUpdate();
    return true;
}

// Looks at the field on each frame, so the button follows the typing and turns grey again once a
// refused name has been cleared.
void XFamilyCreateLayer::update(float) {
    enable(_create, !_name->getString().empty());
}

// value is passed on in m_field2 unchanged; the dialog's button sends 0.
void XFamilyCreateLayer::send_family_create(const std::string& name, int value) {
    proto::m_family_create_tos request;
    request.m_family_name = name;
    request.m_field2 = value;
    features::sendMessage(request);
}

// A name must pass the word filter and hold no space, so "Red Star" is refused even if the filter
// allows it. A refused name is cleared, while a refusal for level leaves it standing. After
// sending, the dialog stays open until recv_family_create closes it.
void XFamilyCreateLayer::OnButtonClickCreate() {
    if (ownLevel() < createLevel()) return toast(formatText(kLevelTooLow, createLevel()));
    const std::string name = _name->getString();
    if (XWordfilterManager::Instance()->checkWordAllow(name) && name.find(' ') == std::string::npos) {
        return send_family_create(name, 0);
    }
    toast(kRefusedWord);
    _name->setString("");
}

void XFamilyCreateLayer::recv_family_create(const proto::m_family_create_toc&) {
    items::playItemEffect(data::XGameConfigXml::Instance()->uiEffect.Createfamily);
    close();
}

}  // namespace family

namespace nav {

void openFamilyList() {
    if (auto* list = family::XFamilyListLayer::create()) list->push();
}

}  // namespace nav
