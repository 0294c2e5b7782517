/*
 * Declares the panels for buying from another player, which pass the stall along in steps. The
 * list stores the chosen stall in static members, and openStoredStall hands these to the browser,
 * which sends the request and keeps the seller and the selected goods. The purchase dialog
 * receives both by setGoods before it is shown, and the server's answer to its request comes back
 * to the browser.
 */
#pragma once

#include <string>

#include "features/commerce/commerce_host.h"
#include "features/commerce/shop/amount_dialog.h"
#include "protocol/messages/role/m_role_stall_buy_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_stall_goods_info.h"
#include "ui/panel.h"

namespace proto {
class m_role_stall_guangtan_toc;
class m_role_stall_buy_toc;
}  // namespace proto

// Another player's stall: the list of the stalls on the map, the browser of one stall with the details of the
// chosen goods, and the dialog that buys an amount of it for gold.

namespace commerce {

// One row of the stall list; it carries the role id, name and tile that a selection needs.
class XStallOtherItemLayer : public XLayer {
public:
    static XStallOtherItemLayer* create();
    bool init() override;
    void setup(int roleId, const std::string& stallName, const std::string& roleName, int x, int y);

    int roleId() const { return _roleId; }
    const std::string& stallName() const { return _stallName; }
    int x() const { return _x; }
    int y() const { return _y; }

private:
    int _roleId = 0;
    std::string _stallName;
    int _x = 0;
    int _y = 0;
    XTextNode* _stallLabel = nullptr;
    XTextNode* _roleLabel = nullptr;
};

class XStallOtherLayer : public XPanel {
public:
    // Each panel's own tag; the browser's is also how an open one is found again.
    static constexpr PanelTag kTag = 31003;
    static XStallOtherLayer* create();
    XStallOtherLayer();
    bool init() override;
    void onListItemSelected(int index);

    CCXList* list() const { return _list; }

    /// A tile of the map.
    struct Tile {
        int x = 0;
        int y = 0;
    };
    // The stall chosen last. Static, so that it can be read after a walk without the list panel.
    static int _roleID;
    static std::string _stallName;
    static Tile _stallTPos;

private:
    CCXList* _list = nullptr;
};

/// The browser of the stored stall, made when none is open, and its goods asked for.
void openStoredStall();

class XStallOtherViewLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 31004;
    static XStallOtherViewLayer* create();
    XStallOtherViewLayer();
    bool init() override;

    // Call after create, since it writes to the title label that init makes.
    void send_m_role_stall_guangtan_tos(int roleId, const std::string& stallName);
    void recv_m_role_stall_guangtan_toc(const proto::m_role_stall_guangtan_toc& reply);
    void recv_m_role_stall_buy_toc(const proto::m_role_stall_buy_toc& reply);
    void onListItemSelected(int index);
    void onButtonBuy();
    void OnButtonClickMore();

    int seller() const { return _seller; }
    const proto::p_stall_goods_info& selected() const { return _selected; }
    CCXList* list() const { return _list; }
    XButton* buyButton() const { return _buy; }
    XTextNode* countLabel() const { return _count; }
    engine::Node* details() const { return _details; }

private:
    // Replaces all rows and selects the first one.
    void fill(const std::vector<proto::p_stall_goods_info>& goods);
    // Needs a selection whose type id is in the item table.
    void showDetails();

    int _seller = 0;
    // A copy of the chosen row's goods, independent of the row's lifetime.
    proto::p_stall_goods_info _selected;
    XTextNode* _title = nullptr;
    XTextNode* _count = nullptr;
    XTextNode* _gold = nullptr;
    engine::Sprite* _empty = nullptr;
    CCXList* _list = nullptr;
    // Parent of all detail widgets, emptied before each redraw.
    engine::Node* _details = nullptr;
    XButton* _buy = nullptr;
    XButton* _more = nullptr;
};

// Adds the stall's seller, stock limit and gold total to the shared amount dialog.
class XStallBuyLayer : public XAmountDialog {
public:
    static XStallBuyLayer* create();
    XStallBuyLayer();

    // Sets the amount back to 1 and must come before the dialog can send a meaningful request.
    void setGoods(const proto::p_stall_goods_info& goods, int sellerRoleId);
    void updateInfo() override;
    void updateMoney(std::int64_t total);
    void onButtonBuy() override;
    void onButtonOK() { onButtonBuy(); }

private:
    // Its amount is the upper limit for a purchase, as it stood when the dialog was opened.
    proto::p_stall_goods_info _goods;
    int _seller = 0;
};

}  // namespace commerce
