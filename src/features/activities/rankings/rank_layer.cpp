#include "features/activities/rankings/rank_layer.h"

#include "features/activities/entry_cell.h"
#include "features/activities/rankings/cheats_page.h"
#include "features/activities/rankings/rank_pages.h"
#include "features/activities/rankings/weapon_list_page.h"
#include "ui/language_manager.h"

namespace activities {

namespace {

constexpr engine::Vec2 kPagePlace{290, 0};
constexpr int kPageZ = 1;
constexpr int kWeaponTypes[] = {1, 2, 7, 3, 4, 6, 5};

int titleOf(int page) {
    switch (page) {
        case kRankHeroPlayers:
            return 11000250;
        case kRankHeroWeapons:
            return 11000251;
        case kRankArena:
            return 11000313;
        case kRankCharm:
            return 11002114;
        case kRankGold:
            return 11002112;
        case kRankSilver:
            return 11002113;
        default:
            break;
    }
    // The weapon list's sub-tabs 6 to 12.
    static constexpr int kWeaponTitles[] = {11002101, 11002102, 11002103, 11002104, 11002105, 11002106, 11002107};
    if (page >= kRankWeaponFirst && page <= kRankWeaponLast) return kWeaponTitles[page - kRankWeaponFirst];
    return 0;
}

XLayer* buildPage(int page) {
    switch (page) {
        case kRankHeroPlayers:
            return XHeroPlayerPage::create();
        case kRankHeroWeapons:
            return XHeroWeapenPage::create();
        case kRankArena:
            return XRankJJCPage::create();
        case kRankCharm:
            return XRankMlbPage::create();
        case kRankGold:
            return XMoneyGoldPage::create();
        case kRankSilver:
            return XMoneySilverPage::create();
        default:
            break;
    }
    if (const int type = rankEquipType(page)) {
        auto* weapons = XRankLayerBingQiPage::create();
        if (weapons != nullptr) weapons->setChild(type);
        return weapons;
    }
    return nullptr;
}

}  // namespace

int rankEquipType(int page) {
    if (page < kRankWeaponFirst || page > kRankWeaponLast) return 0;
    return kWeaponTypes[page - kRankWeaponFirst];
}

XRankLayer* XRankLayer::create() {
    return createScreen<XRankLayer>();
}

XRankLayer::XRankLayer() {
    setTag(kTag);
}

XRankLayer::~XRankLayer() {
    clearRankRows();
    XRankLayerBingQiPage::weaponsList.clear();
}

bool XRankLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addPicture("data/commonui/frame5.png", {0, 0});
    _tabs = addTabs({{"data/rank/rank1.png", "data/rank/rank2.png"},
                     {"data/rank/bqp1.png", "data/rank/bqp2.png"},
                     {"data/rank/cfb1.png", "data/rank/cfb2.png"},
                     {"data/rank/cheat1.png", "data/rank/cheat2.png"}},
                    {40, 550}, {140, 0}, [this](int index) {
                        if (index == 0) onButtonRank();
                        if (index == 1) OnButtonClickBingQiPu();
                        if (index == 2) OnButtonClickMoney();
                        if (index == 3) OnButtonClickMiji();
                    });
    _list = addList({32, 40, 248, 490}, XEntryCell::kSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* item, int index) { onListItemSelected(item, index); });
    if (auto* first = _tabs->tab(0)) first->setFocus();
    onButtonRank();
    return true;
}

void XRankLayer::fill(std::initializer_list<int> pages) {
    _list->reset();
    for (int page : pages) {
        const int title = titleOf(page);
        if (auto* cell = XEntryCell::create(page, title != 0 ? XLanguageManager::Instance()->getText(title) : "")) {
            _list->addItem(cell);
        }
    }
    if (_list->size() > 0) onListItemSelected(_list->getItem(0), 0);
}

bool XRankLayer::onButtonRank() {
    fill({kRankHeroPlayers, kRankHeroWeapons, kRankArena, kRankCharm});
    return true;
}

bool XRankLayer::OnButtonClickBingQiPu() {
    fill({6, 7, 8, 9, 10, 11, 12});
    return true;
}

bool XRankLayer::OnButtonClickMoney() {
    fill({kRankGold, kRankSilver});
    return true;
}

bool XRankLayer::OnButtonClickMiji() {
    _list->reset();
    _groups = data::XCheatsXml::Instance()->getCheatsData();
    for (const auto& group : _groups) {
        if (auto* cell = XEntryCell::create(kRankCheats, group.group)) _list->addItem(cell);
    }
    // Without a group the list stays empty and the page shown stays.
    if (_list->size() > 0) onListItemSelected(_list->getItem(0), 0);
    return true;
}

void XRankLayer::openPage(int page, const std::optional<data::XCheatData>& group) {
    if (_page != nullptr) _page->removeFromParent();
    _page = nullptr;
    XLayer* built = nullptr;
    if (page == kRankCheats && group) {
        auto* cheats = engine::make<XCheatsPage>();
        if (cheats->init()) {
            cheats->setData(*group);
            built = cheats;
        }
    } else {
        built = buildPage(page);
    }
    if (built == nullptr) return;
    built->setPosition(kPagePlace);
    addChild(built, kPageZ);
    _page = built;
}

void XRankLayer::onListItemSelected(engine::Node* item, int index) {
    auto* cell = dynamic_cast<XEntryCell*>(item);
    if (cell == nullptr) return;
    highlightOnly(*_list, index);
    std::optional<data::XCheatData> group;
    if (cell->_kind == kRankCheats && index >= 0 && index < static_cast<int>(_groups.size())) {
        group = _groups[static_cast<std::size_t>(index)];
    }
    openPage(cell->_kind, group);
}

void XRankLayer::onListItemSelectedPage(int page) {
    int match = -1;
    for (int i = 0; i < _list->size(); ++i) {
        auto* cell = entryAt(*_list, i);
        const bool hit = cell != nullptr && cell->_kind == page;
        if (cell != nullptr) cell->setSelect(hit);
        if (hit && match < 0) match = i;
    }
    if (_page != nullptr) _page->removeFromParent();
    _page = nullptr;
    const bool buildable = (page >= kRankHeroPlayers && page <= kRankCharm) || rankEquipType(page) != 0;
    if (match >= 0 && buildable) openPage(page, std::nullopt);
}

}  // namespace activities
