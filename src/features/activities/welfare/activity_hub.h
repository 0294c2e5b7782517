#pragma once

#include "features/activities/entry_cell.h"
#include "features/activities/welfare/welfare_rules.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "ui/panel.h"

namespace proto {
class m_phone_info_toc;
}

// The activity hub: the full-screen welfare panel with a column of entries on the left (sign-in, level gifts,
// stamina, silver exchange, friend invitation, gift code, online reward, as gates and flags allow) and the chosen
// entry's page on the right. The entry set is fixed when the hub is built; only the red dots follow the flags.

namespace activities {

/// One entry of the hub's column: its page type, its title and a red dot that blinks while the page has news.
class XActivityItem : public XEntryCell {
public:
    static XActivityItem* create();
    bool init() override;

    /// On: the dot shows and fades out and in, a second each, forever; off: hidden and still.
    void showTips(bool on);
    bool tipsShown() const;

    XActivityItemType _type = kActivitySignIn;

private:
    engine::Sprite* _dot = nullptr;
};

class XActivity : public XPanel {
public:
    static constexpr PanelTag kTag = 17000;

    static XActivity* create();
    XActivity();
    bool init() override;

    /// Recomputes every entry's red dot.
    void tips();
    /// Selects the first entry of the type, as a touch would; nothing when there is none.
    void selectPageByType(XActivityItemType type);
    void onListItemSelected(engine::Node* item, int index);
    void recv_phone_info(const proto::m_phone_info_toc& message);

    CCXList* list() const { return _list; }
    /// The entry at a row of the column, or null.
    XActivityItem* item(int index) const;
    XLayer* page() const { return _page; }

private:
    HubFacts facts() const;

    CCXList* _list = nullptr;
    XLayer* _page = nullptr;
};

/// The page of a type, built and initialised; null for a type without a page here or a page whose init fails.
XLayer* createActivityPage(XActivityItemType type);

}  // namespace activities
