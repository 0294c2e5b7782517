#pragma once

#include <initializer_list>
#include <string>

#include "features/family/family/family_rules.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "ui/layer.h"

namespace engine {
class ProgressTimer;
}
class XRichEdit;
class XTextField;

// What the family screens share: the held family record and the own place in it, the names of posts, careers and
// countries, the colours of the member rows, and the bars, fields and editors the pages are built of.

namespace family {

inline constexpr engine::Color3B kHeadColour{255, 74, 3};
inline constexpr engine::Color3B kOwnColour{8, 211, 255};
inline constexpr engine::Color3B kOfflineColour{150, 150, 150};
inline constexpr engine::Color3B kYellow{255, 222, 0};
inline constexpr engine::Color3B kRed{255, 0, 0};
/// The colours of places 1, 2 and 3 of a ranking.
inline constexpr engine::Color3B kMedalColours[3] = {{255, 74, 3}, {188, 6, 255}, {1, 231, 44}};

/// The held family record, or null.
proto::m_family_info_toc* heldFamily();
/// The own role's id, family id, country and level.
int ownRoleId();
int ownFamilyId();
int ownCountry();
int ownLevel();
/// The own contribution (field 2 of the own membership); 0 without a record.
int ownContribution();

std::string postName(int memberLevel);
std::string careerName(int career);
std::string countryName(int country);

void paint(std::initializer_list<XTextNode*> labels, engine::Color3B colour);
/// A button shown disabled (its third picture) and not clickable, or enabled again.
void enable(XButton* button, bool enabled);

/// A horizontal bar of the fill picture, its lower-left corner at the point, filled from the left.
engine::ProgressTimer* addBar(XLayer* layer, const std::string& fill, engine::Vec2 at, int z = 2);
/// A one-line text field of the size and font size, at most `limit` characters.
XTextField* addField(XLayer* layer, engine::Size size, float fontSize, engine::Vec2 at, int limit,
                     engine::Color3B colour = engine::Color3B::WHITE);
/// A rich text box the player may type in unless read-only, holding at most `limit` characters.
XRichEdit* addEditor(XLayer* layer, const engine::Rect& area, unsigned fontSize, unsigned limit, bool readOnly);

/// Removes a page node and forgets it.
void dropPage(engine::Node*& page);

}  // namespace family
