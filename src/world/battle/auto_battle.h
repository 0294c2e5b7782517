#pragma once

#include <cstdint>
#include <functional>

#include "world/map/way_point.h"
#include "world/units/my_character.h"

// The own character's automatic battle and walks: the 200 ms attack loop with its target search and its
// once-every-5-seconds request for monsters, the attack with its range check, delay and skill choice, potions,
// following a target, the map-change and teleport requests, and the walks to NPCs, monsters, gather points, stalls,
// meditation tiles and tiles, on this map or across maps.

class XAutoBattle : public XOwnCharacterDriver {
public:
    static XAutoBattle* Instance();

    void autoAtacck(MyCharacter& c, float dt) override;
    void autoTackMedicine(MyCharacter& c, float dt) override;
    void autoPetAtacck(MyCharacter& c, float dt) override;
    void autoFollow(MyCharacter& c) override;
    void dpadAttack(MyCharacter& c, int skillId) override;
    void beginAttack(MyCharacter& c, XGSprite* target, int skillId, bool fromPad) override;
    void useSkill(MyCharacter& c, int skillId, XGSprite* target, XPoint2D point, bool fromPad) override;
    int getHookSkill(MyCharacter& c) override;
    void changeTarget(MyCharacter& c) override;
    void runToNpc(MyCharacter& c, XNpc* npc) override;
    void runToNpc(MyCharacter& c, int npcId, int mapId) override;
    void runToMonster(MyCharacter& c, int kind, int x, int y, int mapId) override;
    void runToCollect(MyCharacter& c, XCollection* point) override;
    void runToCollect(MyCharacter& c, int kind, int x, int y) override;
    void runToStall(MyCharacter& c, XCharacter* owner) override;
    void runToStall(MyCharacter& c, int map, int x, int y) override;
    void runToRoleBoost(MyCharacter& c, int map, int x, int y) override;
    void runToMapTile(MyCharacter& c, int map, int x, int y) override;
    void transfer(MyCharacter& c, int map, int x, int y, int kind) override;
    void send_map_change_map(MyCharacter& c, int x, int y, int targetMap) override;
    void clearRoute(MyCharacter& c) override;
    /// The server refused the last attack sent (out of its reach, or not to be fought): the first refusal walks right
    /// up to the target before the next attack, a second one from there leaves it for another foe a while, so that the
    /// same refused attack is not sent again and again.
    void attackRefused(MyCharacter& c);

    /// The map of a record's per-country list for a walk (-1 the own country's, 0 this map or an enemy's, else
    /// that map); 0 when there is nowhere to go.
    int destinationMap(const std::vector<int>& perCountry, int mapId);

    /// Milliseconds and seconds of the clock; the system's unless a test sets another.
    void setClock(std::function<std::int64_t()> millis) { _millis = std::move(millis); }
    void setRandom(std::function<long()> random) { _random = std::move(random); }
    /// Forgets the loop's timing.
    void reset();

private:
    XAutoBattle() = default;
    std::int64_t nowMs() const;
    int randomBelow(int bound) const;
    /// Walks to the final way point across maps.
    void routeTo(MyCharacter& c, const XWayPoint& final);

    /// A unit by its kind and id: ids of different kinds may meet.
    struct UnitKey {
        int kind = -1;
        int id = 0;
        bool operator==(const UnitKey&) const = default;
    };
    static UnitKey keyOf(const XGSprite& unit);
    /// The next foe instead of one left alone; null when there is none.
    XGSprite* otherThanGivenUp(XGSprite* found) const;

    std::int64_t _lastLoop = 0;
    std::int64_t _lastFindMonster = 0;  // seconds
    UnitKey _attacked;                  // the target of the last attack sent
    UnitKey _closeIn;                   // refused once: walked right up to
    UnitKey _givenUp;                   // refused from right beside it as well
    std::int64_t _givenUpAt = 0;        // when: it is left alone for a while
    std::function<std::int64_t()> _millis;
    std::function<long()> _random;
};
