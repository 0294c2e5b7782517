#pragma once

#include "data/game_config.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_panel_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_enter_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_enter_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_panel_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_fb_enter_toc.h"
#include "protocol/messages/items/m_equip_fb_panel_toc.h"
#include "ui/panel.h"

// The adventure dungeons: page 1 of the dungeon hub, a strip of cards, one per dungeon group that the role's level
// unlocks, each with its pictures and the countdown of its weekly window; and the detail dialog of one dungeon with
// its notes, drops, entries left today and stamina cost, whose Enter sends the entry of the dungeon's kind.

namespace data {
struct XJHQYData;
}

namespace proto {
class m_xin_fa_fb_panel_toc;
class m_jin_zhen_fb_panel_toc;
class m_nan_gua_fb_panel_toc;
class m_equip_fb_panel_toc;
class m_xin_fa_fb_enter_toc;
class m_jin_zhen_fb_enter_toc;
class m_nan_gua_fb_enter_toc;
class m_equip_fb_enter_toc;
class m_bag_update_toc;
}  // namespace proto

namespace activities {

/// Asks the server for a dungeon's counts by its kind (the inner-art request has no fields).
void sendAdventurePanel(const data::XJHQYData& dungeon);

class XJHQYItem : public XLayer {
public:
    static XJHQYItem* create();
    bool init() override;
    void refresh(const data::XJHQYData& dungeon);
    void updateTime();

    const data::XJHQYData* dungeon() const { return _dungeon; }
    void setSelected(bool selected);
    const data::GCWindowState& window() const { return _window; }
    std::string countdown() const;
    std::string statusPicture() const { return _statusPicture; }

private:
    const data::XJHQYData* _dungeon = nullptr;
    engine::Sprite* _background = nullptr;
    engine::Sprite* _select = nullptr;
    engine::Sprite* _name = nullptr;
    engine::Sprite* _hard = nullptr;
    engine::Sprite* _status = nullptr;
    engine::Sprite* _timeBackground = nullptr;
    XTextNode* _countdown = nullptr;
    std::string _statusPicture;
    data::GCWindowState _window;
};

class XJHQY : public XLayer {
public:
    static XJHQY* create();
    bool init() override;
    void onListItemSelected(XJHQYItem* card);
    void updateTime();

    CCXList* list() const { return _list; }
    XJHQYItem* card(int index) const;

private:
    CCXList* _list = nullptr;
};

class XJHQYInfoLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 13024;
    static XJHQYInfoLayer* create();
    XJHQYInfoLayer();
    bool init() override;

    void setup(const data::XJHQYData& dungeon);
    void send_fb_panel();
    void recv_xin_fa_fb_panel(const proto::m_xin_fa_fb_panel_toc& reply);
    void recv_jin_zhen_fb_panel(const proto::m_jin_zhen_fb_panel_toc& reply);
    void recv_nan_gua_fb_panel(const proto::m_nan_gua_fb_panel_toc& reply);
    void recv_equip_fb_panel(const proto::m_equip_fb_panel_toc& reply);
    void recv_xin_fa_fb_enter(const proto::m_xin_fa_fb_enter_toc& reply);
    void recv_jin_zhen_fb_enter(const proto::m_jin_zhen_fb_enter_toc& reply);
    void recv_nan_gua_fb_enter(const proto::m_nan_gua_fb_enter_toc& reply);
    void recv_equip_fb_enter(const proto::m_equip_fb_enter_toc& reply);
    void recv_m_bag_update_toc(const proto::m_bag_update_toc& reply);
    void onButtonEnter();
    void onButtonClickCancel();

    std::string entriesLine() const;
    int entriesUsed() const { return _used; }
    int extraItems() const { return _extraItems; }
    CCXList* drops() const { return _drops; }

private:
    /// The panel reply of any kind: entries used today and extra entries used, kept as they were when it was
    /// refused; the opening pop-up closes on all but the equipment reply.
    void panelReply(bool succeeded, int used, int extraUsed, bool closeOpenTips);
    void entered();

    const data::XJHQYData* _dungeon = nullptr;
    int _used = 0;
    int _extraItems = -1;
    XTextNode* _attributes = nullptr;
    XTextNode* _skills = nullptr;
    XTextNode* _bestRole = nullptr;
    XTextNode* _entries = nullptr;
    XTextNode* _stamina = nullptr;
    CCXList* _drops = nullptr;
};

}  // namespace activities
