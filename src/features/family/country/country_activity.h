#pragma once

#include <string>

#include "ui/layer.h"

// The country activities page of the country panel: the six activities in a list on the left and the chosen one's
// page on the right. Five pages are alike (a picture, two texts of the country table and a go button that runs the
// own country's link); the treasure page lists the two other countries, each with its own link.

class CCXList;
class XButton;
class XRichEdit;

namespace country {

inline constexpr int kActivities = 6;

class XCountryActivity : public XLayer {
public:
    static XCountryActivity* create();
    bool init() override;

    /// Selects an activity row (0 to 5), which shows its page.
    void setSelect(int index);
    void onListItemSelected(engine::Node* row, int index);

    CCXList* list() const { return _list; }
    engine::Node* page() const { return _page; }
    const std::string& frameImage() const { return _frameImage; }

private:
    CCXList* _list = nullptr;
    engine::Node* _page = nullptr;
    std::string _frameImage;
};

/// A row of the activity list.
class XCountryActivityItem : public XCommonSelectLayer {
public:
    static XCountryActivityItem* create(int index);
    int index() const { return _index; }

private:
    int _index = 0;
};

/// One of the five alike pages: its index in the activity table (1 to 5).
class XCountryActivityPage : public XLayer {
public:
    static XCountryActivityPage* create(int index);
    explicit XCountryActivityPage(int index) : _index(index) {}
    bool init() override;
    /// Runs the activity's link of the own country; a role without a country gets nothing.
    void onButtonGoto();

    int index() const { return _index; }

private:
    int _index;
};

// The five alike pages by their activities.
class XCountryActivityGQCH : public XCountryActivityPage {
public:
    XCountryActivityGQCH() : XCountryActivityPage(1) {}
};
class XCountryActivitySWGT : public XCountryActivityPage {
public:
    XCountryActivitySWGT() : XCountryActivityPage(2) {}
};
class XCountryActivityJSMY : public XCountryActivityPage {
public:
    XCountryActivityJSMY() : XCountryActivityPage(3) {}
};
class XCountryActivityBCDQ : public XCountryActivityPage {
public:
    XCountryActivityBCDQ() : XCountryActivityPage(4) {}
};
class XCountryActivityCTQB : public XCountryActivityPage {
public:
    XCountryActivityCTQB() : XCountryActivityPage(5) {}
};

/// The treasure page: the two other countries with their figure and a go button each.
class XCountryActivityTMBZ : public XLayer {
public:
    static XCountryActivityTMBZ* create();
    bool init() override;
    /// Runs the treasure link of the button's country (its tag, 1 to 3).
    void onButtonGoto(int country);

    XButton* goButton(int row) const { return _go[row]; }

private:
    XButton* _go[2] = {nullptr, nullptr};
};

}  // namespace country
