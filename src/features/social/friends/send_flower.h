#pragma once

#include <array>
#include <string>

#include "protocol/messages/shared_records/p_flower_record.h"
#include "protocol/messages/team_ranking/m_flower_send_toc.h"
#include "ui/panel.h"

namespace proto {
class m_bag_update_toc;
class m_flower_send_toc;
class m_goods_update_toc;
}  // namespace proto
namespace items {
class XBagItem;
}

// The send-flowers dialog for one role: its head, name and charm, a button per flower kind with the amount the
// player holds and the charm it gives each side, the record of gifts, and the way to the charm ranking.

class XSendFlower : public XPanel {
public:
    static constexpr int kKinds = 4;
    static XSendFlower* create();
    XSendFlower();
    bool init() override;

    void setup(int roleId, const std::string& name, int head);
    void onButtonFlower(int itemTypeId);
    void send_flower_send(int itemTypeId);
    void onButtonRank();
    void recv_flower_send(const proto::m_flower_send_toc& reply);
    /// Flowers bought or used elsewhere (the mall, the bag): the amounts held are shown again.
    void recv_bag_update(const proto::m_bag_update_toc& update);
    void recv_goods_update(const proto::m_goods_update_toc& update);

    int shownCharm() const { return _charm; }
    XTextNode* charmLabel() const { return _charmLabel; }
    XTextNode* ownedLabel(int type) const { return _owned[static_cast<std::size_t>(type)]; }
    CCXList* records() const { return _records; }
    /// The text of a record's age, by whole days before the server's time (0 to 6, 6 for older).
    static int ageText(long long sendTime, long long now);

private:
    void addRecordItem(const proto::p_flower_record& record);
    void addFlowerCell(int type, float x);
    void showOwned(int type);
    void showAllOwned();

    int _roleId = 0;
    std::string _name;
    int _head = 0;
    int _charm = 0;
    engine::Sprite* _headSprite = nullptr;
    XTextNode* _nameLabel = nullptr;
    XTextNode* _charmLabel = nullptr;
    CCXList* _records = nullptr;
    std::array<items::XBagItem*, kKinds> _cells{};
    std::array<XTextNode*, kKinds> _owned{};
};
