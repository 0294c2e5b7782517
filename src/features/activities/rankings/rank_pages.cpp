#include "features/activities/rankings/rank_pages.h"

#include <cstdlib>

#include "features/character/role_cache.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "ui/language_manager.h"

namespace activities {

namespace {

constexpr TextId kNoOwnRank{17000004};
constexpr TextId kOwnRank{11000253};
constexpr int kSchoolNames = 12000060;
constexpr int kArenaTitles = 11000400;
constexpr float kRowFont = 22;
const engine::Color3B kOwnColour{8, 211, 255};
const engine::Color3B kMedalColours[3] = {{255, 74, 3}, {188, 6, 255}, {1, 231, 44}};

std::string value(const std::vector<std::string>& values, std::size_t i) {
    return i < values.size() ? values[i] : std::string{};
}

std::string textOf(int id) {
    return XLanguageManager::Instance()->getText(id);
}

std::string school(const std::vector<std::string>& values) {
    return values.size() > 1 ? textOf(kSchoolNames + std::atoi(values[1].c_str())) : std::string{};
}

std::vector<std::string> schoolAndValue(const std::vector<std::string>& v) {
    return {value(v, 0), school(v), value(v, 2)};
}
std::vector<std::string> weaponColumns(const std::vector<std::string>& v) {
    return {value(v, 0), value(v, 1), value(v, 2)};
}
std::vector<std::string> arenaColumns(const std::vector<std::string>& v) {
    return {value(v, 0), school(v), v.size() > 2 ? textOf(kArenaTitles + std::atoi(v[2].c_str())) : std::string{},
            value(v, 3)};
}
std::vector<std::string> silverColumns(const std::vector<std::string>& v) {
    return {value(v, 0), school(v),
            v.size() > 2 ? items::itemsHost().formatSilver(std::atoll(v[2].c_str())) : std::string{}};
}

const std::vector<engine::Vec2> kFourHeaders{{68, 513}, {232, 513}, {385, 513}, {540, 510}};
const std::vector<float> kFourColumns{55, 212, 372, 532};

RankPageKind fourColumns(int rankId, int fourth, std::vector<std::string> (*cells)(const std::vector<std::string>&)) {
    return {.rankId = rankId,
            .headers = {17000013, 11000252, 12000060, fourth},
            .headerPlaces = kFourHeaders,
            .columns = kFourColumns,
            .cells = cells};
}

template <class T>
T* createPage() {
    auto* page = engine::make<T>();
    return page->init() ? page : nullptr;
}

}  // namespace

std::vector<proto::p_rank_row> XHeroPlayerPage::_rows;
std::vector<proto::p_rank_row> XHeroWeapenPage::_rows;
std::vector<proto::p_rank_row> XRankJJCPage::_rows;
std::vector<proto::p_rank_row> XRankMlbPage::_rows;
std::vector<proto::p_rank_row> XMoneyGoldPage::_rows;
std::vector<proto::p_rank_row> XMoneySilverPage::_rows;

const RankPageKind& XHeroPlayerPage::kind() const {
    static const RankPageKind k = fourColumns(1000, 17000008, schoolAndValue);
    return k;
}
const RankPageKind& XHeroWeapenPage::kind() const {
    static const RankPageKind k = [] {
        auto kind = fourColumns(1001, 17000048, weaponColumns);
        kind.headers[2] = 11000254;
        kind.headerPlaces[3].y = 513;
        kind.opensView = false;
        return kind;
    }();
    return k;
}
const RankPageKind& XRankJJCPage::kind() const {
    static const RankPageKind k{.rankId = 1002,
                                .background = "data/dungeon/hslj/textbg.png",
                                .headers = {17000013, 11000252, 12000060, 11000395, 11000317},
                                .headerPlaces = {{74, 513}, {195, 513}, {310, 513}, {430, 513}, {555, 513}},
                                .columns = {60, 180, 295, 415, 540},
                                .cells = arenaColumns};
    return k;
}
const RankPageKind& XRankMlbPage::kind() const {
    static const RankPageKind k = fourColumns(1009, 17000003, schoolAndValue);
    return k;
}
const RankPageKind& XMoneyGoldPage::kind() const {
    static const RankPageKind k = fourColumns(1008, 11002501, schoolAndValue);
    return k;
}
const RankPageKind& XMoneySilverPage::kind() const {
    static const RankPageKind k = fourColumns(1007, 11002502, silverColumns);
    return k;
}

XHeroPlayerPage* XHeroPlayerPage::create() {
    return createPage<XHeroPlayerPage>();
}
XHeroWeapenPage* XHeroWeapenPage::create() {
    return createPage<XHeroWeapenPage>();
}
XRankJJCPage* XRankJJCPage::create() {
    return createPage<XRankJJCPage>();
}
XRankMlbPage* XRankMlbPage::create() {
    return createPage<XRankMlbPage>();
}
XMoneyGoldPage* XMoneyGoldPage::create() {
    return createPage<XMoneyGoldPage>();
}
XMoneySilverPage* XMoneySilverPage::create() {
    return createPage<XMoneySilverPage>();
}

void clearRankRows() {
    XHeroPlayerPage::_rows.clear();
    XHeroWeapenPage::_rows.clear();
    XRankJJCPage::_rows.clear();
    XRankMlbPage::_rows.clear();
    XMoneyGoldPage::_rows.clear();
    XMoneySilverPage::_rows.clear();
}

XRankRow* XRankRow::create(const RankPageKind& kind) {
    auto* row = engine::make<XRankRow>();
    row->_kind = &kind;
    return row->init() ? row : nullptr;
}

bool XRankRow::init() {
    if (!XLayer::init() || _kind == nullptr) return false;
    setContentSize(kSize);
    addPicture("data/rank/line.png", {0, 0});
    _select = addPicture("data/rank/select.png", {0, 0}, 1);
    _select->setVisible(false);
    for (float x : _kind->columns) _labels.push_back(addLabel(std::string{}, centre(x, 30), {.size = kRowFont}));
    return true;
}

void XRankRow::SetRankData(int roleId, const std::vector<std::string>& values, int rank) {
    _roleId = roleId;
    if (rank >= 1 && rank <= 3) {
        for (auto* label : _labels) label->setTextColor(engine::Color4B(kMedalColours[rank - 1]));
        _medal = addPicture("data/rank/" + std::to_string(rank) + ".png", centre(60, 28), 2);
    }
    const auto texts = _kind->cells(values);
    _labels[0]->setString(std::to_string(rank));
    for (std::size_t i = 0; i < texts.size() && i + 1 < _labels.size(); ++i) _labels[i + 1]->setString(texts[i]);
}

void XRankRow::SetMyRankColor() {
    for (auto* label : _labels) label->setTextColor(engine::Color4B(kOwnColour));
}

void XRankRow::SetSelect(bool selected) {
    _select->setVisible(selected);
}

XRankListPage::XRankListPage() {
    listen(&XRankListPage::recv_ranking_get_rank);
}

bool XRankListPage::init() {
    if (!XLayer::init()) return false;
    const auto& k = kind();
    addPicture(k.background, {8, 485});
    for (std::size_t i = 0; i < k.headers.size() && i < k.headerPlaces.size(); ++i) {
        addLabel(TextId{k.headers[i]}, centre(k.headerPlaces[i].x, k.headerPlaces[i].y), {.size = 22});
    }
    _list = addList({10, 65, 633, 422}, XRankRow::kSize, 1, {0, 0});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* row, int index) { onListItemSelectedList(row, index); });
    _ownRank = addLabel(kNoOwnRank, centre(500, 42), {.size = 22, .color = engine::Color3B::YELLOW});
    if (rows().empty()) {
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
    rows() = reply.m_rows;
    updateList();
}

XRankRow* XRankListPage::row(int index) const {
    return dynamic_cast<XRankRow*>(_list->getItem(index));
}

void XRankListPage::updateList() {
    const int own = XRoleCache::Instance()->_role.m_attr.m_role_id;
    _list->reset();
    _selected = nullptr;
    bool ownShown = false;
    for (const auto& r : rows()) {
        auto* cell = XRankRow::create(kind());
        if (cell == nullptr) continue;
        cell->SetRankData(r.m_id, r.m_columns, r.m_place);
        _list->addItem(cell);
        if (r.m_id != own) continue;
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
    if (cell != _selected) {
        if (_selected != nullptr) _selected->SetSelect(false);
        cell->SetSelect(true);
        _selected = cell;
    }
    if (kind().opensView) nav::openOtherRole(cell->roleId());
}

}  // namespace activities
