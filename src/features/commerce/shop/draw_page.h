/*
 * Declares the two screens of a draw: a page that lives in the shop and talks to the server, and a
 * result panel made anew for each reply. The page listens for both replies and hands goods and
 * kind to the panel. The panel plays them stage by stage, each stage starting the next by an
 * action or a timer, and at the end shows the page's buttons again.
 */
#pragma once

#include <string>
#include <vector>

#include "features/commerce/shop/draw_events.h"
#include "features/commerce/shop/draw_rules.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_shop_draw_get_toc.h"
#include "protocol/messages/shop/m_shop_draw_info_toc.h"
#include "ui/panel.h"

namespace proto {
class m_shop_draw_info_toc;
class m_shop_draw_get_toc;
}  // namespace proto

class XAniButton;

// The divine-weapon draw, page 2 of the shop: one draw (free at intervals, else for gold) or ten draws for gold;
// the server returns the goods won, which the result panel plays as an opening box and, for ten, dealt cards. From
// the result the player may draw again.

namespace commerce {

class XShenBingPage : public XLayer {
public:
    static XShenBingPage* create();
    XShenBingPage();
    ~XShenBingPage() override;
    bool init() override;

    void recv_shop_draw_info(const proto::m_shop_draw_info_toc& reply);
    void recv_shop_draw_get(const proto::m_shop_draw_get_toc& reply);
    void update(float dt) override;
    void OnButtonLeftClickShenBing();
    void OnButtonRightClickShenBing();
    void send_shop_draw_info();
    void send_shop_draw_get();
    // Switches both draw buttons together. Public because the result panel calls it on the shop's
    // current page.
    void SetRewardBtnState(bool shown);

    const DrawCountdown& countdown() const { return _countdown; }
    XAniButton* singleButton() const { return _single; }
    XButton* tenButton() const { return _ten; }
    XTextNode* countdownLabel() const { return _countdownLabel; }
    XTextNode* singlePriceLabel() const { return _singlePrice; }
    int lastKind() const { return _kind; }

private:
    void setSinglePictures(bool free);

    DrawCountdown _countdown;
    // The kind last chosen on the page. A draw repeated from the result panel doesn't change it.
    int _kind = kDrawFree;
    XAniButton* _single = nullptr;
    XButton* _ten = nullptr;
    XTextNode* _singlePrice = nullptr;
    XTextNode* _countdownLabel = nullptr;
    // Index 0 belongs to the single draw and 1 to the ten draws, here and in _hintNumbers.
    engine::Sprite* _hints[2] = {nullptr, nullptr};
    XTextNode* _hintNumbers[2] = {nullptr, nullptr};
    XTextNode* _gold = nullptr;
    XTextNode* _goldBind = nullptr;
};

class XShenBingActiveLayer : public XPanel {
public:
    // The page closes the panel by this tag before it opens the next, which keeps one result on
    // screen at a time.
    static constexpr PanelTag kTag = 15052;
    static XShenBingActiveLayer* create();
    XShenBingActiveLayer();
    bool init() override;

    void setDrawInfo(const std::vector<proto::p_goods>& goods, int kind);
    void AnimationIsFinal();
    void AnimFaPai();
    void showReward();
    void showRewardIsFinal();
    void XDelay();
    void OnButtonRepeatDraw();
    void OnButtonDrawTens();
    void send_shop_draw_get();

    int kind() const { return _kind; }
    const std::vector<engine::Sprite*>& cards() const { return _cards; }
    XButton* againButton() const { return _again; }
    bool buttonsShown() const { return _shown; }

private:
    void drawAgain(int kind, int price);
    void showGoodsAt(const proto::p_goods& goods, engine::Vec2 cellAt, engine::Vec2 nameAt);

    std::vector<proto::p_goods> _goods;
    int _kind = 0;
    // Index of the next card to turn over, while _card is the index of the card last dealt.
    int _reveal = 0;
    int _card = 0;
    // True until the first card is dealt. Like _shown, it changes once and isn't set back.
    bool _first = true;
    bool _shown = false;
    // Filled in dealing order, so the same index finds a card and its goods in _goods.
    std::vector<engine::Sprite*> _cards;
    engine::Sprite* _box = nullptr;
    engine::Sprite* _points[3] = {nullptr, nullptr, nullptr};
    engine::Node* _boxRoll = nullptr;
    engine::Node* _goodsRoll = nullptr;
    XButton* _again = nullptr;
    XButton* _tens = nullptr;
    XButton* _back = nullptr;
};

}  // namespace commerce
