#pragma once

#include "ui/panel.h"

// The player's system menu in the game scene: a list of three entries on the left and one page on the right
// (configuration, feedback); the third entry opens the update notice on top.
class XSetting : public XPanel {
public:
    static constexpr PanelTag kTag = 18001;
    enum Entry { EntryConfig = 0, EntryFeedback = 1, EntryNotice = 2 };

    static XSetting* create();
    XSetting() { setTag(kTag); }
    bool init() override;
    void onListItemSelected(engine::Node* row, int index);
    /// Chooses an entry as a tap on its row would.
    void choose(int index);

    engine::Node* page() const { return _page; }

private:
    CCXList* _list = nullptr;
    engine::Node* _page = nullptr;
};
