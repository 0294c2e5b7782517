#pragma once

#include <array>
#include <vector>

#include "protocol/messages/maid_pet/m_nvpu_xilian_save_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_toc.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/layer.h"

class XCheckBox;

namespace proto {
class m_nvpu_xilian_toc;
class m_nvpu_xilian_save_toc;
class p_nvpu_info;
}  // namespace proto

// The wash page of the maid detail: the maid's wash lines with their locks, each against its cap and coloured by
// how near it comes; a wash rolls new values for the lines not locked, shown beside the current ones until they
// are kept or washed again. Each locked line raises the silver price.

namespace companions {

class XMaidWashPage : public XLayer {
public:
    static constexpr int kRows = 5;
    static XMaidWashPage* create();
    XMaidWashPage();
    bool init() override;

    void reset();
    void UpDataUI(const proto::p_nvpu_info& maid);
    void UpdateMoney();
    void OnCheckBoxSelect();
    void OnButtonClickXiLian();
    void OnButtonClickReXilian();
    void OnButtonClickRetaion();
    void send_nvpu_xilian();
    void send_nvpu_xilian_save();
    void recv_nvpu_xilian(const proto::m_nvpu_xilian_toc& reply);
    void recv_nvpu_xilian_save(const proto::m_nvpu_xilian_save_toc& reply);

    const std::vector<int>& locks() const { return _locks; }
    bool pending() const { return _pending; }
    int price() const { return _price; }
    XCheckBox* lockBox(int row) const { return _boxes[static_cast<std::size_t>(row)]; }
    XTextNode* valueLabel(int row) const { return _values[static_cast<std::size_t>(row)]; }
    XTextNode* resultLabel(int row) const { return _resultValues[static_cast<std::size_t>(row)]; }
    XButton* washButton() const { return _wash; }
    XButton* keepButton() const { return _keep; }

private:
    void applyReply(const proto::p_nvpu_info& maid);

    // The maid is looked up by id on each use: a new maid list replaces the records under the page.
    int _maidId = 0;
    std::vector<int> _locks;
    std::vector<int> _activeLines;
    bool _pending = false;
    int _price = 0;
    std::array<XCheckBox*, kRows> _boxes{};
    std::array<XTextNode*, kRows> _names{}, _values{}, _caps{}, _resultNames{}, _resultValues{};
    XButton* _wash = nullptr;
    XButton* _rewash = nullptr;
    XButton* _keep = nullptr;
    engine::Node* _cost = nullptr;
    XTextNode* _costLabel = nullptr;
};

}  // namespace companions
