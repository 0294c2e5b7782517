/*
 * Builds a panel holding two alternative bars, each a back picture with a horizontal fill, and one
 * label shared by both. init creates both pairs at once; setInfo picks the visible pair from the
 * gather table, and setProgress then writes to the shown one. init has to run first, because the
 * other two work on its nodes.
 */
#include "world/units/gather_bar.h"

#include <algorithm>

#include "data/buff_collect_pet_tables.h"
#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "world/units/unit_context.h"
#include "world/units/unit_nodes.h"

CcollectTarLayer* CcollectTarLayer::create() {
    return engine::makeInit<CcollectTarLayer>();
}

bool CcollectTarLayer::init() {
    setAnchorPoint({0.5f, 0.5f});
    setScale(unitContext().uiScale());
    _label = unit_nodes::systemLabel("", 24);
    _label->setAnchorPoint({0.5f, 0.5f});
    _backA = unit_nodes::picture("data/commonui/caijitiao1.png");
    _barA = unit_nodes::horizontalBar("data/commonui/caijitiao2.png", {0, 0});
    _backB = unit_nodes::picture("data/commonui/caijitiao3.png");
    _barB = unit_nodes::horizontalBar("data/commonui/caijitiao4.png", {0, 0});
    const engine::Size a = _backA->getContentSize();
    const engine::Size b = _backB->getContentSize();
    // The wider back picture sets the panel size, so both pairs share one centre.
    const engine::Size size = a.width >= b.width ? a : b;
    setContentSize(size);
    const float half = size.width / 2;
    for (engine::Node* node : std::initializer_list<engine::Node*>{_backA, _barA, _backB, _barB}) {
        node->setPosition(half, size.height / 2);
        addChild(node);
    }
    _label->setPosition(half, 38);
    addChild(_label, 1);
    return true;
}

void CcollectTarLayer::setInfo(proto::p_map_collect* record) {
    if (record == nullptr) return;
    const auto* data = data::XCollectXml::Instance()->GetCollect(record->m_type_id);
    if (data == nullptr) return;
    // Types below 1 take the first pair, 1 and above the second: type 2 gives style 1.
    _style = data->type < 1 ? 0 : 1;
    _backA->setVisible(_style == 0);
    _barA->setVisible(_style == 0);
    _backB->setVisible(_style == 1);
    _barB->setVisible(_style == 1);
    // Comes after _style is set, because shownBar picks the bar by it.
    shownBar()->setPercentage(0);
}

void CcollectTarLayer::setProgress(const std::string& text, float percent) {
    _label->setString(text);
    shownBar()->setPercentage(percent);
}
