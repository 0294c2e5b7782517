#pragma once

#include <array>

#include "protocol/messages/growth/m_title_change_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_title_load_toc.h"
#include "protocol/messages/growth/m_title_lock_toc.h"
#include "protocol/messages/growth/m_title_unload_toc.h"
#include "protocol/messages/growth/m_title_unlock_toc.h"
#include "protocol/messages/growth/p_title_info.h"
#include "ui/panel.h"

// The titles: every title of the table, owned ones first, and the chosen one's picture or name, how it is got, its
// attribute lines, its time left and the buttons to wear or take it off and to lock or unlock it. The panel reads
// and patches the title state that the game keeps; before any is kept every title shows as not owned.

namespace character {

class XTitleItem;
class XTitleLayer;

/// Whether an owned record still counts at the server time: no expiry, or an expiry not yet past.
bool titleOwned(const proto::p_title_info& record, long long serverTime);

/// What the detail shows of a title's time: the days for a day or more, else hours, minutes and seconds (the
/// hours not reduced by the days).
struct XTitleTime {
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
XTitleTime titleTime(long long remaining);

class XTitle : public XPanel {
public:
    static constexpr PanelTag kTag = 32600;
    static XTitle* create();
    XTitle();
    bool init() override;

    void send_title_info();
    /// Lists the table's titles from the kept state.
    void setData();
    void setItem(int titleId);
    void OnListItemSelected(engine::Node* row, int index);

    void recv_title_info(const proto::m_title_info_toc& reply);
    void recv_title_change(const proto::m_title_change_toc& reply);
    void recv_title_lock(const proto::m_title_lock_toc& reply);
    void recv_title_unlock(const proto::m_title_unlock_toc& reply);
    void recv_title_load(const proto::m_title_load_toc& reply);
    void recv_title_unload(const proto::m_title_unload_toc& reply);

    CCXList* list() const { return _list; }
    XTitleLayer* detail() const { return _detail; }
    XTitleItem* row(int index) const;

private:
    void showDetail(XTitleItem* item);

    CCXList* _list = nullptr;
    XTitleLayer* _detail = nullptr;
};

/// One title of the list.
class XTitleItem : public XLayer {
public:
    static XTitleItem* create();
    bool init() override;
    void setOwned(int titleId, const proto::p_title_info& record, bool locked, bool worn);
    void setNotOwned(int titleId);
    void setMarks(bool locked, bool worn);
    void choose(bool chosen) { _select->setVisible(chosen); }

    int titleId() const { return _titleId; }
    const proto::p_title_info& record() const { return _record; }
    bool owned() const { return _owned; }
    bool locked() const { return _locked; }
    bool worn() const { return _worn; }
    engine::Sprite* statusMark() const { return _status; }
    engine::Sprite* lockMark() const { return _lock; }
    XTextNode* nameLabel() const { return _name; }

private:
    void setName(int titleId);

    int _titleId = 0;
    proto::p_title_info _record;
    bool _owned = false;
    bool _locked = false;
    bool _worn = false;
    engine::Sprite* _background = nullptr;
    engine::Sprite* _select = nullptr;
    XTextNode* _name = nullptr;
    engine::Sprite* _lock = nullptr;
    engine::Sprite* _status = nullptr;
};

/// The chosen title's detail, with the countdown of a title that runs out.
class XTitleLayer : public XLayer {
public:
    static XTitleLayer* create();
    bool init() override;
    void setPage(const XTitleItem& item);
    void upTime(float dt);
    void onButtonLoad();
    void onButtonLock();

    XButton* loadButton() const { return _load; }
    XButton* lockButton() const { return _lockButton; }
    XTextNode* timeLabel() const { return _time; }
    XTextNode* attributeLine(int i) const { return _lines[static_cast<std::size_t>(i)]; }

private:
    void showTime();

    int _titleId = 0;
    bool _locked = false;
    bool _worn = false;
    long long _remaining = 0;
    engine::Sprite* _picture = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _getWay = nullptr;
    std::array<XTextNode*, 10> _lines{};
    XTextNode* _time = nullptr;
    XButton* _lockButton = nullptr;
    XButton* _load = nullptr;
};

}  // namespace character
