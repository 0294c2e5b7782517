#pragma once

#include "platform/engine/node.h"
#include "protocol/messages/map_fight/p_map_collect.h"

// The progress panel shown while the own character gathers: a plain bar, or a country-bound one for gather points
// that only one side may use. The own character drives its percentage.

namespace engine {
class Label;
class Sprite;
class ProgressTimer;
}  // namespace engine
namespace proto {
class p_map_collect;
}

class CcollectTarLayer : public engine::Node {
public:
    static CcollectTarLayer* create();
    bool init() override;
    void setInfo(proto::p_map_collect* record);
    /// The label's text and the shown bar's percentage.
    void setProgress(const std::string& text, float percent);

    int style() const { return _style; }
    engine::Label* label() const { return _label; }
    engine::ProgressTimer* shownBar() const { return _style == 0 ? _barA : _barB; }

private:
    int _style = 0;
    engine::Label* _label = nullptr;
    engine::Sprite* _backA = nullptr;
    engine::Sprite* _fillA = nullptr;
    engine::ProgressTimer* _barA = nullptr;
    engine::Sprite* _backB = nullptr;
    engine::Sprite* _fillB = nullptr;
    engine::ProgressTimer* _barB = nullptr;
};
