#pragma once

#include "features/character/growth/needle_attrs.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/panel.h"

// One needle in two small views: its page in the bag's info panel (icon, name, stars, level, description and
// attributes) and the popup of its growth factors.

namespace proto {
class m_jingmai_jinzhen_load_toc;
class m_jingmai_jinzhen_unload_toc;
}  // namespace proto

namespace items {
class XBagItem;
}

namespace growth {

class XJingZhenInfoAttrPage : public XLayer {
public:
    static constexpr int kTag = 15009;
    static XJingZhenInfoAttrPage* create();
    XJingZhenInfoAttrPage();
    bool init() override;
    void setData(const proto::p_jinzhen_info& needle);

    void recv_jingmai_jinzhen_load(const proto::m_jingmai_jinzhen_load_toc& reply);
    void recv_jingmai_jinzhen_unload(const proto::m_jingmai_jinzhen_unload_toc& reply);

    const proto::p_jinzhen_info& needle() const { return _needle; }
    engine::Node* attrs() const { return _attrs; }
    XTextNode* nameLabel() const { return _name; }

private:
    proto::p_jinzhen_info _needle;
    XTextNode* _name = nullptr;
    XTextNode* _level = nullptr;
    items::XBagItem* _icon = nullptr;
    XRichEdit* _desc = nullptr;
    engine::Node* _attrs = nullptr;
};

class XJinzhenGrowupLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 15012;
    static XJinzhenGrowupLayer* create();
    XJinzhenGrowupLayer();
    bool init() override;
    void setup(int needleId);
    engine::Node* rows() const { return _rows; }

private:
    engine::Node* _rows = nullptr;
};

}  // namespace growth
