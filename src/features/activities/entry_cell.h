#pragma once

#include "ui/layer.h"

// The entry cell of the left-hand columns of the activity hub and of the ranking screen: a plain or highlighted
// background and a black title in the middle. The hub's cells add a red dot (`XActivityItem`), the ranking
// screen's their page and manual group (`XRankItem`).

namespace activities {

class XEntryCell : public XLayer {
public:
    static constexpr engine::Size kSize{248, 81};

    bool init() override;

    void setTitle(const std::string& title);
    const std::string& title() const;
    void setSelect(bool selected);
    bool isSelect() const;

private:
    engine::Sprite* _highlight = nullptr;
    XTextNode* _title = nullptr;
};

/// Shows the cell at `index` highlighted and every other cell of the list plain.
void highlightOnly(CCXList& list, int index);

/// The cell of a kind at the index of a list, or null.
template <class Cell>
Cell* cellAt(const CCXList& list, int index) {
    return dynamic_cast<Cell*>(list.getItem(index));
}

}  // namespace activities
