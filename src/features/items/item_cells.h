#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/layer.h"
#include "ui/tap_guard.h"

namespace data {
struct XItemData;
}

// The item cells that show a goods wherever an item is shown: its quality frame, its icon and the marks a
// display-option mask asks for (lock, stars, amount, level, quality animation, worn mark), and a tap callback.
// XBagItem is the grid cell, XBagItem2 the pick-list cell with the name below, XBagItem4 the light cell of the
// detail pop-ups and reward rows with its own tap detection. The first two share their drawing.

namespace items {

/// The display options of the item cells.
enum ItemCellOptions : std::uint64_t {
    kCellMaxLevel = 0x1,
    kCellMaterialShort = 0x10,
    kCellLevelShort = 0x100,
    kCellTall = 0x1000,
    kCellSuit = 0x10000,
    kCellStars = 0x100000,
    kCellAmount = 0x1000000,
    kCellLevel = 0x10000000,
    kCellWorn = 0x100000000,
    kCellQualityAnimation = 0x1000000000,
};

/// The frame and icon names of a goods.
std::string qualityFrameName(int quality);
std::string iconFrameName(const std::string& icon);
/// The text of a goods' amount: silver as the game writes it, else "X<n>".
std::string amountText(int typeId, int amount);

/// The item name under a tall light cell, `width` wide at most: in the cell's size when it fits, else smaller down to
/// a floor, else at the floor and wrapped between words. Anchored at its middle bottom when on one line, at its
/// middle top when wrapped (it then hangs from the frame's lower edge).
XTextNode* cellName(const std::string& name, float width);

/// The shared drawing of the grid and pick-list cells.
class XGoodsCell : public XLayer {
public:
    using XLayer::draw;
    using XLayer::init;
    bool init(float width, float height);

    void setGoodsData(const proto::p_goods& goods, std::uint64_t options, bool unused = false);
    void setGoodsData(int typeId, int amount, int quality, int subQuality, bool bound, std::uint64_t options,
                      bool unused = false);
    void setGoodsData(const proto::p_jinzhen_info& needle, std::uint64_t options, bool unused = false);
    void ResetGoodsData();

    void setMaskPic(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void setBlinkIco(bool blink);
    void SetSelect(bool selected);
    void SetItemMc(bool shown);
    void SetSpriteBlack();

    const proto::p_goods& goods() const { return _goods; }
    const data::XItemData* item() const { return _item; }
    bool isSelected() const { return _selected; }

protected:
    /// How far up the drawing sits (0 for the grid cell, 20 for the pick-list cell) and what the kind adds.
    struct Kind {
        float raise = 0;
        bool pickList = false;
    };
    explicit XGoodsCell(Kind kind) : _kind(kind) {}
    void setTargetOf(std::function<bool()> tap);
    void draw(std::uint64_t options);
    void drawFrameAndIcon();
    void drawKindMarks(std::uint64_t options);
    void drawListMarks(std::uint64_t options);
    void addDecoration(engine::Node* node, engine::Vec2 at, engine::Vec2 anchor = {0, 0});
    void addLevelLabel();
    void addStars(int count);

    Kind _kind;
    proto::p_goods _goods;
    const data::XItemData* _item = nullptr;
    engine::Size _layout;
    bool _selected = false;
    engine::Sprite* _frame = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Sprite* _overlay = nullptr;
    engine::Sprite* _mark = nullptr;
    XTextNode* _centre = nullptr;
    XTextNode* _plus = nullptr;
    engine::Node* _decorations = nullptr;
    XButton* _button = nullptr;
    std::vector<engine::Sprite*> _stars;
};

class XBagItem : public XGoodsCell {
public:
    static XBagItem* create(float width = 100, float height = 100);
    XBagItem() : XGoodsCell({0, false}) {}
    bool init(float width, float height);

    void setTarget(std::function<bool(XBagItem*)> callback);
    void SetCurIco(bool shown);
    void SetWorn(bool shown);
    void SetBoxSelected(bool shown);
    void setEffectVisable(bool shown);
    /// The effect sprite over the cell, which screens run a looping animation on.
    engine::Sprite* effectSprite() const { return _overlay; }

private:
    engine::Sprite* _worn = nullptr;
    engine::Sprite* _box = nullptr;
    engine::Sprite* _qualityUp = nullptr;
};

class XBagItem2 : public XGoodsCell {
public:
    static XBagItem2* create(float width = 100, float height = 120);
    XBagItem2() : XGoodsCell({20, true}) {}

    void setTarget(std::function<bool(XBagItem2*)> callback);
    void SetCurMark(bool shown);
    void SetColorRight();
    void SetColorBlack();
};

class XBagItem4 : public XControl {
public:
    static XBagItem4* create();
    bool init() override;

    void reset(std::uint64_t options);
    /// Quality or sub-quality -1 take the item's.
    void setup(int id, int typeId, int amount, int level, int quality, int subQuality, bool bound,
               std::uint64_t options);
    void setup(const proto::p_goods& goods, std::uint64_t options);
    void setColorGray();

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    std::function<void(XBagItem4*)> _callback;
    int goodsId() const { return _id; }
    int typeId() const { return _typeId; }

private:
    int _id = 0, _typeId = 0, _quality = 0, _subQuality = 0;
    float _extra = 0;
    engine::Vec2 _start{-1, -1};
    XTapGuard _tapGuard;
    engine::Sprite* _frame = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Sprite* _star = nullptr;
    engine::Sprite* _pressed = nullptr;
};

}  // namespace items
