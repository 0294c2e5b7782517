#pragma once

#include "platform/engine/types.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "world/units/moving_unit.h"

// The units that stand on the ground and do not fight: dropped items and money, gather points, escort carts (which
// walk the server's moves), stalls, traps and seated role figures.

namespace proto {
class p_map_dropthing;
class p_map_collect;
class p_map_ybc;
class p_map_stall;
class p_map_trap;
class p_map_role;
}  // namespace proto

class DropThing : public XGSprite {
public:
    DropThing();
    ~DropThing() override;

    void reset(proto::p_map_dropthing* record);
    static std::string getItemName(const proto::p_map_dropthing* record);
    static int getURL(const proto::p_map_dropthing* record);
    /// The text-table id of a money amount's name.
    static int moneyTextId(int amount);

    proto::p_map_dropthing* record() const { return _record.get(); }
    bool pickable() const { return _pickable; }
    /// Where the name shows on the map, raised by `lift`; empty before the name is laid out.
    engine::Rect nameBox(float lift) const;
    /// Raises the name above its own place by `lift`, to keep clear of the names of drops close by.
    void liftName(float lift);

private:
    boost::intrusive_ptr<proto::p_map_dropthing> _record;
    bool _pickable = true;
};

class XCollection : public XGSprite {
public:
    XCollection();
    ~XCollection() override;

    void reset(proto::p_map_collect* record);
    bool onSelect(int x, int y) override;

    int gatherKind() const { return _gatherKind; }
    /// Seconds a gathering takes.
    int gatherTime() const { return _gatherTime; }
    int countryRule() const { return _countryRule; }

private:
    int _gatherKind = 0;
    int _gatherTime = 0;
    int _countryRule = 0;
};

class BiaoChe : public XRole {
public:
    BiaoChe();
    ~BiaoChe() override;

    void reset(proto::p_map_ybc* record);
    void showName(int dy) override;
    int colourGrade() const { return _colourGrade; }
    /// The name colour of a grade as 0xRRGGBB.
    static int gradeColour(int grade);

private:
    int _colourGrade = 0;
};

class Stall : public XGSprite {
public:
    Stall();
    ~Stall() override;
    void reset(proto::p_map_stall* record);
};

class Trap : public XGSprite {
public:
    Trap();
    ~Trap() override;
    void reset(proto::p_map_trap* record);
    bool onSelect(int, int) override { return false; }
    float scale() const { return _scale; }

private:
    float _scale = 1.0f;
};

class SettingRole : public XGSprite {
public:
    SettingRole();
    ~SettingRole() override;
    void reset(proto::p_map_role* record);
};
