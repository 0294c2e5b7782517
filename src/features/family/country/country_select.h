#pragma once

#include <array>

#include "ui/panel.h"

// The country choice: a role picks its country for the first time, changes it alone or changes it with its whole
// family. Countries the server has not opened and the own country cannot be taken. A choice sends the request of
// the mode and closes the dialog; the game reports the result.

class XButton;
class XTextNode;

namespace country {

/// The dialog's modes.
enum XCountrySelectType : int { kSelectFirst = 1, kSelectAlone = 2, kSelectFamily = 3 };

class XCountrySelect : public XPanel {
public:
    static constexpr PanelTag kTag = 60001;
    static XCountrySelect* create();
    XCountrySelect();
    bool init() override;

    void setType(int mode);
    void send_faction_select(int faction);
    void send_faction_single_change(int faction);
    void send_faction_family_change(int faction);
    void onButtonBeiSong();
    void onButtonXiXia();
    void onButtonDaLi();

    int mode() const { return _mode; }
    /// The country's button, picture and "not open" mark (faction 1 to 3).
    XButton* button(int faction) const { return _countries[index(faction)].button; }
    engine::Sprite* picture(int faction) const { return _countries[index(faction)].picture; }
    engine::Sprite* unopenMark(int faction) const { return _countries[index(faction)].unopen; }
    bool greyed(int faction) const { return _countries[index(faction)].greyed; }
    XTextNode* costLabel() const { return _cost; }

private:
    struct Country {
        XButton* button = nullptr;
        engine::Sprite* picture = nullptr;
        engine::Sprite* unopen = nullptr;
        bool greyed = false;
    };
    static std::size_t index(int faction) { return static_cast<std::size_t>(faction - 1); }
    void choose(int faction);
    void shut(int faction, bool markUnopen);

    int _mode = 0;
    engine::Sprite* _title = nullptr;
    XTextNode* _cost = nullptr;
    std::array<Country, 3> _countries{};
};

}  // namespace country
