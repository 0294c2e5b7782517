#pragma once

#include <optional>
#include <string>

#include "hud/panels/guide_book_open.h"
#include "ui/panel.h"

namespace data {
struct XGuideBookData;
struct XGuideBookDataItem;
}  // namespace data

// The in-game handbook: two tabs of topics on the left, one page on the right (a description or one of three
// lists of entries). An entry's button closes the book and runs the entry's command link, refused while the main
// mission has not reached the entry's opening task.

/// The rule of an entry's button: the toast to show, or nothing when the link may run.
std::optional<std::string> guideEntryRefusal(int mainMission, int openTask);

/// One entry of a list page: its background, text, icon and a button that runs its link.
class XGuideBookEntry : public XLayer {
public:
    enum Kind { List1 = 1, List2 = 2, List3 = 3 };
    static XGuideBookEntry* create(Kind kind, const data::XGuideBookDataItem& item);
    void onButtonGoto();
    XButton* button() const { return _button; }

private:
    void build(Kind kind, const data::XGuideBookDataItem& item);
    std::string _event;
    int _openTask = 0;
    XButton* _button = nullptr;
};

class XGuideBook : public XPanel {
public:
    static constexpr PanelTag kTag = 18011;
    static XGuideBook* create();
    XGuideBook();
    ~XGuideBook() override;
    bool init() override;
    void onButtonCheats();
    void onButtonLilian();
    void onListItemSelected(engine::Node* row, int index);

    engine::Node* page() const { return _page; }
    CCXList* list() const { return _list; }

private:
    void fill(bool cheats);
    XLayer* makePage(const data::XGuideBookData& topic);

    XTabHost* _tabs = nullptr;
    CCXList* _list = nullptr;
    engine::Node* _page = nullptr;
};
