#pragma once

#include <array>

#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "ui/layer.h"

namespace proto {
class m_equip_unload_toc;
class m_role2_attr_change_toc;
class m_role2_head_get_toc;
}  // namespace proto

namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine

// The character screen's attribute page: the own head photo (its button opens the head-photo dialog, and a blinking
// hint asks for a photo while none is chosen), level, career, country, family, experience, battle power and the
// nine fighting attributes. It redraws on every attribute change and equipment removal.

namespace character {

class XRoleAttrPage : public XLayer {
public:
    static XRoleAttrPage* create();
    XRoleAttrPage();
    bool init() override;

    /// Redraws every value from the own role.
    void refresh();
    void recv_role2_head_get(const proto::m_role2_head_get_toc& reply);
    void recv_equip_unload(const proto::m_equip_unload_toc&) { refresh(); }
    void recv_role2_attr_change(const proto::m_role2_attr_change_toc&) { refresh(); }
    void onButtonClickChangeHead();
    void onButtonHelp();

    XButton* headButton() const { return _head; }
    XTextNode* photoHint() const { return _hint; }
    XTextNode* level() const { return _level; }
    XTextNode* career() const { return _career; }
    XTextNode* family() const { return _family; }
    XTextNode* experience() const { return _expValue; }
    engine::ProgressTimer* experienceBar() const { return _expBar; }
    engine::Sprite* country() const { return _country; }
    XTextNode* value(int row) const { return _values[static_cast<std::size_t>(row)]; }

private:
    XButton* _head = nullptr;
    XTextNode* _hint = nullptr;
    engine::Sprite* _country = nullptr;
    XTextNode* _level = nullptr;
    XTextNode* _career = nullptr;
    XTextNode* _family = nullptr;
    XTextNode* _expValue = nullptr;
    engine::ProgressTimer* _expBar = nullptr;
    engine::Label* _score = nullptr;
    std::array<XTextNode*, 9> _values{};
};

}  // namespace character
