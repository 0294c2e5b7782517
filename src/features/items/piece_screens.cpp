/*
 * Builds the fragment panel with its compose, decompose and split pages, and turns taps into
 * requests to the server. XPiece::setChild swaps the pages; each page gets its rows from the
 * functions of piece_rules.h and its numbers from XBagCache and the data tables. Selecting a row
 * refills the preview at the right, and the page's button sends the ids of what is selected.
 * Sending changes nothing locally: the reply's handler plays an effect and rebuilds the list. That
 * rebuild shows the result only if the bag cache is up to date when the reply is handled.
 */
#include "features/items/piece_screens.h"

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/details_open.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "features/items/item_widgets.h"
#include "game/navigation.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/items/m_pieces_compose_toc.h"
#include "protocol/messages/items/m_pieces_compose_tos.h"
#include "protocol/messages/items/m_pieces_decompose_toc.h"
#include "protocol/messages/items/m_pieces_decompose_tos.h"
#include "protocol/messages/items/m_pieces_split_toc.h"
#include "protocol/messages/items/m_pieces_split_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace items {

namespace {

constexpr TextId kHeld{11000460};
constexpr TextId kUniversalLimit{11000461};
constexpr TextId kGives{11000462};
constexpr TextId kWorn{11000463};
constexpr TextId kChooseSome{11000464};
constexpr TextId kSplitsInto{11000465};
constexpr TextId kEightAtMost{11000466};
// Passed to textIdAt together with a quality to pick that quality's name, so it is a plain int and
// not one fixed TextId.
constexpr int kQualityNames = 11000480;
constexpr TextId kBagFull{11002100};
const engine::Rect kListArea{{8, 12}, {439, 490}};
// The width equals that of kListArea, so a row spans the whole list.
constexpr engine::Size kRow{439, 116};
// The badge's position and the right limit in fitBesideBadge both use this x, so they move
// together.
constexpr float kBadgeX = 300;

CCXList* rowList(XLayer* page) {
    auto* list = page->addList(kListArea, kRow, 1, {0, 10});
    list->setScrollBarVisible(false);
    return list;
}

// An unknown type id gives an empty name, so callers need no null test.
std::string itemName(int typeId) {
    const auto* item = data::XItemXml::Instance()->getData(typeId);
    return item ? item->name : std::string{};
}

// Items of another type are left out, so an index into the result need not match an index into the
// list. The order stays that of the list, which the decompose page relies on to fill its slots.
template <class Row>
std::vector<Row*> rowsOf(CCXList* list) {
    std::vector<Row*> rows;
    for (int i = 0; i < list->size(); ++i) {
        if (auto* row = dynamic_cast<Row*>(list->getItem(i))) rows.push_back(row);
    }
    return rows;
}

/// The second line of a row ends short of the badge at its right.
void fitBesideBadge(const std::vector<XTextNode*>& line) {
    // The limit is 300 - 6 = 294, which leaves a gap of 6 before the badge.
    fitLineToWidth(line, 120, kBadgeX - 6, 14);
}

void openDetails(const proto::p_goods& goods) {
    // A cell can be tapped while it holds no goods; a type id of 0 or less opens nothing.
    if (goods.m_type_id > 0) openItemDetails(goods, kFormPlain);
}

}  // namespace

// ---- Rows ----

XPieceItem* XPieceItem::create() {
    return engine::makeInit<XPieceItem>();
}

bool XPieceItem::init() {
    if (!XLayer::init()) return false;
    setContentSize(kRow);
    _background = addPicture("data/piece/itembg1.png", {0, 0});
    _highlight = addPicture("data/piece/itembg3.png", {0, 0}, 1);
    _highlight->setVisible(false);
    _cell = XBagItem4::create();
    _cell->setPosition({10, 8});
    addChild(_cell, 2);
    // The labels hang under a node of their own, so that filling the row can drop the old ones
    // with removeAllChildren and keep the cell, the badge and the backgrounds.
    _texts = engine::Node::create();
    addChild(_texts, 3);
    _badge = addPicture("data/piece/sprcompair.png", {kBadgeX, 18}, 4);
    _badge->setVisible(false);
    return true;
}

void XPieceItem::setHighlight(bool on) {
    _highlighted = on;
    _highlight->setVisible(on);
}

// The ready flag also picks the background: itembg2 for a row that can be used, itembg1 for a worn
// piece. A compose row that isn't ready doesn't come through here and keeps the itembg1 from init.
void XPieceItem::setBadge(const std::string& badge, bool ready) {
    _badge->setTexture(badge);
    _badge->setVisible(true);
    _background->setTexture(ready ? "data/piece/itembg2.png" : "data/piece/itembg1.png");
}

void XPieceItem::setCompairInfo(const data::XPieceComposeData& recipe) {
    // The row keeps a copy, so it doesn't depend on the recipe table, which the compose page
    // clears in its destructor.
    _recipe = recipe;
    _texts->removeAllChildren();
    _cell->setup(0, recipe.type_id, 1, 1, -1, -1, false, 0);
    const auto* item = data::XItemXml::Instance()->getData(recipe.type_id);
    // A type id missing from the item table falls back to the recipe's own name and to the colour
    // of quality 1.
    addText(_texts, item ? item->name : recipe.name, {120, 75}, 28,
            rgb(XBagCache::qualityColor(item ? item->quality : 1)));
    const int held = XBagCache::Instance()->GetBagGoodNumByTypeId(recipe.type_id);
    auto* caption = addText(_texts, textOf(kHeld), {120, 40});
    // This counts the recipe's own fragments only, so red doesn't mean that the row isn't ready:
    // with 27 of 30 held the 27 is red, yet the badge can still show if universal fragments may
    // cover the other 3. Each label starts where the one before it ends, so they have to be added
    // in this order.
    auto* count = addText(_texts, std::to_string(held), {120 + caption->getContentSize().width, 40}, 22,
                          held < recipe.need_piece_num ? engine::Color3B::RED : engine::Color3B::WHITE);
    addText(_texts, "/" + std::to_string(recipe.need_piece_num),
            {count->getPositionX() + count->getContentSize().width, 40});
    auto* limit = addText(_texts, textOf(kUniversalLimit), {120, 5});
    addText(_texts, std::to_string(recipe.enuse_master_num), {120 + limit->getContentSize().width, 5});
    const bool ready = composeReady(recipe);
    _usable = ready;
    if (ready) {
        setBadge("data/piece/sprcompair.png", true);
    } else {
        _badge->setVisible(false);
    }
}

void XPieceItem::setResolveInfo(const proto::p_goods& goods, bool inBag) {
    _goods = goods;
    // Worn pieces stay in the list, and the page tests this flag when the row is tapped.
    _usable = inBag;
    _texts->removeAllChildren();
    _cell->setup(goods, kCellLevel);
    addText(_texts, itemName(goods.m_type_id), {120, 60}, 28, rgb(XBagCache::qualityColor(goods.m_quality)));
    // The key is type, quality and sub-quality together. Without an entry the row shows the name
    // alone, with no gain and no badge.
    if (const auto* entry = data::XPieceResolveXml::Instance()->getPieceResolveData(
            {goods.m_type_id, goods.m_quality, goods.m_sub_quality})) {
        auto* caption = addText(_texts, textOf(kGives), {120, 25});
        auto* value = addText(_texts, std::to_string(entry->resolve_num), {120 + caption->getContentSize().width, 25});
        fitBesideBadge({caption, value});
        setBadge(inBag ? "data/piece/sprresolve.png" : "data/piece/sprusing.png", inBag);
    }
}

void XPieceItem::setSplitInfo(const proto::p_goods& goods, bool inBag) {
    _goods = goods;
    _usable = inBag;
    _texts->removeAllChildren();
    _cell->setup(goods, kCellLevel);
    addText(_texts, itemName(goods.m_type_id), {120, 60}, 28, rgb(XBagCache::qualityColor(goods.m_quality)));
    // Split entries are found by quality and sub-quality whatever the type, unlike the decompose
    // table, whose key includes the type id.
    const auto* entry = data::XPieceSplitXml::Instance()->getPieceSplitData(goods.m_quality, goods.m_sub_quality);
    if (!entry) return;
    // The row shows one sum over all groups, so groups of 2 and 3 give 5; the single goods appear
    // only in the page's preview.
    int total = 0;
    for (const auto& group : entry->split_goods) total += group.amount;
    auto* caption =
        addText(_texts, formatText(kSplitsInto, textOf(textIdAt(kQualityNames, goods.m_quality))), {120, 25});
    auto* value = addText(_texts, std::to_string(total), {120 + caption->getContentSize().width, 25});
    fitBesideBadge({caption, value});
    setBadge(inBag ? "data/piece/sprsplit.png" : "data/piece/sprusing.png", inBag);
}

// ---- The panel ----

XPiece* XPiece::create() {
    return createScreen<XPiece>();
}

XPiece::XPiece() {
    setTag(kTag);
}

bool XPiece::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addPicture("data/piece/piece.png", XPlace({480, 283}, {0, 0.5f}));
    addFrame("data/commonui/frame4.png");
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    // Tab indexes count from 0 and page numbers from 1, hence index + 1 here and page - 1 in
    // setChild.
    _tabs = addTabs({{"data/piece/compose1.png", "data/piece/compose2.png"},
                     {"data/piece/decompose1.png", "data/piece/decompose2.png"},
                     {"data/piece/split1.png", "data/piece/split2.png"}},
                    {40, 550}, {140, 0}, [this](int index) { setChild(index + 1); });
    // Has to follow addTabs, because setChild uses _tabs.
    setChild(kPieceCompose);
    return true;
}

// Replaces the page on show. The old page is removed before the new one is made: the compose
// page's destructor clears the recipe table that its constructor loads, so in the other order an
// old compose page could empty the table under a new one. A number outside 1 to 3 removes the old
// page and shows none.
void XPiece::setChild(int page) {
    if (_page) {
        _page->removeFromParent();
        _page = nullptr;
    }
    if (auto* tab = _tabs->tab(page - 1)) tab->setFocus();
    XLayer* created = nullptr;
    if (page == kPieceCompose) created = XPieceCompose::create();
    if (page == kPieceDecompose) created = XPieceDecompose::create();
    if (page == kPieceSplit) created = XPieceSplit::create();
    if (!created) return;
    created->setPosition({20, 23});
    addChild(created, 1);
    _page = created;
    // The compose page fills itself at the end of its init; these two only build their widgets
    // there and get their rows from this call.
    if (auto* decompose = dynamic_cast<XPieceDecompose*>(created)) decompose->SetResolvePage();
    if (auto* split = dynamic_cast<XPieceSplit*>(created)) split->SetSplitPage();
}

// ---- Compose ----

XPieceCompose* XPieceCompose::create() {
    return createScreen<XPieceCompose>();
}

XPieceCompose::XPieceCompose() {
    listen(&XPieceCompose::recv_pieces_compose);
    // Loaded in the constructor so that the table is ready when init calls reset(), which lists
    // the recipes.
    data::XPieceComposeXml::Instance()->loadXml();
}

XPieceCompose::~XPieceCompose() {
    data::XPieceComposeXml::Instance()->clear();
}

bool XPieceCompose::init() {
    if (!XLayer::init()) return false;
    setContentSize({920, 520});
    _list = rowList(this);
    _empty = addPicture("data/piece/nocompose.png", {60, 310}, 2);
    _empty->setVisible(false);
    addPicture("data/piece/xjsp.png", {475, 482});
    addPicture("data/shop/shop/xjsp.png", {608, 477});
    _universalHeld = addLabel("0", {648, 475}, {.size = 30});
    _fragment = XBagItem4::create();
    _fragment->setPosition({495, 332});
    addChild(_fragment, 2);
    addPicture("data/piece/to.png", {640, 365});
    _result = XBagItem4::create();
    _result->setPosition({780, 332});
    addChild(_result, 2);
    // This x is provisional: UpDataState moves the label so that it ends where _needed begins.
    _used = addLabel("", {550, 360}, {.size = 16});
    _needed = addLabel("", {560, 360}, {.size = 16});
    addPicture("data/piece/sprusenum.png", {495, 287});
    addButton({"data/piece/sub1.png", "data/piece/sub2.png", ""}, {440, 167}, &XPieceCompose::onButtonSub);
    addButton({"data/piece/add1.png", "data/piece/add2.png", ""}, {710, 167}, &XPieceCompose::onButtonAdd);
    addPicture("data/piece/edit.png", {540, 180});
    _universalUsed = addLabel("0", {580, 197}, {.size = 36});
    _universalLimit = addLabel("/0", {610, 197}, {.size = 36});
    addButton({"data/piece/btnmax1.png", "data/piece/btnmax2.png", ""}, {789, 185}, &XPieceCompose::OnButtonMax);
    _compose = addButton({"data/piece/btncompair1.png", "data/piece/btncompair2.png", "data/piece/btncompair3.png"},
                         {605, 20}, &XPieceCompose::onButtonCompose);
    addPicture("data/commonui/di1.png", {600, 94});
    addPicture("data/commonui/silver.png", {620, 98});
    _silver = addLabel("0", {662, 103}, {.size = 22});
    addPicture("data/piece/line.png", {465, 260});
    reset();
    return true;
}

// Rebuilds the page at the end of init and after a compose reply. The former selection is not
// restored, so the player is back at row 0 with fresh counts.
void XPieceCompose::reset() {
    _list->reset();
    // Selection and counts go together with the list, since a kept pointer would refer to a row
    // that is no longer in it.
    _selected = nullptr;
    _counts.reset();
    _universalHeld->setString(std::to_string(XBagCache::Instance()->GetBagGoodNumByTypeId(kUniversalFragmentTypeId)));
    for (const auto& recipe : composeRecipes()) {
        auto* row = XPieceItem::create();
        row->setCompairInfo(recipe);
        _list->addItem(row);
    }
    _list->setTarget([this](engine::Node* content, int) { onListItemSelected(dynamic_cast<XPieceItem*>(content)); });
    const bool empty = _list->size() == 0;
    _empty->setVisible(empty);
    // UpDataState returns at once when nothing is selected, so the cells, labels and button have
    // to be cleared here.
    if (empty) {
        _fragment->reset(kCellTall);
        _result->reset(kCellTall);
        _used->setString("");
        _needed->setString("");
        _universalUsed->setString("0");
        _universalLimit->setString("/0");
        _silver->setString("0");
        _compose->setEnable(false);
        return;
    }
    // Row 0 is a complete recipe if there is one, because composeRecipes puts those first.
    onListItemSelected(dynamic_cast<XPieceItem*>(_list->getItem(0)));
}

void XPieceCompose::onListItemSelected(XPieceItem* row) {
    if (!row) return;
    _selected = row;
    for (auto* other : rowsOf<XPieceItem>(_list)) other->setHighlight(other == row);
    const auto& recipe = row->recipe();
    _fragment->setup(0, recipe.type_id, 1, 1, -1, -1, false, 0);
    _result->setup(0, recipe.compair_equip_id, 1, 1, -1, -1, false, 0);
    // The counts are built anew on every selection, so tapping the selected row again also
    // discards the number of universal fragments set so far.
    _counts.emplace(recipe);
    _silver->setString(itemsHost().formatSilver(recipe.silver));
    // Too little silver only colours the price; the compose button follows the fragment counts in
    // UpDataState.
    const bool short_ = XBagCache::Instance()->silver() < recipe.silver;
    _silver->setTextColor(engine::Color4B(short_ ? engine::Color3B::RED : engine::Color3B::WHITE));
    UpDataState();
}

void XPieceCompose::UpDataState() {
    if (!_selected || !_counts) return;
    const auto& recipe = _selected->recipe();
    _needed->setString("/" + std::to_string(recipe.need_piece_num));
    _used->setString(std::to_string(_counts->fragmentsUsed()));
    // The new text must be set before this line, as its width decides the place: with _needed at
    // 560 and a width of 20, the label goes to 540.
    _used->setPositionX(_needed->getPositionX() - _used->getContentSize().width);
    _universalUsed->setString(std::to_string(_counts->universalUsed()));
    // The limit shown is the one in the recipe, not universalMax().
    _universalLimit->setString("/" + std::to_string(recipe.enuse_master_num));
    // With 30 needed, 27 fragments and 2 universal ones make 29 and the button is off; a third
    // universal one makes 30 and turns it on.
    const bool enough = _counts->enough();
    _compose->setEnable(enough);
    _used->setTextColor(enough ? engine::Color4B{255, 230, 0, 255} : engine::Color4B{255, 0, 0, 255});
}

// As with add and max, the limits are left to ComposeCounts, and the labels and the button are
// then refreshed from it.
void XPieceCompose::onButtonSub() {
    if (_counts) _counts->sub();
    UpDataState();
}

void XPieceCompose::onButtonAdd() {
    if (_counts) _counts->add();
    UpDataState();
}

void XPieceCompose::OnButtonMax() {
    if (_counts) _counts->max();
    UpDataState();
}

void XPieceCompose::onButtonCompose() {
    if (!_selected || !_counts) return;
    // A full bag gets a message in place of a request.
    if (XBagCache::Instance()->isFull()) return itemsHost().toast({kBagFull.value, {}});
    send_pieces_compose(_selected->recipe().compair_equip_id, _counts->universalUsed());
}

void XPieceCompose::send_pieces_compose(int equipTypeId, int universalUsed) {
    proto::m_pieces_compose_tos request;
    request.m_equip_type_id = equipTypeId;
    // The amount is the number of universal fragments to use, not the number of pieces to make.
    request.m_amount = universalUsed;
    itemsHost().send(request);
}

void XPieceCompose::recv_pieces_compose(const proto::m_pieces_compose_toc& /*reply*/) {
    playItemEffect(data::XGameConfigXml::Instance()->uiEffect.piece);
    reset();
}

// ---- Decompose ----

XPieceDecompose* XPieceDecompose::create() {
    return createScreen<XPieceDecompose>();
}

XPieceDecompose::XPieceDecompose() {
    listen(&XPieceDecompose::recv_pieces_decompose);
}

void XPieceDecompose::recv_pieces_decompose(const proto::m_pieces_decompose_toc& /*reply*/) {
    playItemEffect(data::XGameConfigXml::Instance()->uiEffect.piece, "data/uiframe/lihuaevent/chaijie.png");
    // Must come before SetResolvePage, which leaves _chosen alone; otherwise the next press of the
    // button would send the old ids again.
    _chosen.clear();
    SetResolvePage();
}

void XPieceDecompose::onBagItemSelect2(XBagItem2* cell) {
    openDetails(cell->goods());
}

bool XPieceDecompose::init() {
    if (!XLayer::init()) return false;
    setContentSize({920, 520});
    _list = rowList(this);
    _list->setTarget([this](engine::Node* content, int) { onListItemSelected(dynamic_cast<XPieceItem*>(content)); });
    _empty = addPicture("data/piece/no_goods_resolve.png", {60, 310}, 2);
    _empty->setVisible(false);
    addPicture("data/piece/xjsp.png", {475, 482});
    addPicture("data/shop/shop/xjsp.png", {608, 477});
    _universal = addLabel("0", {648, 475}, {.size = 30});
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // Slot 5 is in the second column of the second row, at x 475 + 110 = 585 and y 315 - 145 =
        // 170.
        _slots[i] = XBagItem2::create(100, 120);
        // NOLINTNEXTLINE(bugprone-integer-division): rows of four
        _slots[i]->setPosition({475 + 110.0f * static_cast<float>(i % 4), 315 - 145.0f * static_cast<float>(i / 4)});
        _slots[i]->setTarget([this](XBagItem2* cell) {
            onBagItemSelect2(cell);
            return true;
        });
        addChild(_slots[i], 2);
    }
    addPicture("data/piece/sprhdsp.png", {495, 125});
    _gain = addLabel("0", {600, 125}, {.size = 30});
    addButton({"data/piece/btnresolve1.png", "data/piece/btnresolve2.png", "data/piece/btnresolve3.png"}, {605, 20},
              &XPieceDecompose::onButtonDecompose);
    addPicture("data/piece/line.png", {465, 110});
    return true;
}

void XPieceDecompose::SetResolvePage() {
    _list->reset();
    for (const auto& entry : decomposeRows()) {
        auto* row = XPieceItem::create();
        row->setResolveInfo(entry.goods, entry.inBag);
        _list->addItem(row);
    }
    _universal->setString(std::to_string(XBagCache::Instance()->GetBagGoodNumByTypeId(kUniversalFragmentTypeId)));
    // The new rows start without a highlight, so the slots and the gain are emptied to match.
    for (auto* slot : _slots) slot->ResetGoodsData();
    _gain->setString("0");
    _empty->setVisible(_list->size() == 0);
}

// A tap toggles a row, so several rows can be highlighted at once, unlike on the other two pages.
void XPieceDecompose::onListItemSelected(XPieceItem* row) {
    if (!row) return;
    if (!row->usable()) return itemsHost().toast({kWorn.value, {}});
    // This refuses only a tap that would add a ninth piece; a highlighted row can still be
    // switched off when all eight slots are taken.
    if (!row->highlighted() && _chosen.size() >= kDecomposeSlots) return itemsHost().toast({kEightAtMost.value, {}});
    row->setHighlight(!row->highlighted());
    // Rebuilt from the highlights, so the slots follow list order and close up: with rows 0, 2 and
    // 5 chosen, dropping row 2 moves row 5 from slot 2 to slot 1.
    _chosen.clear();
    for (auto* each : rowsOf<XPieceItem>(_list)) {
        if (each->highlighted()) _chosen.push_back(each->goods());
    }
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (i < _chosen.size()) {
            _slots[i]->setGoodsData(_chosen[i], kCellLevel | kCellStars | kCellQualityAnimation);
        } else {
            _slots[i]->ResetGoodsData();
        }
    }
    int gain = 0;
    // decomposeGain returns false when a piece has no table entry, and the label is then left as
    // it was.
    if (decomposeGain(_chosen, gain)) _gain->setString(std::to_string(gain));
}

void XPieceDecompose::onButtonDecompose() {
    if (_chosen.empty()) return itemsHost().toast({kChooseSome.value, {}});
    std::vector<int> ids;
    // The request names the pieces by m_id, not by type id.
    for (const auto& g : _chosen) ids.push_back(g.m_id);
    send_pieces_decompose(ids);
}

void XPieceDecompose::send_pieces_decompose(const std::vector<int>& goodsIds) {
    proto::m_pieces_decompose_tos request;
    request.m_goods_ids = goodsIds;
    itemsHost().send(request);
}

// ---- Split ----

XPieceSplit* XPieceSplit::create() {
    return createScreen<XPieceSplit>();
}

XPieceSplit::XPieceSplit() {
    listen(&XPieceSplit::recv_pieces_split);
}

void XPieceSplit::recv_pieces_split(const proto::m_pieces_split_toc& /*reply*/) {
    playItemEffect(data::XGameConfigXml::Instance()->uiEffect.piece, "data/uiframe/lihuaevent/chaifen.png");
    SetSplitPage();
}

void XPieceSplit::onBagItemSelect2(XBagItem2* cell) {
    openDetails(cell->goods());
}

void XPieceSplit::onBagItemSelect(XBagItem* cell) {
    openDetails(cell->goods());
}

bool XPieceSplit::init() {
    if (!XLayer::init()) return false;
    setContentSize({920, 520});
    _list = rowList(this);
    _list->setTarget([this](engine::Node* content, int) { onListItemSelected(dynamic_cast<XPieceItem*>(content)); });
    _empty = addPicture("data/piece/no_goods_split.png", {60, 310}, 2);
    _empty->setVisible(false);
    _big = XBagItem2::create(100, 120);
    _big->setPosition({640, 377});
    _big->setTarget([this](XBagItem2* cell) {
        onBagItemSelect2(cell);
        return true;
    });
    addChild(_big, 2);
    addPicture("data/piece/chaifenwenzi.png", {475, 335});
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        _slots[i] = XBagItem::create(100, 100);
        // NOLINTNEXTLINE(bugprone-integer-division): rows of four
        _slots[i]->setPosition({475 + 110.0f * static_cast<float>(i % 4), 220 - 120.0f * static_cast<float>(i / 4)});
        _slots[i]->setTarget([this](XBagItem* cell) {
            onBagItemSelect(cell);
            return true;
        });
        addChild(_slots[i], 2);
    }
    _split = addButton({"data/piece/btnsplit1.png", "data/piece/btnsplit2.png", "data/piece/btnsplit3.png"}, {605, 20},
                       &XPieceSplit::onButtonSplit);
    return true;
}

void XPieceSplit::SetSplitPage() {
    _list->reset();
    for (const auto& entry : splitRows()) {
        auto* row = XPieceItem::create();
        row->setSplitInfo(entry.goods, entry.inBag);
        _list->addItem(row);
    }
    // A null row stands for the empty list; passing it on also clears _selected, which pointed
    // into the old list.
    onListItemSelected(_list->size() > 0 ? dynamic_cast<XPieceItem*>(_list->getItem(0)) : nullptr);
}

// One row is selected at a time, and a worn piece is accepted too, so that its preview can be
// seen.
void XPieceSplit::onListItemSelected(XPieceItem* row) {
    _selected = row;
    _empty->setVisible(false);
    if (!row) {
        _empty->setVisible(true);
        _big->ResetGoodsData();
        for (auto* slot : _slots) slot->ResetGoodsData();
        _split->setEnable(false);
        return;
    }
    for (auto* each : rowsOf<XPieceItem>(_list)) each->setHighlight(each == row);
    _big->setGoodsData(row->goods(), kCellLevel | kCellStars | kCellQualityAnimation);
    if (!data::XPieceSplitXml::Instance()->getPieceSplitData(row->goods().m_quality, row->goods().m_sub_quality))
        return;
    const auto records = splitPreview(row->goods());
    // Every slot is visited, so that those past the last record lose what an earlier, longer
    // preview left there: three records fill slots 0 to 2 and clear 3 to 7.
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (i >= records.size()) {
            _slots[i]->ResetGoodsData();
            continue;
        }
        // Equipment comes as one record each, so its level and stars are shown; other goods come
        // as one record with the amount, so the amount is shown.
        const bool equipment = isEquipment(records[i].m_type);
        _slots[i]->setGoodsData(
            records[i], equipment ? kCellLevel | kCellStars | kCellQualityAnimation : std::uint64_t{kCellAmount});
    }
    // The button is off for a worn piece.
    _split->setEnable(row->usable());
}

void XPieceSplit::onButtonSplit() {
    if (!_selected) return;
    send_pieces_split(_selected->goods().m_id);
}

void XPieceSplit::send_pieces_split(int goodsId) {
    proto::m_pieces_split_tos request;
    request.m_goods_id = goodsId;
    itemsHost().send(request);
}

}  // namespace items

namespace nav {

// create() has already opened the compose page through init, so setChild replaces that page before
// the panel is pushed. The argument is one of the XPiecePages values.
void openPiece(int childPage) {
    if (auto* piece = items::XPiece::create()) {
        piece->setChild(childPage);
        piece->push();
    }
}

}  // namespace nav
