#pragma once

#include <vector>

#include "data/title_cheats_tables.h"
#include "ui/layer.h"

class XRichEdit;

// The secret manuals of the ranking screen: a static catalogue, one group at a time, each entry with its icon, name,
// kind and description. Nothing is asked of the server.

namespace activities {

class XCheatsItem : public XLayer {
public:
    static constexpr engine::Size kSize{524, 117};

    bool init() override;
    void SetRankData(const data::XCheatItem& entry);
    void setHighlighted(bool on);
    bool highlighted() const { return _highlighted; }

private:
    engine::Sprite* _icon = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _type = nullptr;
    XRichEdit* _desc = nullptr;
    bool _highlighted = false;
};

class XCheatsPage : public XLayer {
public:
    bool init() override;
    void setData(const data::XCheatData& group);
    void onListItemSelectedList(engine::Node* row, int index);

    CCXList* list() const { return _list; }
    const std::vector<XCheatsItem*>& cells() const { return _cells; }

private:
    CCXList* _list = nullptr;
    std::vector<XCheatsItem*> _cells;
};

}  // namespace activities
