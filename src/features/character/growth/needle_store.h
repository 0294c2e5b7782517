#pragma once

#include <cstdint>
#include <vector>

#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/p_jingmai_info.h"
#include "protocol/messages/growth/p_xin_fa_info.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_grid.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"

// The client's model of the own role's golden needles and of the meridian grid they are inserted into, with the
// meridian bonus records and the mental-art records that the growth panel shows. Filled at role login and kept
// current by the receive handlers. Main thread only.

namespace proto {
class m_login_role_toc;
class m_xin_fa_xiu_lian_xiu_lian_toc;
}  // namespace proto

/// What the needle store asks of the HUD: the fly-in of goods just gained (XGetGoodsEffectLayer::showFix), shown
/// only while the bag panel is open.
class XRoleBoostEvents {
public:
    virtual ~XRoleBoostEvents() = default;
    virtual void showGainedGoods(const std::vector<proto::p_goods>& /*goods*/) {}
    /// The help panel of a topic (XHelp).
    virtual void showHelp(int /*topic*/) {}
};

class XRoleBoostData {
public:
    static XRoleBoostData* Instance();

    XRoleBoostData(const XRoleBoostData&) = delete;
    XRoleBoostData& operator=(const XRoleBoostData&) = delete;
    virtual ~XRoleBoostData();

    void setEvents(XRoleBoostEvents* events);
    /// Opens the help panel of a topic through the events, when they are set.
    void showHelp(int topic) const;

    /// Takes the needles (field 7) and the grid (field 8) of the role-login reply.
    void SetJzData(const proto::m_login_role_toc& message);
    /// Overwrites known needles, appends new ones (flying them in while the bag is open), then removes the ids of
    /// `removed`, the first match of each. The grid is left as it is.
    void UpdateJzData(const std::vector<proto::p_jinzhen_info>& changed, std::vector<std::int32_t> removed);
    /// Writes one grid cell at its position; a position outside the cells held is not written.
    bool setGridCell(const proto::p_jinzhen_grid& cell);
    /// The mental-art record of a training reply: overwrites every record of its id, else appends it.
    void updateXinfa(const proto::p_xin_fa_info& info);

    /// The last needle with that id; an empty record (id 0) when there is none.
    proto::p_jinzhen_info GetInfoData(std::int32_t id) const;
    /// The needles that lie in the grid, in `_needles` order; and the others.
    std::vector<proto::p_jinzhen_info> GetGroup() const;
    std::vector<proto::p_jinzhen_info> GetNoGroup() const;
    bool IsGroups(std::int32_t id) const;
    /// The last cell at the position, or holding the needle; (0, 0) when none.
    proto::p_jinzhen_grid GetGridDataByPos(std::int32_t pos) const;
    proto::p_jinzhen_grid GetGridDataById(std::int32_t id) const;

    std::vector<proto::p_jinzhen_info> _needles;
    /// Cell n at index n - 1; needle id 0 is an empty cell.
    std::vector<proto::p_jinzhen_grid> _grids;
    /// Written by the meridian page: 1 where the role level opens the cell.
    std::vector<std::int32_t> _gridOpen;
    /// The grid position (from 1) that the next insert request names.
    std::int32_t _targetPos = 0;
    std::vector<proto::p_jingmai_info> _jingmaiInfos;
    std::vector<proto::p_xin_fa_info> _xinfaInfos;

private:
    XRoleBoostData() = default;
    XRoleBoostEvents* _events = nullptr;
};
