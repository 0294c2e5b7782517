#pragma once

#include <vector>

#include "features/family/family/family_rank_open.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/p_rank_row.h"
#include "ui/panel.h"

// The rankings of the family contest: the families and the members, chosen on the left and shown on the right as
// the rows the server ranks, the own family's or own role's row marked and its place told under the table.

namespace family {

enum XFamilyRankKind : int { kRankFamily = 0, kRankPerson = 1 };

class XFamilyRankItem : public XLayer {
public:
    static XFamilyRankItem* create();
    bool init() override;
    void setType(int kind);
    void setSelect(bool on);
    bool getSelect() const { return _selected; }
    int kind() const { return _kind; }

private:
    int _kind = -1;
    XTextNode* _label = nullptr;
    engine::Sprite* _select = nullptr;
    bool _selected = false;
};

/// One ranked row: place, three columns and the medal of the first three places.
class XFamilyRankRow : public XLayer {
public:
    explicit XFamilyRankRow(bool families) : _families(families) {}
    bool init() override;
    void SetRankData(int id, const proto::p_rank_row& row, int place);
    void SetMyRankColor();
    void SetSelect(bool on) { _select->setVisible(on); }
    int id() const { return _id; }
    XTextNode* label(int index) const { return _labels[index]; }

private:
    bool _families;
    int _id = 0;
    engine::Sprite* _select = nullptr;
    XTextNode* _labels[4] = {};
};

class XFamilyRankFamilyItem : public XFamilyRankRow {
public:
    static XFamilyRankFamilyItem* create();
    XFamilyRankFamilyItem() : XFamilyRankRow(true) {}
};

class XFamilyRankPersonItem : public XFamilyRankRow {
public:
    static XFamilyRankPersonItem* create();
    XFamilyRankPersonItem() : XFamilyRankRow(false) {}
};

/// A ranking page (the board of one ranking): its own ranking id and the rows last received for it, kept for the whole
/// run.
class XFamilyRankBoard : public XLayer {
public:
    XFamilyRankBoard(int rankingId, std::vector<proto::p_rank_row>& store);
    bool init() override;
    void send_ranking_get_rank(int id);
    void recv_ranking_get_rank(const proto::m_ranking_get_rank_toc& reply);
    void updateList();
    void onListItemSelectedList(XFamilyRankRow* row);

    CCXList* list() const { return _list; }
    XTextNode* ownPlace() const { return _ownPlace; }

private:
    int _rankingId;
    std::vector<proto::p_rank_row>& _store;
    CCXList* _list = nullptr;
    XTextNode* _ownPlace = nullptr;
    XFamilyRankRow* _selected = nullptr;
};

class XFamilyRankFamily : public XFamilyRankBoard {
public:
    static XFamilyRankFamily* create();
    XFamilyRankFamily() : XFamilyRankBoard(1010, _rows) {}
    static std::vector<proto::p_rank_row> _rows;
};

class XFamilyRankPerson : public XFamilyRankBoard {
public:
    static XFamilyRankPerson* create();
    XFamilyRankPerson() : XFamilyRankBoard(1011, _rows) {}
    static std::vector<proto::p_rank_row> _rows;
};

class XFamilyRank : public XPanel {
public:
    static XFamilyRank* create();
    XFamilyRank();
    bool init() override;
    void onListItemSelected(XFamilyRankItem* row);
    engine::Node* shownPage() const { return _page; }
    CCXList* list() const { return _list; }

private:
    CCXList* _list = nullptr;
    engine::Node* _page = nullptr;
};

}  // namespace family
