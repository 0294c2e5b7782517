/*
 * Declares the nodes for looking at another player's maids: a browsing panel that queries a role
 * and holds three cards, and a detail panel with numbered tabs and pages. The browsing panel pairs
 * its query with a reply handler and remembers a first index for the cards, while a card can be
 * filled from either a table row or a server record. The detail panel takes its own server reply.
 * Child nodes are kept as raw pointers that start at null, so whatever reads through them needs
 * the nodes to have been built first.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/maid_tables.h"
#include "features/companions/maid_widgets.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_tos.h"
#include "protocol/messages/maid_pet/p_friend_nvpu_info.h"
#include "ui/panel.h"

namespace proto {
class m_nvpu_query_toc;
class m_nvpu_friend_shenjiao_toc;
class p_friend_nvpu_info;
}  // namespace proto

// Another player's maids, three cards at a time, paged by arrows or a swipe; a player without maids shows the whole
// table as a grey catalogue. A card opens that maid's detail, where the player may interact with her once a day
// within a daily count of such interactions.

namespace companions {

class XMaidOtherListItem : public XLayer {
public:
    // Static, so the size can be used before any card exists. Three cards side by side take 906
    // points of width.
    static constexpr engine::Size kSize{302, 493};
    static XMaidOtherListItem* create();
    bool init() override;

    // The pointer type alone picks the source: a table row here, a server record in the overload
    // below. A bare nullptr fits both and would not compile.
    void setData(const data::XMaidData* maid);
    void setData(const proto::p_friend_nvpu_info* maid);
    void onButtonEnter();
    void OnButtonClickGetway();
    void onButtonClick5();
    void AttribBtnEnable();

    bool owned() const { return _owned; }
    int maidId() const { return _maidId; }
    // Reads through _marker, which starts at null, so call it only once that sprite has been made.
    bool markerShown() const { return _marker->isVisible(); }

private:
    void dress(const data::XMaidData& maid, const std::string& frame);

    bool _owned = false;
    int _maidId = 0;
    int _maxTimes = 0;
    MaidCardFace _face;
    engine::Sprite* _marker = nullptr;
};

class XMaidOtherLayer : public XPanel {
public:
    // Panel tags in this group differ from one another: 32003 here, 32006 for the detail and 32009
    // for the one-key result. A new panel needs a number of its own.
    static constexpr PanelTag kTag = 32003;
    static XMaidOtherLayer* create();
    XMaidOtherLayer();
    ~XMaidOtherLayer() override;
    bool init() override;

    void send_m_nvpu_query_tos(int roleId, const std::string& name);
    void recv_m_nvpu_query_toc(const proto::m_nvpu_query_toc& reply);
    void setMaidBtn(int first);
    void onButtonLeft();
    void onButtonClickRight();
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;

    int first() const { return _first; }
    // Valid for slots 0 to 2 and unchecked: the cast would turn a negative slot into a huge index.
    XMaidOtherListItem* card(int slot) const { return _cards[static_cast<std::size_t>(slot)]; }
    XButton* nextArrow() const { return _next; }
    XButton* previousArrow() const { return _previous; }

private:
    int shownCount() const;

    int _roleId = 0;
    int _first = 0;
    // Table rows are held by value, so changing an entry here leaves the table itself alone.
    std::vector<data::XMaidData> _catalogue;
    std::array<XMaidOtherListItem*, 3> _cards{};
    XTextNode* _name = nullptr;
    XButton* _previous = nullptr;
    XButton* _next = nullptr;
    float _lastX = 0;
    bool _armed = false;
    engine::Ptr<engine::EventListenerTouchOneByOne> _ahead;
};

class XMaidOtherInfoPage : public XLayer {
public:
    static XMaidOtherInfoPage* create();
    bool init() override;
    void reset();
    void onButtonHelp();

private:
    XTextNode* _name = nullptr;
    XTextNode* _level = nullptr;
    XTextNode* _desc = nullptr;
    engine::Node* _lines = nullptr;
};

class XMaidOtherGetWayPage : public XLayer {
public:
    static XMaidOtherGetWayPage* create();
    bool init() override;
    void reset();
    void onButtonHelp();
};

class XMaidOtherAttrLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 32006;
    static XMaidOtherAttrLayer* create();
    /// While the detail is open, goods gained show no toast of the bag: it shows the visit's silver itself.
    XMaidOtherAttrLayer();
    ~XMaidOtherAttrLayer() override;
    bool init() override;

    void setChild(int page);
    void setGetWayonly(bool only);
    void reset();
    void onButtonClickInfo();
    void onButtonClickGetway();
    void onButtonClickMakeLove();
    void onButtonClick5();
    void AttribBtnEnable();
    void recv_m_nvpu_friend_shenjiao_toc(const proto::m_nvpu_friend_shenjiao_toc& reply);

    int pageNumber() const { return _pageNumber; }
    XAniButton* interactButton() const { return _interact; }
    XTextNode* remaining() const { return _remaining; }
    // Pages count from 1 while the array counts from 0: page 1 reads _tabs[0] and page 5 reads
    // _tabs[4]. Page 0 is outside the range.
    XTabButton* tab(int page) const { return _tabs[static_cast<std::size_t>(page - 1)]; }

private:
    // Starts at 0, which matches no tab because tabs are numbered from 1. Do not pass this
    // starting value to tab().
    int _pageNumber = 0;
    // A single pointer serves whichever page is shown, so the panel keeps track of one page at a
    // time.
    engine::Node* _page = nullptr;
    std::array<XTabButton*, 5> _tabs{};
    engine::Sprite* _quality = nullptr;
    engine::Sprite* _picture = nullptr;
    std::array<engine::Sprite*, kStarCount> _stars{};
    XButton* _element = nullptr;
    XAniButton* _interact = nullptr;
    XTextNode* _remaining = nullptr;
};

}  // namespace companions
