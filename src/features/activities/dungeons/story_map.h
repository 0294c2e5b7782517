#pragma once

#include <string>
#include <vector>

#include "data/dungeon_detail_tables.h"
#include "data/dungeon_tables.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_chapter_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "ui/panel.h"

// The story dungeons' chapter map: a strip of chapter cells along the top, the map of the chosen chapter with one
// button per stronghold, the chapter's star reward and chapter reward, the role's stamina, a party icon that walks
// to the newly opened stronghold and a maid who chatters beside an unpassed maid stronghold. All progress comes
// from the last story progress reply, which the current-dungeon model writes into the tables. Tapping an open
// stronghold opens its dialog. Three small pop-ups of the story dungeons live here too.

namespace proto {
class m_jh_fb_panel_toc;
class m_jh_fb_get_chapter_reward_toc;
}  // namespace proto

namespace items {
class XBagItem;
}

namespace activities {

class XJHLLItem : public XSelectLayer {
public:
    static inline std::vector<int> _alreadyTipsChapter;

    static XJHLLItem* create();
    bool init() override;
    void setup(int chapter, const std::string& icon);
    void setup(bool open, bool current, bool attack);
    void newChapterTips();

    int chapter() const { return _chapter; }
    bool isOpen() const { return _open; }
    bool maskShown() const;
    bool lockShown() const;
    bool attackShown() const;
    void setMask(bool shown);

    int _maxHard = 0;
    std::string _title;
    std::string _iconFrame;

private:
    int _chapter = 0;
    bool _open = false;
    engine::Sprite* _picture = nullptr;
    engine::Sprite* _mask = nullptr;
    engine::Sprite* _lock = nullptr;
    engine::Sprite* _attack = nullptr;
};

class XJHLL : public XPanel {
public:
    static constexpr PanelTag kTag = 13101;
    static XJHLL* create();
    XJHLL();
    ~XJHLL() override;
    bool init() override;
    void refresh() override;
    /// Closes the map's "new dungeon" notice with it.
    void close() override;

    void setupChapter(int chapter);
    void recv_jh_fb_panel(const proto::m_jh_fb_panel_toc& reply);
    void recv_jh_fb_get_chapter_reward(const proto::m_jh_fb_get_chapter_reward_toc& reply);
    void send_jh_fb_get_chapter_reward(int chapter);
    void send_jh_fb_get_star_reward(int id);

    void onListItemSelected(XJHLLItem* cell);
    void onButtonInfo(int stronghold);
    void onButtonGet();
    void onBagItemSelect();
    void onButtonHelp();
    void scheduleMoveTo();
    void MaidHeadRoll();
    void showMaidTalk();
    void hideMaidTalk();

    int chapter() const { return _chapter; }
    int shownHard() const { return _shownHard; }
    engine::Node* mapNode() const { return _mapNode; }
    CCXList* chapters() const { return _chapterList; }
    XButton* rewardButton() const { return _reward; }
    items::XBagItem* starCell() const { return _starCell; }
    std::string starText() const;
    std::string silverText() const;
    engine::Sprite* partyIcon() const { return _party; }
    engine::Sprite* maidTalk() const { return _maidTalk; }
    int walkSound() const { return _walkSound; }
    XButton* strongholdButton(int stronghold) const;
    /// The chapter's silver: the amounts of the leading difficulties that are all passed.
    static int chapterSilver(const data::XDungeonChapterData& chapter);

private:
    void layoutStarReward(const data::XDungeonChapterData& chapter);
    void layoutChapterReward(const data::XDungeonChapterData& chapter);
    void addStronghold(data::XDungeonStrongholdData& stronghold, const data::XDungeonPosData& place);
    void startParty(const data::XDungeonPosData& place, XButton* button, engine::Node* plate, XTextNode* label,
                    const std::string& name);
    void addMaid(const data::XDungeonPosData& place);
    void stopWalk();

    int _chapter = 1;
    int _shownHard = 0;
    engine::Sprite* _map = nullptr;
    CCXList* _chapterList = nullptr;
    XTextNode* _title = nullptr;
    engine::Sprite* _starNode = nullptr;
    XTextNode* _starLabel = nullptr;
    items::XBagItem* _starCell = nullptr;
    XTextNode* _silver = nullptr;
    engine::Sprite* _taken = nullptr;
    engine::Sprite* _blocked = nullptr;
    XAniButton* _reward = nullptr;
    engine::Node* _mapNode = nullptr;
    XTextNode* _stamina = nullptr;

    engine::Sprite* _party = nullptr;
    std::vector<data::XDungeonPoint> _route;
    std::size_t _routeIndex = 0;
    bool _mirrored = false;
    XButton* _waitingButton = nullptr;
    engine::Node* _waitingPlate = nullptr;
    XTextNode* _waitingLabel = nullptr;
    int _walkSound = 0;

    engine::Sprite* _maidFrame = nullptr;
    engine::Sprite* _maidTalk = nullptr;
    XTextNode* _maidLine = nullptr;
    int _openSound = 0;
};

class XJHLLChapterTips : public XPanel {
public:
    static constexpr PanelTag kTag = 13109;
    static XJHLLChapterTips* create();
    XJHLLChapterTips() { setTag(kTag); }
    bool init() override;
    void setup(const std::string& picture);
};

class XJHLLOpenTips : public XPanel {
public:
    static constexpr PanelTag kTag = 13107;
    static XJHLLOpenTips* create();
    XJHLLOpenTips() { setTag(kTag); }
    bool init() override;
};

class XJHLLHardTips : public XPanel {
public:
    static constexpr PanelTag kTag = 13108;
    static XJHLLHardTips* create();
    XJHLLHardTips() { setTag(kTag); }
    bool init() override;
    /// Stays open: its close does nothing.
    void close() override {}
};

}  // namespace activities
