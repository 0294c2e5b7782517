#pragma once

#include <vector>

#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/panel.h"

// The two needle lists: the bag, a full-screen browser with the chosen needle in the bag's info panel on its right, and
// the choice dialog that the meridian grid opens on an empty cell to insert a loose needle there.

namespace proto {
class m_jingmai_jinzhen_load_toc;
}

namespace items {
class XBagItem2;
class XInfoLayer;
}  // namespace items

namespace growth {

class XJingMaiBagLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 11016;
    static XJingMaiBagLayer* create();
    XJingMaiBagLayer();
    ~XJingMaiBagLayer() override;
    bool init() override;

    void SetBagItem();
    void onListItemSelected(items::XBagItem2* cell);
    void recv_jingmai_jinzhen_load(const proto::m_jingmai_jinzhen_load_toc& reply);

    const proto::p_jinzhen_info& remembered() const { return _remembered; }
    const std::vector<proto::p_jinzhen_info>& listed() const { return _listed; }
    CCXList* list() const { return _list; }
    items::XInfoLayer* sidePanel() const { return _side; }
    items::XBagItem2* highlighted() const { return _highlighted; }

private:
    proto::p_jinzhen_info _remembered;
    CCXList* _list = nullptr;
    std::vector<proto::p_jinzhen_info> _listed;
    items::XInfoLayer* _side = nullptr;
    items::XBagItem2* _highlighted = nullptr;
};

class XJingMaiSelectLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 15003;
    static XJingMaiSelectLayer* create();
    XJingMaiSelectLayer();
    bool init() override;

    void SetBagItem();
    void onListItemSelected(items::XBagItem2* cell);
    void onButtonClickOk();
    void send_jingmai_jinzhen_load();
    void recv_jingmai_jinzhen_load(const proto::m_jingmai_jinzhen_load_toc& reply);

    const proto::p_jinzhen_info& chosen() const { return _chosen; }
    const std::vector<proto::p_jinzhen_info>& listed() const { return _listed; }
    CCXList* list() const { return _list; }

private:
    proto::p_jinzhen_info _chosen;
    CCXList* _list = nullptr;
    std::vector<proto::p_jinzhen_info> _listed;
    XButton* _ok = nullptr;
};

/// The bag pushed unless it is open, then refreshed.
void openNeedleBagPanel();

/// The list's cells, row by row.
std::vector<items::XBagItem2*> needleCells(CCXList* list);

}  // namespace growth
