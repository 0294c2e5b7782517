#pragma once

#include "ui/layer.h"

// The entry cell of the left-hand columns of the activity hub and of the ranking screen: a plain or highlighted
// background, a black title in the middle and a blinking red dot. It stands for one page, by its kind.

namespace activities {

class XEntryCell : public XLayer {
public:
    static constexpr engine::Size kSize{248, 81};

    static XEntryCell* create(int kind, const std::string& title);
    bool init() override;

    void setTitle(const std::string& title);
    void setSelect(bool selected);
    bool isSelect() const;
    /// On: the dot shows and fades out and in, a second each, forever; off: hidden and still.
    void showTips(bool on);
    bool tipsShown() const;

    int _kind = 0;

private:
    engine::Sprite* _highlight = nullptr;
    engine::Sprite* _dot = nullptr;
    XTextNode* _title = nullptr;
};

/// Shows the cell at `index` highlighted and every other cell of the list plain.
void highlightOnly(CCXList& list, int index);
/// The entry cell at the index of a list, or null.
XEntryCell* entryAt(const CCXList& list, int index);

}  // namespace activities
