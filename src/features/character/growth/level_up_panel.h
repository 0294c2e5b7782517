/*
 * Declares two panels for raising a needle: one holds the needle being raised and the list fed to
 * it, the other shows a list to pick from and hands the picked needles back as a vector. Each
 * keeps the levelled needle as a record of its own, so later changes to a caller's record do not
 * reach it by themselves. The first panel also carries the state of its bar animation, made of the
 * FillSegment steps that level_up_rules.h defines.
 */
#pragma once

#include <array>
#include <map>
#include <vector>

#include "features/character/growth/level_up_rules.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_quality_toc.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/panel.h"

// The needle level-up panel: up to six needles fed to one, with the experience, level, attributes and silver they
// would give; at the level cap it turns into the quality-up screen with the items and silver the next step demands.
// Its experience bar fills level by level after a level-up.

namespace proto {
class m_jingmai_jinzhen_level_up_toc;
class m_jingmai_jinzhen_quality_toc;
}  // namespace proto

namespace engine {
// Just pointers to this type appear below, so a declaration is enough here; code that calls into
// the bars has to include the timer's own header.
class ProgressTimer;
}

namespace items {
class XBagItem;
class XBagItem2;
}  // namespace items

namespace growth {

class XJingMaiLevelup : public XPanel {
public:
    static constexpr PanelTag kTag = 15005;
    static XJingMaiLevelup* create();
    XJingMaiLevelup();
    bool init() override;
    void update(float seconds) override;

    void setDate(const proto::p_jinzhen_info& needle);
    void tempUpData(const std::vector<proto::p_jinzhen_info>& feed);
    void UpdataCarials(const std::vector<proto::p_jinzhen_info>& feed);
    // Returned by value, unlike feed(), so the result stays valid when the panel's feed changes
    // afterwards.
    std::vector<proto::p_jinzhen_info> GetCarialVec() const;
    void AutoSelect();

    void OnButtonClickAuoSelect();
    void OnButtonClickLevelup();
    void onBagItemSelect(items::XBagItem* cell);
    void send_jingmai_jinzhen_level_up();

    void recv_jingmai_jinzhen_level_up(const proto::m_jingmai_jinzhen_level_up_toc& reply);
    void recv_m_jingmai_jinzhen_quality_toc(const proto::m_jingmai_jinzhen_quality_toc& reply);

    const proto::p_jinzhen_info& needle() const { return _needle; }
    const std::vector<proto::p_jinzhen_info>& feed() const { return _feed; }
    int cap() const { return _cap; }
    int predictedLevel() const { return _predicted; }
    // The segment list doubles as the running flag: ending the animation means emptying _segments,
    // since moving _segment past the last entry would still read as animating.
    bool animating() const { return !_segments.empty(); }
    bool qualityReady() const { return _qualityReady; }
    XButton* levelUpButton() const { return _levelUp; }
    XButton* autoButton() const { return _auto; }
    XTextNode* levelLabel() const { return _levelLabel; }
    XTextNode* expLabel() const { return _expLabel; }
    XTextNode* noticeLabel() const { return _notice; }
    XTextNode* silverLabel() const { return _silver; }
    XTextNode* gainLabel() const { return _gain; }
    const std::array<XTextNode*, kFeedCells>& haveLabels() const { return _have; }
    engine::ProgressTimer* expBar() const { return _expBar; }
    engine::ProgressTimer* previewBar() const { return _previewBar; }

private:
    void initCells();
    void drawAttrLines();
    void drawQualityUp();
    void clearCell(std::size_t k);
    void levelUpDone();

    proto::p_jinzhen_info _needle;
    items::XBagItem* _main = nullptr;
    // Sized by kFeedCells, the same bound autoSelectFeed keeps, so an automatic choice cannot
    // outgrow the cells. The braces start the pointers as null.
    std::array<items::XBagItem*, kFeedCells> _cells{};
    std::array<XTextNode*, kFeedCells> _have{};
    std::array<XTextNode*, kFeedCells> _need{};
    std::vector<proto::p_jinzhen_info> _feed;
    XTextNode* _name = nullptr;
    XTextNode* _levelLabel = nullptr;
    XTextNode* _expLabel = nullptr;
    XTextNode* _notice = nullptr;
    XTextNode* _gain = nullptr;
    XTextNode* _silver = nullptr;
    // Ties the two labels of one row to an attribute type, so that a value and its preview are
    // found together.
    struct AttrLine {
        int type = 0;
        XTextNode* value = nullptr;
        XTextNode* preview = nullptr;
    };
    std::vector<AttrLine> _lines;
    engine::Node* _container = nullptr;
    engine::ProgressTimer* _expBar = nullptr;
    engine::ProgressTimer* _previewBar = nullptr;
    XButton* _auto = nullptr;
    XButton* _levelUp = nullptr;
    // Starts at 0, which is also what levelCap gives for a needle without a quality-up step, so a
    // 0 alone cannot tell the two cases apart.
    int _cap = 0;
    int _predicted = 0;
    int _levelBase = 1;
    int _levelCounter = 0;
    bool _qualityReady = true;
    // In the form fillSegments returns: one entry per level passed and a closing one, which is
    // there even when no level was gained.
    std::vector<FillSegment> _segments;
    // An index into _segments, meaningful just while that list has entries; replacing the list
    // calls for setting it back to 0.
    std::size_t _segment = 0;
    int _counter = 0;
    float _segmentSeconds = 0;
    std::map<int, std::int32_t> _lastShown;
};

class XJingZhenUpBagLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 15007;
    static XJingZhenUpBagLayer* create();
    XJingZhenUpBagLayer();
    bool init() override;

    void SetBagItem(const proto::p_jinzhen_info& levelled, const std::vector<proto::p_jinzhen_info>& feeds);
    void setMarkAndSelect(int needleId, bool selected);
    // The picked needles come back as copies, independent of the list's cells.
    std::vector<proto::p_jinzhen_info> GetSelectGoods() const;
    void onListItemSelected(items::XBagItem2* cell);
    void onButtonClickOk();

    CCXList* list() const { return _list; }

private:
    CCXList* _list = nullptr;
    XButton* _ok = nullptr;
    XTextNode* _title = nullptr;
    proto::p_jinzhen_info _levelled;
};

/// The feed picker order: fewer stars first, then the lower level, then the lower type id.
bool arrangeUp(const proto::p_jinzhen_info& a, const proto::p_jinzhen_info& b);

}  // namespace growth
