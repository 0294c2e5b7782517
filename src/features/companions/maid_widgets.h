#pragma once

#include <array>
#include <functional>
#include <string>

#include "ui/layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class ProgressTimer;
}  // namespace engine
class XAniButton;
namespace data {
struct XMaidData;
}  // namespace data

// The pieces every maid screen repeats: the maid's picture and quality frame, the star row, the element button
// with its bonus tip, the interaction button and the friendship row of a detail, the growth bars, quality colours and
// the grey drawing of a maid not owned.

namespace companions {

inline constexpr int kStarCount = 5;
inline constexpr engine::Color3B kGreen{0, 255, 18};
inline constexpr engine::Color3B kGrey{150, 150, 150};
inline constexpr engine::Color3B kYellow{255, 230, 0};

/// The quality frame of a maid not owned, or of a level the table lacks.
inline constexpr const char* kFirstQualityFrame = "data/maid/img/q1.png";

std::string maidPicture(int img);
std::string maidQualityFrame(int quality);
/// The colour of a quality (XBagCache::qualityColor).
engine::Color3B qualityRgb(int quality);
/// The colour of a 0xRRGGBB number of the tables.
engine::Color3B tableRgb(int colour);
/// The colour of a line's rate (GetColorByRate).
engine::Color3B rateRgb(int rate);
/// The name of one of the five bonus attributes (1, 5, 7, 9, 11); empty for another.
std::string bonusTypeName(int type);
/// Draws the node and what it holds with the grey shader.
void drawGrey(engine::Node* node);

/// The five tabs of a maid's detail (info, level-up, grow-up, wash, where-to-get) along the top, each with its
/// disabled picture; `onSelect` gets the page number 1 to 5.
XTabHost* addMaidTabs(XLayer* parent, std::function<void(int)> onSelect);

/// A touch listener ahead of every widget that lets each touch go on: the owner's ccxTouchBegan and ccxTouchMoved
/// hear a finger that moves over the cards, which still take their taps. It listens only while the panel of the
/// tag is the front one and the owner is shown; the owner removes it with removeAhead when it goes.
engine::Ptr<engine::EventListenerTouchOneByOne> listenAhead(XControl* owner, int panelTag);
void removeAhead(engine::Ptr<engine::EventListenerTouchOneByOne>& listener);

/// Five star sprites in a row, the first at `first`, each `step` further.
std::array<engine::Sprite*, kStarCount> addStarRow(engine::Node* parent, const std::string& picture, engine::Vec2 first,
                                                   float step, float scale = 1.0f);
/// Shows stars 1..count, hides the others.
void showStars(const std::array<engine::Sprite*, kStarCount>& stars, int count);

/// A text at a place that stands above the bars and pictures of its parent.
XTextNode* addMaidText(engine::Node* parent, const std::string& text, engine::Vec2 at, float size = 22,
                       engine::Color3B colour = engine::Color3B::WHITE, engine::Vec2 anchor = {0, 0});

/// A bar of a background with a fill growing from the left, at a place (lower-left corner).
engine::ProgressTimer* addBar(engine::Node* parent, engine::Vec2 at, const std::string& background,
                              const std::string& fill, float percent);

/// The element button of a maid ("data/maid/five/btn<attrib>1.png", pressed "...2.png").
XButton* makeElementButton(int attrib, std::function<void()> onClick);

/// The face of a maid's card in a list, the own player's or another's: the quality frame, the picture, the stars,
/// the name and the description, and the element button once dressed.
struct MaidCardFace {
    engine::Sprite* quality = nullptr;
    engine::Sprite* picture = nullptr;
    std::array<engine::Sprite*, kStarCount> stars{};
    XTextNode* name = nullptr;
    XTextNode* desc = nullptr;
    XButton* element = nullptr;
};
/// Puts a maid on a card's face: her quality frame, a new picture, her name, description and stars, and a new
/// element button.
void dressCardFace(XLayer* card, MaidCardFace& face, const data::XMaidData& maid, const std::string& frame,
                   std::function<void()> onElement);

/// A maid's portrait on the left of her detail: the quality frame and the picture, both scaled, and the star row.
struct MaidPortrait {
    engine::Sprite* quality = nullptr;
    engine::Sprite* picture = nullptr;
    std::array<engine::Sprite*, kStarCount> stars{};
};
MaidPortrait addMaidPortrait(XLayer* parent);

/// The interaction button of a maid's detail, its lower-left corner at `at`.
XAniButton* addInteractButton(XLayer* parent, engine::Vec2 at, std::function<void()> onTap);

/// The element button of a maid's detail above her portrait, made at the first call and kept after.
void placeElementButton(XLayer* parent, XButton*& button, int attrib, std::function<void()> onClick);

/// The friendship row under a maid's portrait: the caption, the standing's name, the bar with its heart and the
/// number on the bar.
struct FriendshipRow {
    XTextNode* standing = nullptr;
    engine::ProgressTimer* bar = nullptr;
    XTextNode* number = nullptr;
};
FriendshipRow addFriendshipRow(XLayer* parent, const std::string& standing, const std::string& fill, float percent,
                               const std::string& number);

/// The element tip: the button is disabled and pressed while a pop-up at `at` of `parent` shows the element's
/// bonus; after 2 s it fades out in 2 s, the button comes back and the pop-up goes. Nothing without an element.
void showElementTip(engine::Node* parent, XButton* button, int maidId, engine::Vec2 at);

}  // namespace companions
