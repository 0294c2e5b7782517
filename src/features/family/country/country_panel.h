#pragma once

#include "protocol/messages/family_country/m_faction_cabinet_change_toc.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/family_country/p_cabinet_info.h"
#include "ui/panel.h"
#include "ui/rich_edit.h"

// The country panel: the country info page (the own country's flag, name, king, own job, figures and bonuses, its
// description, the cabinet of ten jobs, the officers' help call and the king's appointment button) and the country
// activities page on two tabs. The info page follows the country cache and redraws at every country record and
// cabinet change; before any record is held it draws the own country without figures and an empty cabinet.

class CCXList;
class XButton;
class XTabHost;
class XTextNode;

namespace country {

class XCountryInfoItem;

/// The panel's pages.
enum XCountryPages : int { kCountryPageInfo = 1, kCountryPageActivities = 2 };

class XCountry : public XPanel {
public:
    static constexpr PanelTag kTag = 60002;
    static XCountry* create();
    XCountry();
    bool init() override;

    /// Shows the page's tab as selected and the page with its sub-page (the activity for page 2).
    void setPage(int page, int subPage);
    /// Puts up a page: 1 the country info, 2 the activities; any other page shows nothing.
    void setChild(int page, int subPage);

    engine::Node* page() const { return _page; }
    XTabHost* tabs() const { return _tabs; }

private:
    XTabHost* _tabs = nullptr;
    engine::Node* _page = nullptr;
    bool _quietTabs = false;
};

class XCountryInfo : public XLayer, public IEditEvent {
public:
    static XCountryInfo* create();
    XCountryInfo();
    bool init() override;

    /// Redraws everything from the country cache, then the cabinet.
    void recv_country_info();
    void resetMemberList();
    void onListItemSelected(engine::Node* row, int index);
    void onButtonClickSos();
    void onButtonClickSet();
    void onButtonClickHelp();
    void onEditClick(XRichEdit* edit, XEditElement* element) override;

    /// The server time of the last help call sent from this screen, kept for the whole run.
    static long long& lastHelpCall();

    XCountryInfoItem* row(int index) const;
    CCXList* list() const { return _list; }
    XButton* sosButton() const { return _sos; }
    XButton* setButton() const { return _set; }
    XTextNode* nameLabel() const { return _name; }
    XTextNode* kingLabel() const { return _king; }
    XTextNode* jobLabel() const { return _job; }
    XTextNode* figureLabel() const { return _figure; }
    XTextNode* bonusLabel() const { return _bonus; }
    XTextNode* valueLabel() const { return _value; }

private:
    void recv_faction_info(const proto::m_faction_info_toc& reply);
    void recv_faction_cabinet_change(const proto::m_faction_cabinet_change_toc& change);
    void addCaptions();
    void addCabinet();

    engine::Sprite* _flag = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _king = nullptr;
    XTextNode* _job = nullptr;
    XTextNode* _figure = nullptr;
    XTextNode* _bonus = nullptr;
    XTextNode* _value = nullptr;
    XRichEdit* _notice = nullptr;
    CCXList* _list = nullptr;
    XCountryInfoItem* _selected = nullptr;
    XButton* _sos = nullptr;
    XButton* _set = nullptr;
};

/// One job of the cabinet: its icon and its holder's name, level and career, or a vacancy.
class XCountryInfoItem : public XLayer {
public:
    static XCountryInfoItem* create();
    bool init() override;
    /// A vacant row for the job; the king sees the vacancy marked.
    void setup(int job);
    void setup(const proto::p_cabinet_info& officer);
    void choose(bool chosen);

    int job() const { return _job; }
    bool vacant() const { return _vacant; }
    engine::Sprite* vacancyMark() const { return _none; }
    XTextNode* nameLabel() const { return _nameLabel; }

private:
    int _job = 0;
    bool _vacant = true;
    engine::Sprite* _select = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Sprite* _none = nullptr;
    XTextNode* _nameLabel = nullptr;
    XTextNode* _level = nullptr;
    XTextNode* _career = nullptr;
};

}  // namespace country
