#pragma once

#include <array>

#include "protocol/messages/role/m_role2_getroleattr_toc.h"
#include "protocol/messages/role/p_other_role_info.h"
#include "ui/panel.h"

namespace items {
class XBagItem;
}

// Another player's character as the character screen shows the own one: name, head, level, career, family, battle
// power, the nine fighting attributes, the worn weight and the worn equipment in the seven slots, with a button for
// that player's suit list. It asks the server for the player's record and fills itself from the answer.

namespace character {

class XOtherRoleLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 11003;
    /// The tag of the battle-power label, which a second answer replaces.
    static constexpr int kScoreTag = 5;

    static XOtherRoleLayer* create();
    XOtherRoleLayer();
    bool init() override;

    void send_role2_getroleattr(int roleId);
    void recv_role2_getroleattr(const proto::m_role2_getroleattr_toc& reply);
    void setInfo(const proto::p_other_role_info& info);
    void onButtonFamily();
    void onBagItemSelect(items::XBagItem* cell);

    const proto::p_other_role_info& info() const { return _info; }
    items::XBagItem* cell(int slot) const { return _cells[static_cast<std::size_t>(slot - 1)]; }
    XTextNode* weightLabel() const { return _weight; }
    /// The attribute row's caption and value, in screen order.
    XTextNode* caption(std::size_t row) const { return _captions[row]; }
    XTextNode* value(std::size_t row) const { return _values[row]; }

private:
    proto::p_other_role_info _info;
    std::array<items::XBagItem*, 7> _cells{};
    XTextNode* _name = nullptr;
    XTextNode* _weight = nullptr;
    XTextNode* _career = nullptr;
    XTextNode* _level = nullptr;
    XTextNode* _family = nullptr;
    engine::Sprite* _head = nullptr;
    std::array<XTextNode*, 9> _captions{};
    std::array<XTextNode*, 9> _values{};
};

}  // namespace character
