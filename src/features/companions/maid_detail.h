/*
 * Declares the detail panel and two of the page layers it works with. XMaidAttrLayer pairs a page
 * number with one page node, so a single page is tracked at a time, and it takes its input from
 * button handlers and from server replies. The widget members in all three classes are plain
 * pointers that start as null, and the getters pass them on without a check.
 */
#pragma once

#include <array>

#include "features/companions/maid_widgets.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "ui/panel.h"

namespace engine {
class ProgressTimer;
}
namespace proto {
class m_nvpu_info_toc;
class m_nvpu_jinhua_toc;
class m_nvpu_shenjiao_toc;
class m_nvpu_unload_toc;
}  // namespace proto

// The panel of one maid, the maid cache's current maid: her picture, stars, friendliness and interaction state;
// the interaction, sending her to the formation or taking her off it; and five pages: info, level-up, grow-up,
// wash and where-to-get. A maid not owned opens it in where-to-get-only mode.

namespace companions {

// The numbers start at 1 and have no gaps because tab() subtracts 1 to find the array slot. A new
// page needs the next number and a larger _tabs array.
enum XMaidAttrPages : int {
    kAttrPageInfo = 1,
    kAttrPageLevelUp = 2,
    kAttrPageGrowUp = 3,
    kAttrPageWash = 4,
    kAttrPageGetWay = 5
};

class XMaidInfoPage : public XLayer {
public:
    static XMaidInfoPage* create();
    XMaidInfoPage();
    bool init() override;
    void reset();
    void onButtonHelp();
    void recv_m_nvpu_info_toc(const proto::m_nvpu_info_toc& reply);

    // Hands out the node itself, not a copy, so whatever a caller does to it shows on this page.
    // It is null as long as _attrs has not been set.
    engine::Node* attributes() const { return _attrs; }

private:
    XTextNode* _name = nullptr;
    XTextNode* _level = nullptr;
    XTextNode* _desc = nullptr;
    engine::Sprite* _slots = nullptr;
    XTextNode* _friendBonus = nullptr;
    engine::Node* _attrs = nullptr;
};

class XMaidGetWayPage : public XLayer {
public:
    static XMaidGetWayPage* create();
    bool init() override;
    void reset();

private:
    engine::Node* _list = nullptr;
};

class XMaidAttrLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 32001;
    static XMaidAttrLayer* create();
    XMaidAttrLayer();
    ~XMaidAttrLayer() override;
    bool init() override;

    void setChild(int page);
    void setGetWayonly(bool only);
    void reset();
    void updateTime();
    void onButtonClickInfo();
    void onButtonClickLevelup();
    void onButtonClickGrowup();
    void onButtonClickWash();
    void onButtonClickGetway();
    void onButtonClickMakeLove();
    void onButtonClickUse();
    void onButtonClickFree();
    void onButtonClick5();
    void recv_m_nvpu_shenjiao_toc(const proto::m_nvpu_shenjiao_toc& reply);
    void recv_m_nvpu_unload_toc(const proto::m_nvpu_unload_toc& reply);
    /// Called by the level-up game after its reply.
    void recv_m_nvpu_jinhua_toc(const proto::m_nvpu_jinhua_toc& reply);

    int pageNumber() const { return _pageNumber; }
    engine::Node* page() const { return _page; }
    XAniButton* interactButton() const { return _interact; }
    XButton* useButton() const { return _use; }
    XButton* restButton() const { return _rest; }
    XTextNode* countdown() const { return _time; }
    XTextNode* remaining() const { return _remaining; }
    // The page must be one of the XMaidAttrPages values, 1 to 5; the index is not checked. Page 5,
    // where-to-get, reads _tabs[4], and page 0 has no tab.
    XTabButton* tab(int page) const { return _tabs[static_cast<std::size_t>(page - 1)]; }

private:
    void bindReady(bool ready);

    // Starts at 0, which matches none of the page values, so a fresh panel does not pass for one
    // already showing the info page.
    int _pageNumber = 0;
    engine::Node* _page = nullptr;
    std::array<XTabButton*, 5> _tabs{};
    engine::Sprite* _quality = nullptr;
    engine::Sprite* _picture = nullptr;
    XButton* _element = nullptr;
    std::array<engine::Sprite*, kStarCount> _stars{};
    engine::Sprite* _timeBg = nullptr;
    XTextNode* _time = nullptr;
    XAniButton* _interact = nullptr;
    XButton* _use = nullptr;
    XButton* _rest = nullptr;
    XTextNode* _remaining = nullptr;
    XTextNode* _friendText = nullptr;
    engine::ProgressTimer* _friendBar = nullptr;
    XTextNode* _friendNumber = nullptr;
    bool _ticking = false;
};

}  // namespace companions
