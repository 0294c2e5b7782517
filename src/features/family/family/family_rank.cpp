/*
 * Shows a panel with a choice of two rankings on the left and the chosen ranking's board on the
 * right. Picking a choice drops the old board and creates a new one, which sends its request at
 * the end of init. The reply is kept in a static store per ranking and the list is rebuilt from
 * it, with the player's own row or family coloured and its place written below. Both boards share
 * one base class, and the ranking id decides captions, row type and whose id counts as own.
 */
#include "features/family/family/family_rank.h"

#include "features/family/family/family_rules.h"
#include "features/family/family/family_widgets.h"
#include "features/services/game_services.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_tos.h"
#include "protocol/messages/team_ranking/p_rank_row.h"

namespace family {

namespace {

// Besides being sent as the request id, this value is what the board compares against to choose
// between family and person rows.
constexpr int kFamilyRanking = 1010;
constexpr TextId kOwnPlaceUnknown{17000004};
constexpr TextId kOwnPlace{11000253};
constexpr engine::Size kChoiceSize{248, 81};
constexpr engine::Size kRowSize{633, 56};

// Scales each axis on its own, so proportions may change: a 496 by 162 picture fitted to 248 by 81
// gets 0.5 on both, a 496 by 81 one gets 0.5 and 1. A picture without a size is left alone, which
// avoids dividing by zero.
void fitTo(engine::Sprite* sprite, engine::Size size) {
    const auto own = sprite->getContentSize();
    if (own.width > 0 && own.height > 0) sprite->setScale(size.width / own.width, size.height / own.height);
}

}  // namespace

// Static, so the rows outlive the board that fetched them; each board holds a reference to its
// store.
std::vector<proto::p_rank_row> XFamilyRankFamily::_rows;
std::vector<proto::p_rank_row> XFamilyRankPerson::_rows;

// --- The choice of ranking -----------------------------------------------------------------------------------

XFamilyRankItem* XFamilyRankItem::create() {
    return createScreen<XFamilyRankItem>();
}

bool XFamilyRankItem::init() {
    if (!XLayer::init()) return false;
    // The common row picture, drawn to this list's row size.
    setContentSize(kChoiceSize);
    fitTo(addPicture("data/commonui/textbg1.png", {0, 0}), kChoiceSize);
    _label = addLabel("", centre(124, 39), {.size = 28, .color = engine::Color3B::BLACK, .anchor = {0.5f, 0.5f}});
    _label->setLocalZOrder(3);
    return true;
}

void XFamilyRankItem::setType(int kind) {
    // An unknown kind changes nothing: the row keeps its earlier kind and label.
    if (kind != kRankFamily && kind != kRankPerson) return;
    _kind = kind;
    _label->setString(textOf(TextId{kind == kRankFamily ? 11000741 : 11000742}));
}

void XFamilyRankItem::setSelect(bool on) {
    _selected = on;
    // The highlight is created on the first selection only. Deselecting a row that was never
    // selected creates nothing, and later calls just show or hide the same picture.
    if (!_select && on) {
        _select = addPicture("data/commonui/textbg2.png", {0, 0}, 1);
        fitTo(_select, kChoiceSize);
    }
    if (_select) _select->setVisible(on);
}

// --- A ranked row --------------------------------------------------------------------------------------------

XFamilyRankFamilyItem* XFamilyRankFamilyItem::create() {
    return createScreen<XFamilyRankFamilyItem>();
}

XFamilyRankPersonItem* XFamilyRankPersonItem::create() {
    return createScreen<XFamilyRankPersonItem>();
}

bool XFamilyRankRow::init() {
    if (!XLayer::init()) return false;
    setContentSize(kRowSize);
    addPicture("data/rank/line.png", {0, 0});
    _select = addPicture("data/rank/select.png", {0, 0}, 1);
    _select->setVisible(false);
    const float xs[4] = {60, 208, 370, 530};
    // Placeholder texts until SetRankData replaces all four. _families is read here, so it has to
    // be set before init runs.
    const int initial[4] = {17000013, 11000252, _families ? 12000060 : 11000267, _families ? 17000008 : 11006006};
    for (int i = 0; i < 4; ++i) {
        _labels[i] = addLabel(TextId{initial[i]}, centre(xs[i], 28), {.size = 22, .anchor = {0.5f, 0.5f}});
        _labels[i]->setLocalZOrder(3);
    }
    addPicture(_families ? "data/family/main/familygold.png" : "data/family/main/familyscore.png", centre(450, 28), 2);
    return true;
}

void XFamilyRankRow::SetRankData(int id, const proto::p_rank_row& row, int place) {
    _id = id;
    // Places count from 1 while the colours count from 0: place 2 takes kMedalColours[1] and the
    // picture 2.png. Place 4 and below keep the plain look, and the check also keeps the index
    // inside the table.
    if (place >= 1 && place <= 3) {
        paint({_labels[0], _labels[1], _labels[2], _labels[3]}, kMedalColours[place - 1]);
        addPicture("data/rank/" + std::to_string(place) + ".png", centre(60, 28), 2);
    }
    _labels[0]->setString(formatText("%d", place));
    // A row with fewer than three columns leaves the rest empty.
    for (std::size_t i = 0; i < 3; ++i) _labels[i + 1]->setString(rankColumn(row, i));
}

// Call this after SetRankData, so that the own colour replaces a medal colour when the player or
// family is in the top three.
void XFamilyRankRow::SetMyRankColor() {
    paint({_labels[0], _labels[1], _labels[2], _labels[3]}, kOwnColour);
}

// --- A ranking page ------------------------------------------------------------------------------------------

XFamilyRankFamily* XFamilyRankFamily::create() {
    return createScreen<XFamilyRankFamily>();
}

XFamilyRankPerson* XFamilyRankPerson::create() {
    return createScreen<XFamilyRankPerson>();
}

// The store is kept by reference and must outlive the board. Listening starts here, before init
// sends the request.
XFamilyRankBoard::XFamilyRankBoard(int rankingId, std::vector<proto::p_rank_row>& store)
    : _rankingId(rankingId), _store(store) {
    listen(&XFamilyRankBoard::recv_ranking_get_rank);
}

bool XFamilyRankBoard::init() {
    if (!XLayer::init()) return false;
    setContentSize({650, 550});
    addPicture("data/rank/content.png", {8, 485});
    const bool families = _rankingId == kFamilyRanking;
    const int captions[4] = {17000013, families ? 11005002 : 11006004, 11000267, 11006006};
    const float xs[4] = {70, 220, 385, 540};
    for (int i = 0; i < 4; ++i) {
        addLabel(TextId{captions[i]}, centre(xs[i], 513), {.size = 22, .anchor = {0.5f, 0.5f}})->setLocalZOrder(2);
    }
    _list = addList({{10, 65}, {633, 422}}, kRowSize);
    // A row of another type becomes null in the cast, and the handler ignores null.
    _list->setTarget([this](engine::Node* row, int) { onListItemSelectedList(dynamic_cast<XFamilyRankRow*>(row)); });
    _ownPlace = addLabel(kOwnPlaceUnknown, {500, 42}, {.size = 22, .color = kYellow});
    // Sent last, because handling the reply needs the list and the own place label.
    send_ranking_get_rank(_rankingId);
    return true;
}

void XFamilyRankBoard::send_ranking_get_rank(int id) {
    proto::m_ranking_get_rank_tos request;
    request.m_rank_id = id;
    features::sendMessage(request);
}

void XFamilyRankBoard::recv_ranking_get_rank(const proto::m_ranking_get_rank_toc& reply) {
    // Both boards listen to the same message type. If the player switches from families to persons
    // before the first reply arrives, that reply carries the other id and must not overwrite this
    // store.
    if (reply.m_rank_id != _rankingId) return;
    _store = reply.m_rows;
    updateList();
}

void XFamilyRankBoard::updateList() {
    const bool families = _rankingId == kFamilyRanking;
    // The ids in the rows are family ids in one ranking and role ids in the other, so the own id
    // has to be of the matching sort.
    const int own = families ? ownFamilyId() : ownRoleId();
    // Cleared before the list is reset, so it does not go on pointing at a row of the old list.
    _selected = nullptr;
    _list->reset();
    for (const auto& row : _store) {
        XFamilyRankRow* item = families ? static_cast<XFamilyRankRow*>(XFamilyRankFamilyItem::create())
                                        : static_cast<XFamilyRankRow*>(XFamilyRankPersonItem::create());
        item->SetRankData(row.m_id, row, row.m_place);
        _list->addItem(item);
        // Without a match the label keeps the text it already had, which at first is the one for
        // an unknown place.
        if (row.m_id == own) {
            item->SetMyRankColor();
            _ownPlace->setString(formatText(kOwnPlace, row.m_place));
        }
    }
}

void XFamilyRankBoard::onListItemSelectedList(XFamilyRankRow* row) {
    // Tapping the selected row again does nothing; otherwise the old highlight goes off before the
    // new one comes on, so one row at most is marked.
    if (!row || row == _selected) return;
    if (_selected) _selected->SetSelect(false);
    row->SetSelect(true);
    _selected = row;
}

// --- The panel -----------------------------------------------------------------------------------------------

void openFamilyRank() {
    if (auto* rank = XFamilyRank::create()) rank->push();
}

XFamilyRank* XFamilyRank::create() {
    return createScreen<XFamilyRank>();
}

XFamilyRank::XFamilyRank() {
    setTag(kTagRank);
}

bool XFamilyRank::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addFrame("data/commonui/frame5.png");
    addMaskLayer(kMaskColor);
    addLabel(TextId{11000739}, centre(480, 590), {.size = 32, .anchor = {0.5f, 0.5f}})->setLocalZOrder(10);
    _list = addList({{32, 40}, {248, 490}}, kChoiceSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* row, int) { onListItemSelected(dynamic_cast<XFamilyRankItem*>(row)); });
    for (const int kind : {kRankFamily, kRankPerson}) {
        auto* row = XFamilyRankItem::create();
        row->setType(kind);
        _list->addItem(row);
        // Opens the family ranking by default, as soon as its row is in the list and before the
        // person row is added.
        if (kind == kRankFamily) onListItemSelected(row);
    }
    return true;
}

// Clears the highlight on every choice before setting the new one, so no record of the previous
// choice is needed. There is no early return for the current choice: picking it again builds a new
// board, which sends its request again.
void XFamilyRank::onListItemSelected(XFamilyRankItem* row) {
    if (!row) return;
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* item = dynamic_cast<XFamilyRankItem*>(_list->getItem(i))) item->setSelect(false);
    }
    row->setSelect(true);
    // The old board goes before the new one is created, so two boards never lie on top of each
    // other.
    dropPage(_page);
    XLayer* page = nullptr;
    if (row->kind() == kRankFamily) page = XFamilyRankFamily::create();
    if (row->kind() == kRankPerson) page = XFamilyRankPerson::create();
    if (!page) return;
    page->setPosition({290, 0});
    addChild(page, 5);
    _page = page;
}

}  // namespace family
