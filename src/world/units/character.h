#pragma once

#include <vector>

#include "protocol/messages/map_fight/p_map_role.h"
#include "world/units/moving_unit.h"

// Another player on the map, filled from the server's role record, and the base of the own character. Its name plate
// tells friend from foe under the PK rules and carries the small hit-point bar, the country flag, the brick grade,
// the PK sign, the family and the title or cabinet job; a stalling player shows the stall's sign and name instead.

namespace proto {
class p_map_role;
}

class XCharacter : public XRole {
public:
    XCharacter();
    ~XCharacter() override;

    bool canBeAttack() override;
    void showSelect(bool on) override;
    bool isShowBody() override;
    bool isShowName() override;
    void showName(int dy) override;
    void updateNameNode() override;
    void onStatusChange(int oldStatus, int newStatus) override;
    virtual void reset(proto::p_map_role* record);

    void showHpBox(int dy);
    void showPkPoint();
    void showCountry();
    void showBrick();
    void showFamily(int dy);
    void showTitle();
    void showStall(int dy);
    void showVip(int) {}

    /// The name colour by the PK rules as 0xRRGGBB.
    int nameColour() const;
    /// The ring `showSelect(true)` shows: 0 none, 1 neutral, 2 hostile.
    XSelectEffect selectRing();

    int country() const { return _country; }
    int teamId() const { return _teamId; }
    int familyId() const { return _familyId; }
    const std::string& familyName() const { return _familyName; }
    int familyPost() const { return _familyPost; }
    int pkMode() const { return _pkMode; }
    int pkValue() const { return _pkValue; }
    int brick() const { return _brick; }
    const std::string& stallName() const { return _stallName; }
    const std::vector<int>& titles() const { return _titles; }
    int cabinetJob() const { return _cabinetJob; }
    void setCabinetJob(int job) { _cabinetJob = job; }

protected:
    /// Takes the record's identity, level, name, hit points, mana, speed, buffs, stall and family, facing `dir`;
    /// the parts are redrawn when the name changes.
    void takeRecord(const proto::p_map_role& record, XDir dir);

    /// Removes a plate of the name node, when it exists.
    static void dropPlate(engine::Node*& plate);

    int _sex = 0;  // 1 and 3 male, 2 female
    std::string _stallName;
    std::string _familyName;
    std::string _spareText;
    int _familyId = 0;
    int _keptValue = 0;  // kept from the record as it came; nothing reads it yet
    int _pkMode = 0;
    int _pkValue = -1;
    int _country = 0;
    int _familyPost = 0;
    int _teamId = 0;
    int _cabinetJob = 0;
    int _brick = 0;
    engine::Node* _brickSprite = nullptr;
    engine::Node* _titleSprite = nullptr;
    engine::Node* _titleLabel = nullptr;
    engine::Node* _familyLabel = nullptr;
    engine::Node* _stallLabel = nullptr;
    engine::Node* _stallSign = nullptr;
    engine::Node* _pkSprite = nullptr;
    engine::Node* _countrySprite = nullptr;
    std::vector<int> _titles;
};

using XCharacterPtr = boost::intrusive_ptr<XCharacter>;
