#pragma once

#include "ui/layer.h"

class XRichEdit;

// The activity page of the family hub: the family's three activities on the left and the chosen one on the right,
// with the way to it; the contest has the player's own score and the way to the family rankings.

namespace family {

enum XFamilyActivityItemType : int { kActivityMissions = 0, kActivityHunt = 1, kActivityContest = 2 };

class XFamilyActivityItem : public XCommonSelectLayer {
public:
    static XFamilyActivityItem* create();
    int _kind = -1;
};

class XFamilyActivityCollect : public XLayer {
public:
    static XFamilyActivityCollect* create();
    bool init() override;
    void setType(int kind);
    void onButtonGoto();

    int kind() const { return _kind; }

private:
    int _kind = -1;
    engine::Sprite* _title = nullptr;
    XRichEdit* _lines[2] = {};
};

class XFamilyActivityPK : public XLayer {
public:
    static XFamilyActivityPK* create();
    bool init() override;
    void onButtonGoto();
    void onButtonRank();

    XTextNode* scoreLabel() const { return _score; }

private:
    XTextNode* _score = nullptr;
};

class XFamilyActivity : public XLayer {
public:
    static XFamilyActivity* create();
    XFamilyActivity();
    ~XFamilyActivity() override;
    bool init() override;
    void setSelect(int index);
    void onListItemSelected(XFamilyActivityItem* row);

    engine::Node* shownPage() const { return _page; }

private:
    CCXList* _list = nullptr;
    engine::Node* _page = nullptr;
};

}  // namespace family
