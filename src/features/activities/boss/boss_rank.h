#pragma once

#include <array>
#include <vector>

#include "protocol/messages/dungeon_arena/m_world_boss_fb_query_fight_mark_toc.h"
#include "protocol/messages/dungeon_arena/p_fight_mark_info.h"
#include "ui/panel.h"

// The world boss's damage ranking: the first ten with place, name, country, damage and share and the dvk reward,
// the own line below the list when the list is long, and the two special winners (last hit, lucky) with the
// rewards of the configuration. It asks once when built and hides the dungeon hub while it is open.

namespace activities {

class XFYZQRankItem : public XLayer {
public:
    static XFYZQRankItem* create();
    bool init() override;
    void SetRankData(const std::vector<proto::p_fight_mark_info>& marks, int index);

    float share() const { return _share; }
    XTextNode* rankLabel() const { return _rank; }
    XTextNode* damageLabel() const { return _damage; }
    XTextNode* nameLabel() const { return _name; }

private:
    float _share = 0;
    engine::Sprite* _rankPicture = nullptr;
    XTextNode* _rank = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _class = nullptr;
    XTextNode* _damage = nullptr;
    XTextNode* _reward = nullptr;
};

class XFYZQRankLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 13014;
    static XFYZQRankLayer* create();
    XFYZQRankLayer();
    ~XFYZQRankLayer() override;
    bool init() override;

    void setWorldBosstype(int id) { _bossId = id; }
    void recv_world_boss_fb_query_fight_mark(const proto::m_world_boss_fb_query_fight_mark_toc& reply);

    CCXList* list() const { return _list; }
    XFYZQRankItem* ownLine() const { return _ownLine; }
    XTextNode* killName() const { return _killName; }
    XTextNode* luckyName() const { return _luckyName; }
    const std::array<XTextNode*, 5>& columnHeads() const { return _heads; }

private:
    void showWinner(const proto::p_fight_mark_info& mark, int reward, XTextNode* name, XTextNode* amount,
                    XTextNode* caption, XTextNode* unit);

    int _bossId = 0;
    CCXList* _list = nullptr;
    engine::Node* _ownBlock = nullptr;
    engine::Node* _back = nullptr;
    XFYZQRankItem* _ownLine = nullptr;
    std::array<XTextNode*, 5> _heads{};
    XTextNode* _killCaption = nullptr;
    XTextNode* _killName = nullptr;
    XTextNode* _killUnit = nullptr;
    XTextNode* _killReward = nullptr;
    XTextNode* _luckyCaption = nullptr;
    XTextNode* _luckyName = nullptr;
    XTextNode* _luckyUnit = nullptr;
    XTextNode* _luckyReward = nullptr;
};

}  // namespace activities
