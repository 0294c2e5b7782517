#pragma once

#include <functional>

#include "ui/panel.h"

// The dungeon hub: a full-screen panel whose tabs swap the adventure dungeons, the arena and the world boss below
// them. Each tab is gated by its feature gate; a page is built anew each time its tab is chosen and sends its own
// request. The arena and world-boss pages are made by their own features through a page maker.

namespace activities {

/// The hub's pages.
enum XDungeonPages : int { kPageAdventure = 1, kPageArena = 2, kPageWorldBoss = 3 };

class XDungeon : public XPanel {
public:
    static constexpr PanelTag kTag = 13001;
    using PageMaker = std::function<XLayer*()>;

    static XDungeon* create();
    XDungeon();
    bool init() override;

    void setPage(int page);
    void setChild(int page);

    /// Installs the maker of the arena or world-boss page; an empty maker leaves that page empty.
    static void setPageMaker(int page, PageMaker maker);

    XTabButton* tab(int page) const;
    XLayer* page() const { return _page; }

private:
    XTabButton* addTab(engine::Vec2 at, const char* normal, const char* pressed, const char* disabled, int page);

    XTabButton* _adventure = nullptr;
    XTabButton* _arena = nullptr;
    XTabButton* _worldBoss = nullptr;
    engine::Ptr<XTabButtonGroup> _group;
    XLayer* _page = nullptr;
};

}  // namespace activities
