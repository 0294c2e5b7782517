/*
 * Declares a panel that shows one page at a time, its three pages and the row type they share. A
 * page fills its list with XPieceItem rows, and each row keeps its own copy of the recipe or goods
 * it shows. A tap reaches the page's onListItemSelected, which reads that copy to fill the
 * preview, and the page's button then sends a request built from the selection. The matching recv_
 * method rebuilds the list, so a pointer to a row is good only until then.
 */
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "features/items/piece_rules.h"
#include "protocol/messages/items/m_pieces_compose_toc.h"
#include "protocol/messages/items/m_pieces_decompose_toc.h"
#include "protocol/messages/items/m_pieces_split_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"

namespace proto {
class m_pieces_compose_toc;
class m_pieces_decompose_toc;
class m_pieces_split_toc;
}  // namespace proto

// The fragment screen: compose equipment from fragments and universal fragments, decompose equipment into
// fragments, split equipment into lower goods. Each page lists its rows on the left, previews on the right and
// rebuilds itself on the server's successful reply.

namespace items {

// Only pointers to the cells are used here, so the full types are needed just where the cells are
// created and filled.
class XBagItem;
class XBagItem2;
class XBagItem4;

// Each value is one above the index of its tab, so tab 0 opens page 1.
enum XPiecePages : int { kPieceCompose = 1, kPieceDecompose = 2, kPieceSplit = 3 };

/// One list row of the three pages.
class XPieceItem : public XLayer {
public:
    static XPieceItem* create();
    bool init() override;
    void setCompairInfo(const data::XPieceComposeData& recipe);
    void setResolveInfo(const proto::p_goods& goods, bool inBag);
    void setSplitInfo(const proto::p_goods& goods, bool inBag);
    void setHighlight(bool on);

    // Filled by setCompairInfo only; a decompose or split row keeps the default values here, as a
    // compose row does in goods().
    const data::XPieceComposeData& recipe() const { return _recipe; }
    const proto::p_goods& goods() const { return _goods; }
    // On a compose row this means that the recipe is ready, on the other rows that the piece lies
    // in the bag.
    bool usable() const { return _usable; }
    bool highlighted() const { return _highlighted; }

private:
    void setBadge(const std::string& badge, bool ready);

    engine::Sprite* _background = nullptr;
    engine::Sprite* _highlight = nullptr;
    engine::Sprite* _badge = nullptr;
    XBagItem4* _cell = nullptr;
    engine::Node* _texts = nullptr;
    data::XPieceComposeData _recipe;
    proto::p_goods _goods;
    bool _usable = false;
    bool _highlighted = false;
};

class XPiece : public XPanel {
public:
    static constexpr PanelTag kTag = 32500;
    static XPiece* create();
    XPiece();
    bool init() override;
    void setChild(int page);
    engine::Node* currentPage() const { return _page; }

private:
    XTabHost* _tabs = nullptr;
    // The page on show, or null after setChild was given a number outside XPiecePages.
    engine::Node* _page = nullptr;
};

class XPieceCompose : public XLayer {
public:
    static XPieceCompose* create();
    XPieceCompose();
    ~XPieceCompose() override;
    bool init() override;
    void reset();
    void onListItemSelected(XPieceItem* row);
    void UpDataState();
    void onButtonSub();
    void onButtonAdd();
    void OnButtonMax();
    void onButtonCompose();
    void send_pieces_compose(int equipTypeId, int universalUsed);
    /// A successful compose: the effect, then the list again from row 0.
    void recv_pieces_compose(const proto::m_pieces_compose_toc& reply);

    const std::optional<ComposeCounts>& counts() const { return _counts; }
    CCXList* list() const { return _list; }

private:
    CCXList* _list = nullptr;
    engine::Sprite* _empty = nullptr;
    XTextNode* _universalHeld = nullptr;
    XBagItem4* _fragment = nullptr;
    XBagItem4* _result = nullptr;
    XTextNode* _used = nullptr;
    XTextNode* _needed = nullptr;
    XTextNode* _universalUsed = nullptr;
    XTextNode* _universalLimit = nullptr;
    XTextNode* _silver = nullptr;
    XButton* _compose = nullptr;
    // Points at a row in _list, so it has to be cleared whenever the list is emptied.
    XPieceItem* _selected = nullptr;
    // Empty while no recipe is selected; the count buttons and onButtonCompose test it before use.
    std::optional<ComposeCounts> _counts;
};

class XPieceDecompose : public XLayer {
public:
    static XPieceDecompose* create();
    XPieceDecompose();
    bool init() override;
    void SetResolvePage();
    void onListItemSelected(XPieceItem* row);
    void onBagItemSelect2(XBagItem2* cell);
    void onButtonDecompose();
    void send_pieces_decompose(const std::vector<int>& goodsIds);
    /// A successful decompose: the effect, nothing chosen, the list again.
    void recv_pieces_decompose(const proto::m_pieces_decompose_toc& reply);
    const std::vector<proto::p_goods>& chosen() const { return _chosen; }
    CCXList* list() const { return _list; }

private:
    CCXList* _list = nullptr;
    engine::Sprite* _empty = nullptr;
    XTextNode* _universal = nullptr;
    XTextNode* _gain = nullptr;
    std::array<XBagItem2*, kDecomposeSlots> _slots{};
    // Copies of the goods in the highlighted rows, in list order and at most kDecomposeSlots of
    // them.
    std::vector<proto::p_goods> _chosen;
};

class XPieceSplit : public XLayer {
public:
    static XPieceSplit* create();
    XPieceSplit();
    bool init() override;
    void SetSplitPage();
    void onListItemSelected(XPieceItem* row);
    void onBagItemSelect2(XBagItem2* cell);
    void onBagItemSelect(XBagItem* cell);
    void onButtonSplit();
    void send_pieces_split(int goodsId);
    /// A successful split: the effect, then the list again.
    void recv_pieces_split(const proto::m_pieces_split_toc& reply);
    CCXList* list() const { return _list; }

private:
    CCXList* _list = nullptr;
    engine::Sprite* _empty = nullptr;
    XBagItem2* _big = nullptr;
    // Sized by the decompose page's constant, so a change of kDecomposeSlots resizes both grids.
    std::array<XBagItem*, kDecomposeSlots> _slots{};
    XButton* _split = nullptr;
    // Null when the list is empty, and onButtonSplit then sends nothing.
    XPieceItem* _selected = nullptr;
};

}  // namespace items
