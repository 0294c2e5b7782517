#pragma once

#include "world/map/point_2d.h"

class XGSprite;
class XMonster;
class XCollection;

// The searches with which the automatic battle and walks pick a unit: the nearest monster (of a kind) within the
// target reach, the nearest gather point of a kind, and the next enemy to switch to. Distances are in tiles; units
// are walked in id order, so on a tie the smaller id wins.

class SceneUnitSearcher {
public:
    /// The larger of the two axis distances.
    static int checkDistance(const XPoint2D& a, const XPoint2D& b);
    /// A living monster (of the kind, unless 0) within the configuration's target distance, nearest first.
    static XMonster* searchMonster(const XPoint2D& from, int kind);
    /// The nearest gather point of the kind, at any distance.
    static XCollection* searchCollection(const XPoint2D& from, int kind);
    /// The living monster nearest to the own character other than `current`; without one, the first living other
    /// player other than `current`.
    static XGSprite* searchOtherEmeny(const XGSprite* current);
};
