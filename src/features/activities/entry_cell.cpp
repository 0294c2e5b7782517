/*
 * Draws a fixed-size cell whose selection state is nothing but the visibility of a second picture
 * laid over the background.
 */
#include "features/activities/entry_cell.h"

#include "ui/font_manager.h"

namespace activities {

namespace {

// Width and height scale separately, so the picture may be distorted: 496 by 81 fitted to 248 by
// 81 gets 0.5 and 1. An empty size is skipped, as it would divide by zero.
void fitTo(engine::Sprite* sprite, engine::Size size) {
    if (sprite == nullptr) return;
    const auto own = sprite->getContentSize();
    if (own.width > 0 && own.height > 0) sprite->setScale(size.width / own.width, size.height / own.height);
}

}  // namespace

bool XEntryCell::init() {
    if (!XLayer::init()) return false;
    addBackground("data/commonui/textbg1.png");
    // The shared row pictures are drawn for wider rows: the cell keeps its own size.
    fitTo(_background, kSize);
    setContentSize(kSize);
    _highlight = addPicture("data/commonui/textbg2.png", {0, 0});
    if (_highlight != nullptr) {
        fitTo(_highlight, kSize);
        _highlight->setVisible(false);
    }
    _title = addLabel(std::string{}, centre(124, 39), {.size = 28, .color = engine::Color3B::BLACK});
    return true;
}

void XEntryCell::setTitle(const std::string& title) {
    _title->setString(title);
}

const std::string& XEntryCell::title() const {
    return _title->getString();
}

void XEntryCell::setSelect(bool selected) {
    if (_highlight != nullptr) _highlight->setVisible(selected);
}

bool XEntryCell::isSelect() const {
    return _highlight != nullptr && _highlight->isVisible();
}

// An index outside the list, such as -1, leaves every XEntryCell plain.
void highlightOnly(CCXList& list, int index) {
    for (int i = 0; i < list.size(); ++i) {
        if (auto* cell = cellAt<XEntryCell>(list, i)) cell->setSelect(i == index);
    }
}

}  // namespace activities
