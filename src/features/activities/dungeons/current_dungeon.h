#pragma once

#include <string>

#include <boost/intrusive_ptr.hpp>

// The client's model of the dungeon the player is in and of the story-dungeon progress. It holds the current
// dungeon's values and the in-dungeon counters that the HUD shows; writes the progress reply into the run-time
// fields of the dungeon, chapter and stronghold tables; and keeps the flags that the receive handlers, the result
// pop-ups and the HUD's exit button share. Main thread only.

namespace proto {
class m_jh_fb_panel_toc;
class m_title_info_toc;
}  // namespace proto

/// What the quit handlers open after leaving a dungeon.
enum XFBReturnTarget : int {
    kReturnNone = 0,
    kReturnSkills = 1,
    kReturnBag = 2,
    kReturnRoleBoost = 3,
    kReturnNothing = 4,
};

class XFBData {
public:
    static XFBData* Instance();

    XFBData(const XFBData&) = delete;
    XFBData& operator=(const XFBData&) = delete;
    virtual ~XFBData();

    /// The story-dungeon entry: the record's values, and fresh counters.
    void enterDungoen(int dungeonId, int conditionType, int hard, bool passedBefore, int conditionNum,
                      const std::string& title);
    /// An adventure-dungeon entry: fresh counters only.
    void EnterDungoen();
    /// A fight result: the leave flag, fresh counters, no title. The background music is the caller's.
    void levelDungoen(bool success);
    /// The return target, which is then reset: each target serves one quit.
    int takeReturnTarget();

    /// The chapter's open flag; 0 for a chapter the table lacks.
    int isChapterOpen(int chapter) const;
    /// The last chapter of the leading run of open chapters; 0 when the first is closed.
    int getLastOpenChapter() const;
    void send_jh_fb_panel();
    /// Holds the progress reply and writes it into the dungeon, chapter and stronghold records.
    void recv_jh_fb_panel(const boost::intrusive_ptr<proto::m_jh_fb_panel_toc>& message);
    proto::m_jh_fb_panel_toc* progress() const { return _progress.get(); }

    int _dungeonId = 0;
    int _hard = 0;
    int _conditionType = 0;
    bool _passedBefore = false;
    bool _leaveFlag = false;
    int _bossKills = 0;
    int _monsterKills = 0;
    int _eventCount = 0;
    int _collectCount = 0;
    int _conditionTotal = 0;
    int _conditionRemaining = 0;
    std::string _title;
    int _chosenChapter = 1;
    int _storyMapValue1 = 0;
    int _storyMapValue2 = 0;
    int _returnTarget = kReturnNone;
    bool _resultReceived = true;
    boost::intrusive_ptr<proto::m_title_info_toc> _titleList;
    int _openTips1 = 0;
    int _openTips2 = 0;
    int _worldBossTime = 0;

private:
    XFBData() = default;
    void clearCounters();

    boost::intrusive_ptr<proto::m_jh_fb_panel_toc> _progress;
};
