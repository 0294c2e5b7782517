/*
 * Runs the ranking screen: tabs along the top, a list of sub-tabs and one page beside it. A tab
 * refills the list and selects its first entry; selecting an entry highlights it and replaces the
 * page. What gets built depends on the page value the entry carries, except for the manuals, where
 * the entry also carries the group to show. Opening the screen at a given page skips the tabs and
 * looks the page up among the entries init has filled in.
 */
#include "features/activities/rankings/rank_layer.h"

#include "features/activities/rankings/cheats_page.h"
#include "features/activities/rankings/rank_pages.h"
#include "features/activities/rankings/weapon_list_page.h"
#include "game/navigation.h"
#include "ui/language_manager.h"

namespace activities {

namespace {

constexpr engine::Vec2 kPagePlace{290, 0};
constexpr int kPageZ = 1;
// Indexed by the distance from kRankWeaponFirst, as is kWeaponTitles, so both must keep the order
// of the page values and cover the range up to kRankWeaponLast. The page two after the first gives
// kRankEquipBelt and title 11002103.
constexpr XRankEquipType kWeaponTypes[] = {kRankEquipWeapon, kRankEquipArmour, kRankEquipBelt, kRankEquipGreaves,
                                           kRankEquipBoots,  kRankEquipBracer, kRankEquipRing};
constexpr int kWeaponTitles[] = {11002101, 11002102, 11002103, 11002104, 11002105, 11002106, 11002107};

/// The title text of a page; 0 for a page titled otherwise or not at all.
int titleOf(XRankPage page) {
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
    if (page >= kRankWeaponFirst && page <= kRankWeaponLast) return kWeaponTitles[page - kRankWeaponFirst];
    return 0;
}

XLayer* buildPage(XRankPage page) {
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
    // The equipment pages share one class; setChild tells it which type to show.
    if (const auto type = rankEquipType(page)) {
        auto* weapons = XRankLayerBingQiPage::create();
        if (weapons != nullptr) weapons->setChild(*type);
        return weapons;
    }
    return nullptr;
}

}  // namespace

std::optional<XRankEquipType> rankEquipType(XRankPage page) {
    // This range test guards the table index below, and an empty result also tells callers that
    // the page is not an equipment page.
    if (page < kRankWeaponFirst || page > kRankWeaponLast) return std::nullopt;
    return kWeaponTypes[page - kRankWeaponFirst];
}

XRankItem* XRankItem::create() {
    auto* item = engine::make<XRankItem>();
    return item->init() ? item : nullptr;
}

void XRankItem::setType(XRankPage page) {
    _type = page;
    // With no title text the title is left alone, so a manual entry gets its own from the group's
    // name afterwards.
    if (const int title = titleOf(page)) setTitle(XLanguageManager::Instance()->getText(title));
}

XRankLayer* XRankLayer::create() {
    return createScreen<XRankLayer>();
}

XRankLayer::XRankLayer() {
    setTag(kTag);
}

XRankLayer::~XRankLayer() {
    clearRankRows();
    // weaponsList is static and would outlive the screen, so it is emptied here rather than
    // carried into the next opening.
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
                        // The index follows the order of the picture pairs above; moving a tab
                        // means changing both.
                        if (index == 0) onButtonRank();
                        if (index == 1) OnButtonClickBingQiPu();
                        if (index == 2) OnButtonClickMoney();
                        if (index == 3) OnButtonClickMiji();
                    });
    _list = addList({32, 40, 248, 490}, XRankItem::kSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* node, int index) { onListItemSelected(node, index); });
    if (auto* first = _tabs->tab(0)) first->setFocus();
    // Fills the list for the first tab, and so must come after _list has been made and given its
    // target.
    onButtonRank();
    return true;
}

XRankItem* XRankLayer::item(int index) const {
    return cellAt<XRankItem>(*_list, index);
}

void XRankLayer::fill(std::initializer_list<XRankPage> pages) {
    _list->reset();
    for (auto page : pages) {
        if (auto* entry = XRankItem::create()) {
            entry->setType(page);
            _list->addItem(entry);
        }
    }
    // Opens the first entry directly, so changing tab also changes the page. Entries that could
    // not be created were skipped, so this is the first one that exists.
    if (_list->size() > 0) onListItemSelected(_list->getItem(0), 0);
}

bool XRankLayer::onButtonRank() {
    fill({kRankHeroPlayers, kRankHeroWeapons, kRankArena, kRankCharm});
    return true;
}

bool XRankLayer::OnButtonClickBingQiPu() {
    fill({kRankWeapons, kRankArmour, kRankBelts, kRankGreaves, kRankBoots, kRankBracers, kRankRings});
    return true;
}

bool XRankLayer::OnButtonClickMoney() {
    fill({kRankGold, kRankSilver});
    return true;
}

bool XRankLayer::OnButtonClickMiji() {
    _list->reset();
    for (const auto& group : data::XCheatsXml::Instance()->getCheatsData()) {
        auto* entry = XRankItem::create();
        if (entry == nullptr) continue;
        entry->setType(kRankCheats);
        entry->setTitle(group.group);
        // Must be set before the selection below, because openPage builds a manual page only from
        // an entry that holds a group.
        entry->_cheats = group;
        _list->addItem(entry);
    }
    // Without a group the list stays empty and the page shown stays.
    if (_list->size() > 0) onListItemSelected(_list->getItem(0), 0);
    return true;
}

void XRankLayer::openPage(const XRankItem& entry) {
    if (_page != nullptr) _page->removeFromParent();
    // Cleared at once, since the removed page may be freed and the early return after a failed
    // build would otherwise leave a stale pointer.
    _page = nullptr;
    XLayer* built = nullptr;
    if (entry.type() == kRankCheats) {
        auto* cheats = engine::make<XCheatsPage>();
        // init has to succeed before setData, which adds its rows to the list that init makes.
        if (entry._cheats && cheats->init()) {
            cheats->setData(*entry._cheats);
            built = cheats;
        }
    } else {
        built = buildPage(entry.type());
    }
    if (built == nullptr) return;
    built->setPosition(kPagePlace);
    addChild(built, kPageZ);
    _page = built;
}

void XRankLayer::onListItemSelected(engine::Node* node, int index) {
    auto* entry = dynamic_cast<XRankItem*>(node);
    if (entry == nullptr) return;
    // The highlight goes by index and the page by node, so callers must pass a matching pair.
    highlightOnly(*_list, index);
    openPage(*entry);
}

void XRankLayer::onListItemSelectedPage(XRankPage page) {
    const XRankItem* match = nullptr;
    for (int i = 0; i < _list->size(); ++i) {
        auto* entry = item(i);
        if (entry == nullptr) continue;
        const bool hit = entry->type() == page;
        // The loop goes on past a match so that later entries lose their selection too; if several
        // entries share the page, each is marked but the first is the one opened.
        entry->setSelect(hit);
        if (hit && match == nullptr) match = entry;
    }
    // Done here as well as in openPage, so the old page also goes when no new one is opened.
    if (_page != nullptr) _page->removeFromParent();
    _page = nullptr;
    // A manual group and the pages past the weapon list are opened by their own sub-tab only.
    const bool buildable = (page >= kRankHeroPlayers && page <= kRankCharm) || rankEquipType(page).has_value();
    if (match != nullptr && buildable) openPage(*match);
}

}  // namespace activities

namespace nav {

void openRank(int page) {
    auto* rank = activities::XRankLayer::create();
    if (rank == nullptr) return;
    // Page 0 keeps the entry init selected. Another value, such as kRankArena, is looked up in the
    // first tab's list, and its page replaces the one init opened before the screen is pushed.
    if (page != 0) rank->onListItemSelectedPage(static_cast<activities::XRankPage>(page));
    rank->push();
}

}  // namespace nav
