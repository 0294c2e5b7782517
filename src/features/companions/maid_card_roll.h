#pragma once

#include <array>
#include <vector>

#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/shared_records/p_item.h"
#include "ui/panel.h"

namespace proto {
class m_nvpu_jinhua_toc;
}

// The little game through which a maid's level-up is sent: two cards lie face down; the pick sends the request and
// the server alone decides. The picked card turns over at once with the maid laughing on success or crying on
// failure; a second later the other card turns over and, half a second after, shows the opposite mood; two seconds
// after that the game closes. The reply's maid record goes into the maid cache, and the detail and the list hear it.

namespace companions {

class XMaidLevelupSelectLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 32004;
    static XMaidLevelupSelectLayer* create();
    XMaidLevelupSelectLayer();
    bool init() override;

    void setSuccKey(std::vector<proto::p_item> spend);
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    /// Picks the card of the slot (0 left, 1 right) and sends the level-up; false once a card is picked.
    bool choose(int slot);
    void send_nvpu_jinhua();
    void recv_nvpu_jinhua(const proto::m_nvpu_jinhua_toc& reply);
    void playEffect();
    void actionRoll(int picked, int other);
    void setname1();
    void setname2();
    void removeSelf();

    int pick() const { return _pick; }
    bool success() const { return _success; }
    const std::vector<proto::p_item>& spend() const { return _spend; }
    engine::Sprite* back(int slot) const { return _slots[static_cast<std::size_t>(slot)].back; }
    engine::Sprite* mood(int slot) const { return _slots[static_cast<std::size_t>(slot)].mood; }

private:
    struct Slot {
        engine::Vec2 place;
        engine::Sprite* face = nullptr;
        engine::Sprite* frame = nullptr;
        engine::Sprite* back = nullptr;
        engine::Sprite* mood = nullptr;
        engine::Sprite* animation = nullptr;
    };
    void showMood(Slot& slot, bool smile);

    int _pick = 0;
    bool _success = false;
    std::vector<proto::p_item> _spend;
    std::array<Slot, 2> _slots{};
    engine::Sprite* _prompt = nullptr;
    engine::Sprite* _highlight = nullptr;
};

}  // namespace companions
