/*
 * Shows one group of entries as a scrolling list and marks the chosen row by swapping its
 * background picture. init makes the list and must run before setData, which builds a row for each
 * entry. A selection comes back through the list's target, which moves the highlight. The page
 * keeps its own pointers to the rows so that it can clear their highlights without going through
 * the list.
 */
#include "features/activities/rankings/cheats_page.h"

#include "ui/font_manager.h"
#include "ui/rich_edit.h"

namespace activities {

namespace {
constexpr const char* kPlain = "data/rank/cheat_item1.png";
constexpr const char* kChosen = "data/rank/cheat_item2.png";
const engine::Color3B kGreen{0, 255, 0};
}  // namespace

bool XCheatsItem::init() {
    if (!XLayer::init()) return false;
    addBackground(kPlain);
    setContentSize(kSize);
    auto* frame = engine::Sprite::createWithSpriteFrameName("data_uiframe_item_quality1.png");
    if (frame != nullptr) {
        frame->setPosition({70, 55});
        addChild(frame, 1);
    }
    // The plain background only stands in as a texture here; the icon stays hidden until
    // SetRankData gives it the entry's picture.
    _icon = addPicture(kPlain, centre(70, 55), 2);
    _icon->setVisible(false);
    _name = addLabel(std::string{}, centre(230, 87),
                     {.size = 30, .color = engine::Color3B::YELLOW, .font = XFontManager::SystemFont()});
    _type = addLabel(std::string{}, XPlace({495, 87}, {1, 0.5f}),
                     {.size = 30, .color = kGreen, .font = XFontManager::SystemFont()});
    _desc = addRichEdit({170, 10, 370, 55}, 22, 0xffffff);
    return true;
}

void XCheatsItem::SetRankData(const data::XCheatItem& entry) {
    _icon->setTexture(entry.ico);
    _icon->setVisible(true);
    _name->setString(entry.name);
    _type->setString(entry.type);
    _desc->setString(entry.desc);
}

void XCheatsItem::setHighlighted(bool on) {
    _highlighted = on;
    if (_background != nullptr) _background->setTexture(on ? kChosen : kPlain);
}

bool XCheatsPage::init() {
    if (!XLayer::init()) return false;
    _list = addList({15, 40, 624, 495}, XCheatsItem::kSize, 1, {0, 10});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* row, int index) { onListItemSelectedList(row, index); });
    return true;
}

void XCheatsPage::setData(const data::XCheatData& group) {
    _cells.clear();
    for (const auto& entry : group.items) {
        auto* cell = engine::make<XCheatsItem>();
        // A row that fails to initialise is left out of both the list and _cells, so the two stay
        // in step.
        if (!cell->init()) continue;
        cell->SetRankData(entry);
        _list->addItem(cell);
        _cells.push_back(cell);
    }
    if (!_cells.empty()) _cells.front()->setHighlighted(true);
}

void XCheatsPage::onListItemSelectedList(engine::Node* row, int) {
    // Clearing the rows first means the previous choice need not be remembered.
    for (auto* cell : _cells) cell->setHighlighted(false);
    if (auto* cell = dynamic_cast<XCheatsItem*>(row)) cell->setHighlighted(true);
}

}  // namespace activities
