#pragma once

#include "ui/panel.h"

/// The skill hint's picture, shown for a while when a monster of the skill tutorial comes into sight.
class XSkillTipsLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 54097;
    XSkillTipsLayer();
    bool init() override;
};
