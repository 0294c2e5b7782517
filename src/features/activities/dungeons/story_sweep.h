#pragma once

#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"
#include "ui/tips.h"

// The sweep of a passed story dungeon: the result screen that sends the sweep and shows what it brought (silver,
// experience, drops, the next cool-down) with sweep-again and go-and-collect; the token dialog that spends a sweep
// token while the cool-down runs; and the offer to reset the attempts for gold.

namespace data {
struct XDungeonData;
}

namespace proto {
class m_jh_fb_sao_dang_toc;
}

namespace items {
class XBagItem;
}

namespace activities {

class XJHLLShaoDangLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 13103;
    static XJHLLShaoDangLayer* create();
    XJHLLShaoDangLayer();
    bool init() override;

    void send_jh_fb_sao_dang(int dungeonId);
    void recv_jh_fb_sao_dang(const proto::m_jh_fb_sao_dang_toc& reply);
    void action();
    void updataTZ();
    void openBag();
    void OnButtonClickSd();
    void OnButtonClickSdClose();

    const data::XDungeonData* dungeon() const { return _dungeon; }
    int attempts() const { return _attempts; }
    int cooldown() const { return _cooldown; }
    CCXList* drops() const { return _drops; }
    std::string titleText() const;
    std::string silverText() const;
    std::string expText() const;
    std::string cooldownText() const;
    bool cooldownShown() const;

private:
    const data::XDungeonData* _dungeon = nullptr;
    int _attempts = 0;
    int _cooldown = 0;
    bool _guaranteed = false;
    engine::Sprite* _light = nullptr;
    XTextNode* _title = nullptr;
    XTextNode* _silver = nullptr;
    XTextNode* _exp = nullptr;
    CCXList* _drops = nullptr;
    XTextNode* _cooldownLabel = nullptr;
};

class XJHLLShaoDangTips : public XPanel {
public:
    static constexpr PanelTag kTag = 15070;
    static constexpr int kToken = 90000051;
    static inline bool _skipTips = false;

    static XJHLLShaoDangTips* create();
    XJHLLShaoDangTips() { setTag(kTag); }
    bool init() override;

    void setItem(int dungeonId, bool guaranteed);
    /// A new result screen that sends the sweep and goes on top.
    static void saoDang(int dungeonId);
    void onButtonOK();
    void onButtonCancel();
    void onCheckBoxSkipTips();

    int owned() const { return _owned; }
    XCheckBox* checkBox() const { return _check; }

private:
    int _dungeon = 0;
    int _owned = 0;
    bool _guaranteed = false;
    proto::p_goods _token;
    items::XBagItem* _cell = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _cost = nullptr;
    XCheckBox* _check = nullptr;
};

class XJHLLTipsLayer : public XTipsLayer {
public:
    static constexpr PanelTag kTag = 81007;
    static XJHLLTipsLayer* create();
    XJHLLTipsLayer() { setTag(kTag); }

    void ShiwRestCountTips(int dungeonId, int gold, int resetsLeft);
    /// Accepting the offer only closes the box: which request a reset sends is not settled.
    void RestCountCallBack() {}
    void send_jh_fb_do_buy_count() {}
    void send_jh_fb_do_reset_cold_time() {}
    void send_jh_fb_sao_dang() {}

    int dungeon() const { return _dungeon; }
    int gold() const { return _gold; }

private:
    int _dungeon = 0;
    int _gold = 0;
};

}  // namespace activities
