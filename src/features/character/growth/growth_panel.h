#pragma once

#include "ui/panel.h"

// The growth panel: mental arts, meridians and meditation behind three tabs, two of them behind feature gates. It
// keeps no data: each switch builds its page afresh, which asks the server again.

namespace growth {

enum XRoleBoostPages : int { kPageXinFa = 1, kPageJingMai = 2, kPageXiuLian = 3 };

class XRoleBoost : public XPanel {
public:
    static constexpr PanelTag kTag = 15001;
    static XRoleBoost* create();
    XRoleBoost();
    bool init() override;

    /// Focuses the page's tab without its callback and shows the page; the gates are the caller's.
    void setPage(int page);
    void setChild(int page);

    engine::Node* currentPage() const { return _current; }
    XTabHost* tabs() const { return _tabs; }

private:
    XTabHost* _tabs = nullptr;
    engine::Node* _current = nullptr;
};

}  // namespace growth
