#pragma once

#include <vector>

#include "protocol/messages/role/p_other_role_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"

// The suit list: every suit that a piece of a role's worn equipment belongs to, complete suits first, then partial
// ones; each row shows the suit's name, its bonus and one small cell per member, greyed while that member is not
// worn. It serves the own role and, from the other player's view, another player.

namespace character {

/// The suits of the worn goods for a career, in the order they are listed.
struct XSuitLists {
    std::vector<int> complete;
    std::vector<int> partial;
};

/// Walks the worn goods and their suits. A suit's members are counted in order while the member's item record lets
/// the career wear it; the first member it does not let wear ends the count, as the game always has, and a member
/// without a record counts nothing and ends it too.
XSuitLists findSuits(const std::vector<proto::p_goods>& worn, int career);

class XRoleEquipGroup : public XPanel {
public:
    static XRoleEquipGroup* create();
    bool init() override;

    /// The own role's worn group.
    void setData();
    /// Another player's worn goods, whatever their group.
    void setData(const proto::p_other_role_info& info);

    CCXList* list() const { return _list; }

private:
    void fill(const std::vector<proto::p_goods>& worn, int career);

    CCXList* _list = nullptr;
};

/// One suit's row.
class XRoleEquipGroupItem : public XLayer {
public:
    static XRoleEquipGroupItem* create();
    bool init() override;
    void SetSuitItem(const std::vector<proto::p_goods>& worn, int suitId, bool complete, bool first);
};

}  // namespace character
