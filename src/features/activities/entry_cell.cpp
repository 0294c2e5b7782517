#include "features/activities/entry_cell.h"

#include "platform/engine/action.h"
#include "ui/font_manager.h"

namespace activities {

namespace {
constexpr int kDotZ = 10;
constexpr float kFade = 1.0f;
}  // namespace

XEntryCell* XEntryCell::create(int kind, const std::string& title) {
    auto* cell = engine::make<XEntryCell>();
    if (!cell->init()) return nullptr;
    cell->_kind = kind;
    cell->setTitle(title);
    return cell;
}

bool XEntryCell::init() {
    if (!XLayer::init()) return false;
    addBackground("data/commonui/textbg1.png");
    // The shared row pictures are drawn for wider rows: the cell keeps its own size.
    if (_background != nullptr) {
        const auto own = _background->getContentSize();
        if (own.width > 0 && own.height > 0) _background->setScale(kSize.width / own.width, kSize.height / own.height);
    }
    setContentSize(kSize);
    _highlight = addPicture("data/commonui/textbg2.png", {0, 0});
    if (_highlight != nullptr) {
        const auto own = _highlight->getContentSize();
        if (own.width > 0 && own.height > 0) _highlight->setScale(kSize.width / own.width, kSize.height / own.height);
        _highlight->setVisible(false);
    }
    _title = addLabel(std::string{}, centre(124, 39), {.size = 28, .color = engine::Color3B::BLACK});
    _dot = addPicture("data/commonui/info.png", {210, 40}, kDotZ);
    if (_dot != nullptr) _dot->setVisible(false);
    return true;
}

void XEntryCell::setTitle(const std::string& title) {
    _title->setString(title);
}

void XEntryCell::setSelect(bool selected) {
    if (_highlight != nullptr) _highlight->setVisible(selected);
}

bool XEntryCell::isSelect() const {
    return _highlight != nullptr && _highlight->isVisible();
}

void XEntryCell::showTips(bool on) {
    if (_dot == nullptr) return;
    _dot->stopAllActions();
    _dot->setOpacity(255);
    _dot->setVisible(on);
    if (on) {
        _dot->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeOut::create(kFade), engine::FadeIn::create(kFade)})));
    }
}

bool XEntryCell::tipsShown() const {
    return _dot != nullptr && _dot->isVisible();
}

void highlightOnly(CCXList& list, int index) {
    for (int i = 0; i < list.size(); ++i) {
        if (auto* cell = entryAt(list, i)) cell->setSelect(i == index);
    }
}

XEntryCell* entryAt(const CCXList& list, int index) {
    return dynamic_cast<XEntryCell*>(list.getItem(index));
}

}  // namespace activities
