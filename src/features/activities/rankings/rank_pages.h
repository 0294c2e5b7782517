#pragma once

#include <string>
#include <vector>

#include "protocol/messages/team_ranking.h"
#include "ui/layer.h"

// The server ranking lists of the ranking screen: hero players, hero weapons, arena, charm, gold and silver. One
// family: the same page, row and own-rank line, differing in the ranking id they ask for, their headers and what
// their columns show. The rows of each list outlive its page until the ranking screen closes.

namespace activities {

/// How one member of the family differs from the others.
struct RankPageKind {
    int rankId = 0;
    std::string background = "data/rank/content.png";
    std::vector<int> headers;
    std::vector<engine::Vec2> headerPlaces;
    std::vector<float> columns;
    /// The texts of the columns after the rank, from the row's values; short rows show empty columns.
    std::vector<std::string> (*cells)(const std::vector<std::string>& values) = nullptr;
    bool opensView = true;
};

/// One row: the ranked role, four or five centred labels, a medal for the first three and a selection sprite.
class XRankRow : public XLayer {
public:
    static constexpr engine::Size kSize{633, 56};

    static XRankRow* create(const RankPageKind& kind);
    bool init() override;
    void SetRankData(int roleId, const std::vector<std::string>& values, int rank);
    void SetMyRankColor();
    void SetSelect(bool selected);

    int roleId() const { return _roleId; }
    const std::vector<XTextNode*>& labels() const { return _labels; }
    bool selected() const { return _select != nullptr && _select->isVisible(); }
    engine::Sprite* medal() const { return _medal; }

private:
    const RankPageKind* _kind = nullptr;
    int _roleId = 0;
    engine::Sprite* _select = nullptr;
    engine::Sprite* _medal = nullptr;
    std::vector<XTextNode*> _labels;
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
    virtual std::vector<proto::p_rank_row>& rows() const = 0;

    CCXList* list() const { return _list; }
    const XTextNode* ownRank() const { return _ownRank; }
    XRankRow* row(int index) const;

private:
    CCXList* _list = nullptr;
    XTextNode* _ownRank = nullptr;
    XRankRow* _selected = nullptr;
};

#define MIREWOOD_RANK_PAGE(Name)                                                \
    class Name : public XRankListPage {                                         \
    public:                                                                     \
        static Name* create();                                                  \
        const RankPageKind& kind() const override;                              \
        std::vector<proto::p_rank_row>& rows() const override { return _rows; } \
        static std::vector<proto::p_rank_row> _rows;                            \
    }

MIREWOOD_RANK_PAGE(XHeroPlayerPage);
MIREWOOD_RANK_PAGE(XHeroWeapenPage);
MIREWOOD_RANK_PAGE(XRankJJCPage);
MIREWOOD_RANK_PAGE(XRankMlbPage);
MIREWOOD_RANK_PAGE(XMoneyGoldPage);
MIREWOOD_RANK_PAGE(XMoneySilverPage);

#undef MIREWOOD_RANK_PAGE

/// Empties the kept rows of every list.
void clearRankRows();

}  // namespace activities
