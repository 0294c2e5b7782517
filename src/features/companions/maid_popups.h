#pragma once

#include <vector>

#include "features/companions/maid_cache.h"
#include "ui/panel.h"

namespace data {
struct XMaidFriendlyData;
}

// The two small dialogs that tell what an interaction did to friendliness: the one-key result lists every band
// limit the one-key interaction crossed, maid by maid; the friendliness tips announce that one interaction lifted
// a maid into a higher band and what that band gives.

namespace companions {

class XMaidOnekeyLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 32009;
    static XMaidOnekeyLayer* create();
    XMaidOnekeyLayer();
    bool init() override;
    void setData(std::vector<MaidFriendlyDesc> lines);

    CCXList* list() const { return _list; }

private:
    CCXList* _list = nullptr;
};

class XMaidFriendlyTipsLayer : public XPanel {
public:
    static XMaidFriendlyTipsLayer* create();
    XMaidFriendlyTipsLayer();
    bool init() override;
    void setText(unsigned colour, const std::string& name, const data::XMaidFriendlyData* band);

    XRichEdit* line() const { return _line; }
    XTextNode* bonus() const { return _bonus; }

private:
    XRichEdit* _line = nullptr;
    XTextNode* _bonus = nullptr;
};

/// Shows the one-key result dialog with its lines.
void showOnekeyResult(const std::vector<MaidFriendlyDesc>& lines);

}  // namespace companions
