/*
 * Drives the server ranking pages: a page shows the rows kept for its ranking at once, or asks the
 * server when none are kept. The request carries the ranking id from kind(), the reply is matched
 * by that same id, and its rows replace the kept ones before updateList() rebuilds the list from
 * them. The kept rows are static per page class, so a page built again while the screen stays open
 * needs no second request.
 */
#include "features/activities/rankings/rank_pages.h"

#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "game/navigation.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_tos.h"
#include "ui/language_manager.h"

namespace activities {

namespace {

constexpr TextId kNoOwnRank{17000004};
constexpr TextId kOwnRank{11000253};
/// The most rows a ranking page shows: the server ranks tens; a longer list is cut, so that it cannot freeze the
/// window building rows.
constexpr std::size_t kMostRankRows = 100;

const std::vector<engine::Vec2> kFourHeaders{{68, 513}, {232, 513}, {385, 513}, {540, 510}};

// Only the ranking id and the last header vary: fourColumns(1008, 11002501) asks for ranking 1008
// and heads its fourth column with text 11002501.
RankPageKind fourColumns(int rankId, int fourth) {
    return {.rankId = rankId, .headers = {17000013, 11000252, 12000060, fourth}, .headerPlaces = kFourHeaders};
}

}  // namespace

const RankPageKind& XHeroPlayerPage::kind() const {
    static const RankPageKind k = fourColumns(1000, 17000008);
    return k;
}
const RankPageKind& XHeroWeapenPage::kind() const {
    static const RankPageKind k = [] {
        // The shared layout is copied and then adjusted. The third column of these rows shows the
        // weapon as sent, not a school, so it needs its own header; with opensView off a tap only
        // highlights the row.
        auto kind = fourColumns(1001, 17000048);
        kind.headers[2] = 11000254;
        kind.headerPlaces[3].y = 513;
        kind.opensView = false;
        return kind;
    }();
    return k;
}
const RankPageKind& XRankJJCPage::kind() const {
    // Five headers need five places here, and the row cell of this list lays out five columns to
    // match.
    static const RankPageKind k{.rankId = 1002,
                                .background = "data/dungeon/hslj/textbg.png",
                                .headers = {17000013, 11000252, 12000060, 11000395, 11000317},
                                .headerPlaces = {{74, 513}, {195, 513}, {310, 513}, {430, 513}, {555, 513}}};
    return k;
}
const RankPageKind& XRankMlbPage::kind() const {
    static const RankPageKind k = fourColumns(1009, 17000003);
    return k;
}
const RankPageKind& XMoneyGoldPage::kind() const {
    static const RankPageKind k = fourColumns(1008, 11002501);
    return k;
}
const RankPageKind& XMoneySilverPage::kind() const {
    static const RankPageKind k = fourColumns(1007, 11002502);
    return k;
}

// Each page class has its own static rows, so a new list has to be added here by hand or its rows
// would outlive the screen.
void clearRankRows() {
    XHeroPlayerPage::rows.clear();
    XHeroWeapenPage::rows.clear();
    XRankJJCPage::rows.clear();
    XRankMlbPage::rows.clear();
    XMoneyGoldPage::rows.clear();
    XMoneySilverPage::rows.clear();
}

XRankListPage::XRankListPage() {
    listen(&XRankListPage::recv_ranking_get_rank);
}

bool XRankListPage::init() {
    if (!XLayer::init()) return false;
    const auto& k = kind();
    addPicture(k.background, {8, 485});
    // Headers and places are paired by index, and the loop stops at the shorter of the two.
    for (std::size_t i = 0; i < k.headers.size() && i < k.headerPlaces.size(); ++i) {
        addLabel(TextId{k.headers[i]}, centre(k.headerPlaces[i].x, k.headerPlaces[i].y), {.size = 22});
    }
    _list = addList({10, 65, 633, 422}, XRankRow::kSize, 1, {0, 0});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* row, int index) { onListItemSelectedList(row, index); });
    _ownRank = addLabel(kNoOwnRank, centre(500, 42), {.size = 22, .color = engine::Color3B::YELLOW});
    // Empty rows also mean "not asked yet", so a ranking answered with no rows is asked for again
    // by the next page.
    if (keptRows().empty()) {
        send_ranking_get_rank(k.rankId);
    } else {
        updateList();
    }
    return true;
}

void XRankListPage::send_ranking_get_rank(int rankId) {
    proto::m_ranking_get_rank_tos ask;
    ask.m_rank_id = rankId;
    features::sendMessage(ask);
}

void XRankListPage::recv_ranking_get_rank(const proto::m_ranking_get_rank_toc& reply) {
    // Every open page hears every ranking reply.
    if (reply.m_rank_id != kind().rankId) return;
    const auto rows = sat::firstOf(reply.m_rows, kMostRankRows);
    // The own-rank line is looked up in these kept rows, so a role placed below the cut gets the
    // kNoOwnRank text.
    keptRows().assign(rows.begin(), rows.end());
    updateList();
}

XRankRow* XRankListPage::row(int index) const {
    return dynamic_cast<XRankRow*>(_list->getItem(index));
}

void XRankListPage::updateList() {
    const int own = XRoleCache::Instance()->_role.m_attr.m_role_id;
    _list->reset();
    // The selected cell belonged to the list just reset; keeping the pointer would let the next
    // tap call SetSelect() on a row that is gone.
    _selected = nullptr;
    bool ownShown = false;
    for (const auto& r : keptRows()) {
        auto* cell = createRow();
        if (cell == nullptr) continue;
        cell->SetRankData(r.m_id, r.m_columns, r.m_place);
        _list->addItem(cell);
        if (r.m_id != own) continue;
        // This has to follow SetRankData(), which colours places 1 to 3: an own row in second
        // place keeps its medal but takes the own colour.
        cell->SetMyRankColor();
        // A player may hold several weapon rows: the line names the first.
        if (!ownShown) _ownRank->setString(features::formatTextId(kOwnRank.value, r.m_place));
        ownShown = true;
    }
    if (!ownShown) _ownRank->setString(XLanguageManager::Instance()->getText(kNoOwnRank.value));
}

void XRankListPage::onListItemSelectedList(engine::Node* node, int) {
    auto* cell = dynamic_cast<XRankRow*>(node);
    if (cell == nullptr) return;
    // Tapping the selected row again leaves the highlight alone but still opens the role's view
    // below.
    if (cell != _selected) {
        if (_selected != nullptr) _selected->SetSelect(false);
        cell->SetSelect(true);
        _selected = cell;
    }
    if (kind().opensView) nav::openOtherRole(cell->roleId());
}

}  // namespace activities
