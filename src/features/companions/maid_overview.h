#pragma once

#include "ui/layer.h"

// The overview page of the maid hub: a still summary of the collection (maids owned, suits complete, places held,
// grids open) and of the bonus that every formation grid gives together. It is built when its tab opens.

namespace companions {

class XMaidYanLiuXiangPage : public XLayer {
public:
    static XMaidYanLiuXiangPage* create();
    bool init() override;
};

}  // namespace companions
