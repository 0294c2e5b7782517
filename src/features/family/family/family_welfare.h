#pragma once

#include "protocol/messages/family_country/m_family_get_benefit_toc.h"
#include "ui/layer.h"

namespace engine {
class ProgressTimer;
}

// The welfare page of the family hub: the way to the family skills and to the family shop, and the daily family
// benefit, claimed once by a member whose benefit figure is above 0, with the tip of the learned benefit skill.

namespace family {

class XFamilyFuliLayer : public XLayer {
public:
    static XFamilyFuliLayer* create();
    XFamilyFuliLayer();
    bool init() override;

    void onButtonSkill();
    void onButtonShop();
    void onButtonClickReward();
    void recv_m_family_get_benefit_toc(const proto::m_family_get_benefit_toc& reply);
    void onButtonFamilyTip();
    /// The tip's text for the own family and skills.
    static std::string tipText();

    XButton* benefitButton() const { return _benefit; }
    engine::ProgressTimer* benefitBar() const { return _bar; }

private:
    XButton* _benefit = nullptr;
    engine::ProgressTimer* _bar = nullptr;
    XTextNode* _figure = nullptr;
};

}  // namespace family
