#pragma once

#include <string>
#include <vector>

#include "protocol/messages/maid_pet/m_nvpu_akey_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_akey_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/p_friend_nvpu_info.h"
#include "protocol/messages/maid_pet/p_nvpu_grid.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_goods_attr.h"
#include "protocol/messages/shared_records/p_nvpu_exp.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"

// The client's model of the player's maids: the last reply about the own maids and their formations, the last reply
// about another player's maids, the selections that the maid screens share, and the rules the client computes
// itself (open grids, a grid's attribute bonus, suit lines, friendliness texts, list orders and the notice red dot).
// Main thread only.

/// One suit line.
struct MaidAttrDesc {
    bool active = false;
    std::string text;
    std::string desc;
};

/// One friendliness band limit crossed by a one-key interaction.
struct MaidFriendlyDesc {
    int maidId = 0;
    int before = 0;
    int after = 0;
    bool operator==(const MaidFriendlyDesc&) const = default;
};

/// What the maid cache asks of the HUD.
class XMaidEvents {
public:
    virtual ~XMaidEvents() = default;
    /// XRoleheadLayer::showTips.
    virtual void refreshRoleHeadTips() {}
    /// Shows the one-key result (XMaidOnekeyLayer).
    virtual void showOnekeyResult(const std::vector<MaidFriendlyDesc>& /*lines*/) {}
    /// The help panel of a topic (XHelp).
    virtual void showHelp(int /*topic*/) {}
    /// The hearts over the HUD after an interaction (XTopLayer::Effect of "plist/particle/heart.plist").
    virtual void playHearts() {}
    /// The fly-in of gained goods (XGetGoodsEffectLayer::showFix).
    virtual void showGoodsGain(const std::vector<proto::p_goods>& /*goods*/) {}
};

class XMaidCache {
public:
    static XMaidCache* Instance();

    XMaidCache(const XMaidCache&) = delete;
    XMaidCache& operator=(const XMaidCache&) = delete;

    void setEvents(XMaidEvents* events);
    /// The HUD's side; one that does nothing while none is installed.
    XMaidEvents& events();

    void recv_nvpu_info(const proto::m_nvpu_info_toc& message);
    void recv_other_nvpu_info(const proto::m_nvpu_query_toc& message);
    void recv_m_nvpu_akey_shenjiao_toc(const proto::m_nvpu_akey_shenjiao_toc& message);
    void send_m_nvpu_akey_shenjiao_tos();
    /// The 60-second timer of the notice red dot.
    void updateInfo(float dt);
    /// Log-out: the own maids and grids go; the selections stay.
    void clearData();

    proto::p_nvpu_info* getMaidInfo(int maidId);
    proto::p_friend_nvpu_info* getOtherMaidInfo(int maidId);
    int getMyAllGridNum() const;
    int getMyAllGridMaidNum() const;
    static std::string getFriendText(int friendliness);
    static std::string getAttrType(int type);
    static std::vector<std::string> getSuitDescByID(int maidId);
    std::vector<MaidAttrDesc> getMySuitDescByID(int maidId);
    std::vector<MaidAttrDesc> getMySuitDesc(int position);
    std::vector<proto::p_goods_attr> getGridMaidAttrAdd();
    std::vector<proto::p_goods_attr> getAllGridMaidAttrAdd();
    void sortNvpuByLevelAndAttr();
    void sortOtherNvpuByLevelAndAttr();
    static void sortNvpuAttr(proto::p_nvpu_info* maid);

    proto::m_nvpu_info_toc _own;
    proto::m_nvpu_query_toc _other;
    int _selectedPos = 1;
    bool _placing = false;
    int _currentMaidId = 0;
    int _otherCurrentMaidId = 0;
    int _currentGridId = 1;
    std::vector<int> _orderedMaidIds;
    bool _levelUpCheck = false;
    int _activeSuitCount = 0;

private:
    XMaidCache() = default;
    ~XMaidCache() = default;

    /// Whether the maid may be interacted with now.
    bool interactionDue(const proto::p_nvpu_info& maid) const;
    const proto::p_nvpu_grid* currentGrid() const;
    void addGridBonus(const proto::p_nvpu_grid& grid, std::vector<proto::p_goods_attr>& lines, bool countSuits);

    XMaidEvents* _events = nullptr;
    float _timer = 0.0f;
};

bool sortMaidExp(const proto::p_nvpu_exp& a, const proto::p_nvpu_exp& b);
bool sortMaidXilian(const proto::p_fu_hun_attr& a, const proto::p_fu_hun_attr& b);
