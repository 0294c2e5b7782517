#pragma once

#include <array>

#include "ui/panel.h"

// The popup of the skill panel that puts the shown skill on one of the shortcut bar's skill slots: three, six or
// nine slots (by how many listed skills the role has learned), each with the skill it holds now. A tap places the
// skill there and raises "event_equip_skill" with the slot.

namespace character {

/// The local event of a skill put on a bar slot; its data is the slot (1 to 9) as an int.
inline constexpr const char* kEquipSkillEvent = "event_equip_skill";

/// The rows of slots for a number of learned listed skills: 1 up to 3, 2 up to 6, 3 from 7.
int equipSkillRows(int learnedListed);

class XEquipSkill : public XPanel {
public:
    static constexpr PanelTag kTag = 14061;
    static XEquipSkill* create(int skillId);
    XEquipSkill();
    bool init() override;

    void onButtonBox(int slot);
    int slotCount() const { return _slots; }
    XButton* slotButton(int slot) const { return _buttons[static_cast<std::size_t>(slot)]; }

    int _skillId = 0;

private:
    int _slots = 0;
    std::array<XButton*, 9> _buttons{};
};

}  // namespace character
