#pragma once

#include <string>
#include <vector>

#include "features/activities/rankings/rank_rows.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/p_rank_row.h"
#include "ui/layer.h"

// The server ranking lists of the ranking screen: hero players, hero weapons, arena, charm, gold and silver. One
// family: the same page and own-rank line and the same request, differing in the ranking id they ask for, their
// headers and their row cells. The rows of each list outlive its page until the ranking screen closes.

namespace activities {

/// How one member of the family differs from the others, apart from its row cell.
struct RankPageKind {
    int rankId = 0;
    std::string background = "data/rank/content.png";
    std::vector<int> headers;
    std::vector<engine::Vec2> headerPlaces;
    bool opensView = true;
};

class XRankListPage : public XLayer {
public:
    XRankListPage();
    bool init() override;

    void send_ranking_get_rank(int rankId);
    void recv_ranking_get_rank(const proto::m_ranking_get_rank_toc& reply);
    void updateList();
    void onListItemSelectedList(engine::Node* row, int index);

    virtual const RankPageKind& kind() const = 0;

    CCXList* list() const { return _list; }
    const XTextNode* ownRank() const { return _ownRank; }
    XRankRow* row(int index) const;

protected:
    /// The rows kept for the page's list.
    virtual std::vector<proto::p_rank_row>& keptRows() const = 0;
    /// A row cell of the page's own kind.
    virtual XRankRow* createRow() const = 0;

private:
    CCXList* _list = nullptr;
    XTextNode* _ownRank = nullptr;
    XRankRow* _selected = nullptr;
};

/// A member of the family with its row cell and its own kept rows.
template <class Page, class Item>
class XRankListPageOf : public XRankListPage {
public:
    static Page* create() {
        auto* page = engine::make<Page>();
        return page->init() ? page : nullptr;
    }

    /// The last rows received for this page's ranking id.
    static inline std::vector<proto::p_rank_row> rows;

protected:
    std::vector<proto::p_rank_row>& keptRows() const override { return rows; }
    XRankRow* createRow() const override { return Item::create(); }
};

class XHeroPlayerPage final : public XRankListPageOf<XHeroPlayerPage, XHeroPlayerItem> {
public:
    const RankPageKind& kind() const override;
};

class XHeroWeapenPage final : public XRankListPageOf<XHeroWeapenPage, XHeroWeapenItem> {
public:
    const RankPageKind& kind() const override;
};

class XRankJJCPage final : public XRankListPageOf<XRankJJCPage, XRankJJCItem> {
public:
    const RankPageKind& kind() const override;
};

class XRankMlbPage final : public XRankListPageOf<XRankMlbPage, XRankMlbItem> {
public:
    const RankPageKind& kind() const override;
};

class XMoneyGoldPage final : public XRankListPageOf<XMoneyGoldPage, XMoneyGoldItem> {
public:
    const RankPageKind& kind() const override;
};

class XMoneySilverPage final : public XRankListPageOf<XMoneySilverPage, XMoneySilverItem> {
public:
    const RankPageKind& kind() const override;
};

/// Empties the kept rows of every list.
void clearRankRows();

}  // namespace activities
