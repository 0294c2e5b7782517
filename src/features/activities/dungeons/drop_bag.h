#pragma once

#include <array>
#include <vector>

#include "protocol/messages/map_fight/m_map_temp_bag_add_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_pick_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_sell_goods_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "ui/layer.h"

// The fight drop bag: while the player fights in a story or adventure dungeon the monsters' drops go into a
// temporary bag on the server, shown here as six slots at the bottom of the HUD. A new item flies into a free slot;
// a tap takes it into the real bag, a drag upwards sells it; an item left alone fades away after 10 s, and the
// player's settings may pick items up by themselves. Items that find no free slot wait in a queue and move in as
// slots free.

namespace proto {
class m_map_temp_bag_add_goods_toc;
class m_map_temp_bag_pick_goods_toc;
class m_map_temp_bag_sell_goods_toc;
class p_map_dropthing;
}  // namespace proto

namespace activities {

/// The state of one slot's item.
enum DropStatus : int {
    kDropEmpty = 0,
    kDropArriving = 1,
    kDropShown = 2,
    kDropHeld = 3,
    kDropSlidingBack = 4,
    kDropSlidingLeft = 5,
    kDropWaiting = 6,
    kDropFading = 7,
};

/// Seconds after which the per-frame timer ends each status.
inline constexpr std::array<float, 8> fStatusTime{0, 1.1f, 10, 10, 0.25f, 0.25f, 3, 3};

/// The status that follows when its time is up.
DropStatus nextDropStatus(DropStatus status);

/// The player's automatic pick-up settings: a switch and the lowest quality, for equipment and for other goods.
struct XAutoPick {
    bool equip = false;
    int equipQuality = 0;
    bool goods = false;
    int goodsQuality = 0;
};

/// Whether the settings pick up an item of that kind and quality by themselves.
bool autoPicks(const XAutoPick& settings, int kind, int quality);

class XFightDropDownItem : public XLayer {
public:
    static XFightDropDownItem* create();
    bool init() override;

    void setData(const proto::p_map_dropthing& drop);
    void setData(const proto::p_goods& goods);
    void setData(const XFightDropDownItem& other);
    /// Empties the item.
    void setData();

    void changeStatus(DropStatus status);
    void updateStatus(float dt);
    void pickup();

    const proto::p_goods& goods() const { return _goods; }
    DropStatus status() const { return _status; }
    float timer() const { return _timer; }
    bool lockShown() const;
    bool fragmentShown() const;

    engine::Vec2 _home;
    float _currentY = 0;

private:
    /// Frame, icon and marks from the item table.
    void showGoods();

    proto::p_goods _goods;
    engine::Sprite* _frame = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Sprite* _fragment = nullptr;
    engine::Sprite* _lock = nullptr;
    float _timer = 0;
    DropStatus _status = kDropEmpty;
};

class XFightDropDownLayer : public XLayer {
public:
    static constexpr int kSlots = 6;
    static inline XFightDropDownLayer* instance = nullptr;

    static XFightDropDownLayer* create();
    XFightDropDownLayer();
    ~XFightDropDownLayer() override;
    bool init() override;

    static void EnterFB();
    static void LeaveFB();
    static void Move();
    static void showTips();

    int getNullIdx() const;
    std::vector<engine::Vec2> getNullPos(int n) const;
    void MoveItem();

    void recv_map_temp_bag_add_goods(const proto::m_map_temp_bag_add_goods_toc& reply);
    void recv_map_temp_bag_pick_goods(const proto::m_map_temp_bag_pick_goods_toc& reply);
    void recv_map_temp_bag_sell_goods(const proto::m_map_temp_bag_sell_goods_toc& reply);

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    XFightDropDownItem* item(int slot) const { return _items[static_cast<std::size_t>(slot)]; }
    const std::vector<proto::p_goods>& queue() const { return _queue; }
    bool moreShown() const;
    int tutorialStep() const { return _step; }

private:
    /// The slot whose item holds that drop id; -1 for none.
    int slotOf(int dropId) const;
    void emptySlot(int slot);
    void slideBack(XFightDropDownItem& item, int slot);

    engine::Sprite* _more = nullptr;
    std::array<XFightDropDownItem*, kSlots> _items{};
    std::array<engine::Rect, kSlots> _rects{};
    std::vector<proto::p_goods> _queue;
    bool _dragging = false;
    int _dragged = -1;
    float _lastY = 0;
    int _step = 1;
};

}  // namespace activities
