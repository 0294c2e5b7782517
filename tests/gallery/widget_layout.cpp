// The layouts that players found wrong, held on the gallery's screens with their sample data: pictures that lay
// over each other, texts under a button, a badge, an icon or a plate, a figure off its bar, a button off its card,
// goods hidden under their veil, member rows whose texts touch their frame. ctest runs these in the 960 x 640 window
// and again in 1280 x 720.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "features/activities/rankings/rank_rows.h"
#include "features/family/family/family_members.h"
#include "features/items/item_cells.h"
#include "gallery/gallery.h"
#include "gallery/label_layout.h"
#include "hud/widgets/icon_links.h"
#include "hud/widgets/role_head.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/sprite.h"
#include "support/driver.h"
#include "support/node_finder.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/list.h"
#include "ui/tab_button.h"
#include "ui/text_node.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

// Gathers, in the order of the walk, the nodes that show and are a T or of a class derived from
// it. The result is empty when there are none, so callers check its size before they rely on it.
// The pointers belong to the node tree and hold while the screen is up.
template <class T>
std::vector<T*> nodesOf(engine::Node& root) {
    std::vector<T*> found;
    forEachNode(root, [&](engine::Node& node) {
        if (auto* typed = dynamic_cast<T*>(&node); typed && isShown(node)) found.push_back(typed);
    });
    return found;
}

// Words a box for failure messages: the corner with the smallest x and y, then the size, with
// fractions cut off. A box from x 10.7 to 30.2 is given as 10 with a width of 19, so a miss of
// less than a point may not show in the figures.
std::string where(const engine::Rect& r) {
    return "(" + std::to_string(int(r.getMinX())) + "," + std::to_string(int(r.getMinY())) + " " +
           std::to_string(int(r.size.width)) + "x" + std::to_string(int(r.size.height)) + ")";
}

/// The two boxes share more than a point or two of each side.
bool meet(const engine::Rect& a, const engine::Rect& b) {
    // The smaller upper end less the larger lower end is the shared length, negative when the
    // boxes lie apart. Boxes at x 0 to 100 and 98 to 150 share 2 and do not meet; from 97 they
    // share 3 and do, if their heights overlap by more than 2 as well.
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > 2 &&
           std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > 2;
}

// Allows one point of slack at each edge: in an outer box from 0 to 100, an inner one may run from
// -1 to 101. Asked both ways round, it tells that two boxes are equal to a point. It is not the
// opposite of meet(): a box that lies partly on another is neither inside it nor clear of it.
bool within(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - 1 && inner.getMaxX() <= outer.getMaxX() + 1 &&
           inner.getMinY() >= outer.getMinY() - 1 && inner.getMaxY() <= outer.getMaxY() + 1;
}

/// The pictures that show whose file `picks` chooses.
std::vector<engine::Node*> picturesWhere(engine::Node& root, const std::function<bool(const std::string&)>& picks) {
    std::vector<engine::Node*> found;
    forEachNode(root, [&](engine::Node& node) {
        const auto file = pictureFileOf(node);
        // Nodes that draw no picture give no file, so that is tested before `picks` gets the name.
        // A node without width covers nothing and is left out.
        if (file && isShown(node) && node.getContentSize().width > 0 && picks(*file)) found.push_back(&node);
    });
    return found;
}

// Searching backwards from position 0 can match at the very start and nowhere else, so this is a
// test for a beginning. "namebg.png" therefore does not take "data/commonui/namebg.png". A full
// file name serves as a prefix too.
std::vector<engine::Node*> picturesStartingWith(engine::Node& root, const std::string& prefix) {
    return picturesWhere(root, [&](const std::string& file) { return file.rfind(prefix, 0) == 0; });
}

/// No picture of the one list lies over one of the other, and each list has at least one.
void keepApart(const std::vector<engine::Node*>& these, const std::vector<engine::Node*>& those) {
    // Without these two checks a renamed or hidden picture would leave the loops nothing to
    // compare, and the case would pass.
    EXPECT_FALSE(these.empty());
    EXPECT_FALSE(those.empty());
    for (const auto* a : these) {
        for (const auto* b : those)
            EXPECT_FALSE(meet(windowBox(*a), windowBox(*b)))
                << where(windowBox(*a)) << " over " << where(windowBox(*b));
    }
}

// Gives the nearest button around a node, or null when there is none. The search starts at the
// parent, so a node that is itself a button does not count as its own.
const engine::Node* buttonOf(const engine::Node& node) {
    for (const engine::Node* n = node.getParent(); n; n = n->getParent())
        if (dynamic_cast<const XButton*>(n)) return n;
    return nullptr;
}

/// Every text that shows lies either wholly on the picture (its caption) or off it; the texts of the picture's own
/// button are its own. Returns how many texts lie on it.
int textsOnOrOff(engine::Node& root, const engine::Node& picture) {
    const auto box = windowBox(picture);
    // Null when the picture is not part of a button.
    const auto* button = buttonOf(picture);
    int on = 0;
    forEachNode(root, [&](engine::Node& node) {
        const auto text = textOf(node);
        if (!text || text->empty() || !isShown(node) || node.getContentSize().width <= 0) return;
        // The engine's label inside a text node is that node's text.
        if (dynamic_cast<const XTextNode*>(node.getParent())) return;
        // The first half of the condition matters: for a picture outside a button both sides would
        // be null for each text outside a button, and those texts would be skipped as if they were
        // the picture's own.
        if (button && buttonOf(node) == button) return;
        const auto textBox = windowBox(node);
        // This has to be asked before meet(), since a caption that lies wholly on the picture also
        // meets it and would be reported.
        if (within(textBox, box)) {
            ++on;
        } else {
            EXPECT_FALSE(meet(textBox, box)) << *text << " " << where(textBox) << " under " << where(box);
        }
    });
    // Callers compare the count with 1 for a plate that carries a name and with 0 for badges, arts
    // and buttons. So a stray text wholly on the picture shows up in the count, and one lying
    // partly on it in the check above.
    return on;
}

// For screens that show exactly one role head. The result is a reference and cannot stand for a
// missing head, so a case may use this just on a screen that has one.
XRoleheadLayer& roleHead(engine::Node& root) {
    const auto heads = nodesOf<XRoleheadLayer>(root);
    EXPECT_EQ(heads.size(), 1u);
    return *heads.front();
}

/// The boost page's cost box (a stretched shared frame) ends left of the page's main button.
void costBoxKeepsOffItsButton(engine::Node& root, const std::string& button) {
    const auto boxes = findNodes(root, {.picture = "data/commonui/di3.png"});
    ASSERT_EQ(boxes.size(), 1u);
    // The picture's file changes with the button's state, so it is picked by its start and its
    // length. "data/equipboost/levelup/levelup" has 31 characters and the digit with ".png" adds
    // 5, so a file of 36 characters is taken and a longer one with the same start is not.
    int buttons = 0;
    forEachNode(root, [&](engine::Node& node) {
        const auto file = pictureFileOf(node);
        // The button's pictures are the name and its state's digit: "levelup1.png" to "levelup3.png".
        if (!isShown(node) || !file || file->size() != button.size() + 5 || file->rfind(button, 0) != 0) return;
        ++buttons;
        EXPECT_FALSE(meet(windowBox(*boxes[0]), windowBox(node)))
            << where(windowBox(*boxes[0])) << " under " << *file << " " << where(windowBox(node));
    });
    // One state's picture shows at a time. A count of 0 would mean that nothing was compared with
    // the box.
    EXPECT_EQ(buttons, 1);
}

/// The text lies on the plate, clear of its rounded ends.
void textStaysOnPlate(engine::Node& root, const std::string& plate, const std::string& text) {
    const auto plates = findNodes(root, {.picture = plate});
    ASSERT_EQ(plates.size(), 1u);
    const auto box = windowBox(*plates[0]);
    // Takes 8 points off each end and leaves the height: a plate from x 100 to 300 gives 108 to
    // 292. With the slack of within(), the text may start at 107 and end at 293.
    const engine::Rect inner{box.getMinX() + 8, box.getMinY(), box.size.width - 16, box.size.height};
    int found = 0;
    for (const auto* label : nodesOf<XTextNode>(root)) {
        if (label->getString() != text) continue;
        // The text is matched to the plate by a point just inside its left edge at half its
        // height. A text that starts on the plate and runs off its right end is therefore still
        // found, and then fails the check.
        const auto shown = windowBox(*label);
        if (!box.containsPoint({shown.getMinX() + 1, shown.getMidY()})) continue;  // the same name elsewhere
        ++found;
        EXPECT_TRUE(within(shown, inner)) << where(shown) << " off " << where(inner);
    }
    EXPECT_EQ(found, 1);
}

/// The red dot of each tab lies clear of the caption drawn in the middle of the tab's picture, which takes the
/// given shares of the tab's width and height; at least `least` dots.
void tabDotsKeepOffTheirCaptions(engine::Node& root, int least, float wide = 0.56f, float high = 0.6f) {
    int dots = 0;
    for (auto* dot : findNodes(root, {.picture = "data/commonui/info.png"})) {
        // Dots on anything that is not a button are passed over and not counted.
        auto* tab = dynamic_cast<XButton*>(dot->getParent());
        if (!tab) continue;
        ++dots;
        const auto box = windowBox(*tab);
        // The caption is taken as a box centred in the tab. With the default shares, a tab of 100
        // x 50 at the origin gives x 22 to 78 and y 10 to 40, and the dot has to stay out of that.
        const engine::Rect caption{box.getMinX() + box.size.width * (1 - wide) / 2,
                                   box.getMinY() + box.size.height * (1 - high) / 2, box.size.width * wide,
                                   box.size.height * high};
        EXPECT_FALSE(meet(windowBox(*dot), caption)) << where(windowBox(*dot)) << " over " << where(caption);
    }
    EXPECT_GE(dots, least);
}

/// The own role's name plate, over its head, keeps off the HUD's top icons and below their top row.
void ownPlateKeepsOffTheTopIcons(engine::Node& root) {
    // The plate comes from the own character in the object manager; the node tree is searched for
    // the icons alone.
    auto* own = ObjectManager::Instance()->getMyCharacter();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->nameLabel(), nullptr);
    const auto plate = windowBox(*own->nameLabel());
    std::vector<engine::Rect> icons;
    for (auto* bar : nodesOf<XIconLinksLayer>(root)) {
        forEachNode(*bar, [&](engine::Node& node) {
            if (dynamic_cast<XButton*>(&node) && isShown(node)) icons.push_back(windowBox(node));
        });
    }
    // Without icons `top` would stay 0 and the row's edge below would mean nothing, so the check
    // stops here when there are too few.
    ASSERT_GE(icons.size(), 5u);
    float top = 0;
    for (const auto& icon : icons) top = std::max(top, icon.getMaxY());
    // The top row's lower edge; window y grows upwards. A second row, below it at the right, may stand level with
    // the plate.
    float topRow = top;
    // An icon belongs to the top row when its upper edge is less than 40 below the highest one.
    // With upper edges at 630 and 560 the limit is 590: the first counts and the second does not.
    // If the first is 60 high, the row ends at 570.
    for (const auto& icon : icons)
        if (icon.getMaxY() > top - 40) topRow = std::min(topRow, icon.getMinY());
    EXPECT_LE(plate.getMaxY(), topRow) << where(plate) << " up among the icons, whose top row ends at " << topRow;
    // The check above covers the top row; this one also catches an icon of a lower row that stands
    // level with the plate.
    for (const auto& icon : icons) EXPECT_FALSE(meet(plate, icon)) << where(plate) << " under " << where(icon);
}

struct LayoutCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores, as GoogleTest demands.
    std::string name;
    /// The gallery screen it is held on.
    std::string screen;
    // Gets the root of the scene once the screen is up. It returns nothing, which the ASSERT
    // macros need, as they leave the function with a plain return.
    std::function<void(engine::Node& root)> check;
};

// GoogleTest finds this through the parameter's namespace and prints the case by name; without it
// a failure would show the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

// Each entry becomes a test of its own: a name, the screen to put up and the check to run on it.
// Several entries may use one screen, since it is put up anew for each. Many checks first count
// what they found, so that a change to the sample data shows as a failure and not as an empty
// loop.
const std::vector<LayoutCase> kCases = {
    {"RoleHeadFiguresStandInTheMiddleOfTheirBarsOverATrack", "hud_role_head",
     [](engine::Node& root) {
         for (const auto& [bar, figure] : roleHead(root).bars()) {
             const auto barBox = windowBox(*bar);
             const auto figureBox = windowBox(*figure);
             SCOPED_TRACE(figure->getString());
             EXPECT_NEAR(figureBox.getMidX(), barBox.getMidX(), 2) << where(figureBox) << " on " << where(barBox);
             EXPECT_NEAR(figureBox.getMidY(), barBox.getMidY(), 2) << where(figureBox) << " on " << where(barBox);
             // This box has the figure's width but the bar's height, so just the figure's ends are
             // tested. Digits taller than the bar are allowed.
             EXPECT_TRUE(
                 within({figureBox.getMinX(), barBox.getMinY(), figureBox.size.width, barBox.size.height}, barBox))
                 << where(figureBox) << " runs past " << where(barBox);
             // The whole length of the bar shows, also where it is not filled.
             bool track = false;
             // The track is a sibling drawn before the bar, hence the lower z order, whose box
             // equals the bar's to within a point on each edge. A longer or shorter picture behind
             // the bar does not count.
             for (const auto& sibling : bar->getParent()->getChildren()) {
                 if (sibling.get() != bar && sibling->getLocalZOrder() < bar->getLocalZOrder() && isShown(*sibling) &&
                     within(windowBox(*sibling), barBox) && within(barBox, windowBox(*sibling)))
                     track = true;
             }
             EXPECT_TRUE(track) << "no track under the bar " << where(barBox);
         }
     }},
    {"ThePkButtonKeepsOffTheBattlePowerAndItsGlow", "hud_role_head",
     [](engine::Node& root) {
         auto& head = roleHead(root);
         ASSERT_TRUE(isShown(*head.pkModeButton())) << "the sample role is past the PK gate";
         // The glow has to exist and to show: keeping clear of something that is not on the screen
         // would prove nothing.
         ASSERT_NE(head.powerGlow(), nullptr);
         ASSERT_TRUE(isShown(*head.powerGlow()));
         const auto pk = windowBox(*head.pkModeButton());
         for (const engine::Node* power : {head.powerGlow(), head.powerFigure()})
             EXPECT_FALSE(meet(pk, windowBox(*power))) << where(pk) << " over " << where(windowBox(*power));
         EXPECT_FALSE(meet(pk, windowBox(*head.countryButton())));
     }},
    {"TheNewFunctionButtonStandsOnItsCard", "hud_new_function",
     [](engine::Node& root) {
         const auto cards = findNodes(root, {.picture = "data/newfunc/bg.png"});
         const auto buttons = findNodes(root, {.picture = "data/dungeon/jhll/exit1.png"});
         // Exactly one of each, so that the first entries are the card and the button that belong
         // together.
         ASSERT_EQ(cards.size(), 1u);
         ASSERT_EQ(buttons.size(), 1u);
         const auto card = windowBox(*cards[0]);
         EXPECT_TRUE(within(windowBox(*buttons[0]), card)) << where(windowBox(*buttons[0])) << " off " << where(card);
     }},
    {"TheSuitsMissingPiecesShowUnderTheirVeil", "items_equip_details_suit",
     [](engine::Node& root) {
         const auto veils = findNodes(root, {.picture = "data/commonui/mc.png"});
         ASSERT_FALSE(veils.empty()) << "the sample suit has pieces that are not worn";
         // This is the opacity as it reaches the screen, on a scale up to 255. At 160 the veil
         // covers about 63 percent, which leaves the goods visible beneath it.
         for (const auto* veil : veils) EXPECT_LE(veil->getDisplayedOpacity(), 160) << "the veil hides the goods";
     }},
    {"TheCharactersSuitListShowsItsMissingPieces", "character_suits",
     [](engine::Node& root) {
         const auto veils = findNodes(root, {.picture = "data/commonui/mc.png"});
         ASSERT_FALSE(veils.empty());
         // The same limit as for the suit in the equipment details, held on a second screen that
         // draws the veil.
         for (const auto* veil : veils) EXPECT_LE(veil->getDisplayedOpacity(), 160);
     }},
    {"FamilyMemberTextsKeepInsideTheRowsFrameAndApart", "family_members",
     [](engine::Node& root) {
         // The row's frame starts 12 in from each end and its inner rule lies 8 further in.
         constexpr float kInner = 20;
         const auto rows = nodesOf<family::XFamilyRoleListItem>(root);
         ASSERT_GE(rows.size(), 5u);
         for (auto* row : rows) {
             const float width = row->getContentSize().width;
             std::vector<engine::Rect> boxes;
             // Each text is compared with those already in `boxes`, so each pair is looked at
             // once. Columns without a text are passed over, as they draw nothing that could
             // touch.
             for (int column = 0; column < 9; ++column) {
                 auto* label = row->label(column);
                 if (label->getString().empty()) continue;
                 // This box is in the coordinates of the label's parent, not of the window. There
                 // the row runs from 0 to its width, which is why kInner can be compared with it
                 // directly.
                 const auto box = label->getBoundingBox();
                 EXPECT_GE(box.getMinX(), kInner) << label->getString();
                 EXPECT_LE(box.getMaxX(), width - kInner) << label->getString();
                 // Unlike meet(), this gives no slack: an overlap of a single point fails too.
                 for (const auto& other : boxes) EXPECT_FALSE(box.intersectsRect(other)) << label->getString();
                 boxes.push_back(box);
             }
         }
     }},
    {"TheMapChangeSplashPortraitKeepsOffTheTipsBoard", "hud_map_change_splash",
     [](engine::Node& root) {
         const auto boards = findNodes(root, {.picture = "update.png"});
         ASSERT_EQ(boards.size(), 1u);
         const auto board = windowBox(*boards[0]);
         int portraits = 0;
         forEachNode(root, [&](engine::Node& node) {
             const auto file = pictureFileOf(node);
             // The portrait is known by its folder, so the case holds whichever bust the screen
             // draws.
             if (!isShown(node) || !file || file->rfind("data/uiframe/bust/", 0) != 0) return;
             ++portraits;
             EXPECT_FALSE(meet(windowBox(node), board)) << where(windowBox(node)) << " under " << where(board);
         });
         EXPECT_EQ(portraits, 1);
     }},
    {"TheResourceCheckPortraitKeepsOffTheTipsBoardAndTheNamePlate", "shell_res_check",
     [](engine::Node& root) {
         const auto portraits = picturesStartingWith(root, "data/uiframe/bust/");
         // The portrait is held against its two neighbours in turn, and keepApart() also fails if
         // one of the three pictures is not drawn.
         keepApart(portraits, picturesStartingWith(root, "update.png"));
         keepApart(portraits, picturesStartingWith(root, "namebg.png"));
     }},
    {"TheStallsNamePlateHoldsTheNameAndKeepsOffTheFigures", "commerce_stall_browser",
     [](engine::Node& root) {
         const auto plates = picturesStartingWith(root, "data/bag/imgname.png");
         ASSERT_EQ(plates.size(), 1u);
         // The one text allowed on the plate is the name. A figure wholly on it makes the count 2,
         // and one partly on it fails inside textsOnOrOff().
         EXPECT_EQ(textsOnOrOff(root, *plates[0]), 1);
     }},
    {"TheNeedlesGrowthButtonKeepsOffItsNamePlate", "growth_needle_bag",
     [](engine::Node& root) {
         const auto plates = picturesStartingWith(root, "data/bag/imgname.png");
         keepApart(picturesStartingWith(root, "data/roleboost/jingmai/growup1.png"), plates);
         // When no plate was found keepApart() has already failed, and this loop has nothing to
         // do.
         for (const auto* plate : plates) EXPECT_EQ(textsOnOrOff(root, *plate), 1);
     }},
    {"TheRefinedNeedlesNameKeepsOffItsCell", "growth_needle_level_up",
     [](engine::Node& root) {
         const auto names = findNodes(root, {.text = "Iron Pin"});
         ASSERT_FALSE(names.empty());
         const auto cells = nodesOf<items::XBagItem>(root);
         ASSERT_FALSE(cells.empty());
         // The name may show more than once, so each place where it stands is held against each
         // cell.
         for (const auto* name : names) {
             for (const auto* cell : cells)
                 EXPECT_FALSE(meet(windowBox(*name), windowBox(*cell)))
                     << where(windowBox(*name)) << " under " << where(windowBox(*cell));
         }
     }},
    {"TheMentalArtsTotalsKeepOffTheArtsOfTheRing", "growth_mental_arts",
     [](engine::Node& root) {
         // The file xinfa.png starts like the arts' files but is not one of them, so it is taken
         // out by its full name. Left in, it would raise the count above the 8 expected below.
         const auto arts = picturesWhere(root, [](const std::string& file) {
             return file.rfind("data/roleboost/xinfa/xinfa", 0) == 0 && file != "data/roleboost/xinfa/xinfa.png";
         });
         ASSERT_EQ(arts.size(), 8u);
         for (const auto* art : arts) EXPECT_EQ(textsOnOrOff(root, *art), 0);
     }},
    {"TheTeamsGoalKeepsOffItsApplyButton", "team_quick_team",
     [](engine::Node& root) {
         const auto buttons = picturesStartingWith(root, "data/team/fastteam/29.png");
         ASSERT_EQ(buttons.size(), 3u);
         // A caption inside the button itself is not counted, so 0 means that no text from outside
         // the button lies on it.
         for (const auto* button : buttons) EXPECT_EQ(textsOnOrOff(root, *button), 0);
     }},
    {"ThePieceRowsTextsKeepOffTheirBadge", "items_fragments_split",
     [](engine::Node& root) {
         // The prefix takes in the badges whichever picture of this group they draw.
         const auto badges = picturesStartingWith(root, "data/piece/spr");
         ASSERT_FALSE(badges.empty());
         for (const auto* badge : badges) EXPECT_EQ(textsOnOrOff(root, *badge), 0);
     }},
    {"TheTargetFrameKeepsOffTheIconRowAndHoldsItsTexts", "hud_playing_target",
     [](engine::Node& root) {
         const auto frames = findNodes(root, {.picture = "data_uiframe_mainui_target.png"});
         ASSERT_EQ(frames.size(), 1u);
         std::vector<engine::Node*> icons;
         // The picture's name is made from each word, "map" giving "data_uiframe_mainui_map1.png".
         // Not all eight need to show: a word without a match adds nothing, and the check below
         // asks for five.
         for (const char* icon : {"map", "mail", "charge", "daily", "guide", "activy", "tomorrow", "shared"}) {
             for (auto* node : findNodes(root, {.picture = "data_uiframe_mainui_" + std::string(icon) + "1.png"}))
                 icons.push_back(node);
         }
         ASSERT_GE(icons.size(), 5u) << "a full first row";
         keepApart(frames, icons);
         const auto frame = windowBox(*frames[0]);
         // The case relies on the role head listing the target's bar last, after the own role's.
         const auto target = roleHead(root).bars().back();
         // The bar and the figure are of different classes, and a list in braces needs one type,
         // hence the casts to the common base.
         for (const engine::Node* part :
              {static_cast<const engine::Node*>(target.bar), static_cast<const engine::Node*>(target.figure)})
             EXPECT_TRUE(within(windowBox(*part), frame)) << where(windowBox(*part)) << " off " << where(frame);
         const auto names = findNodes(root, {.text = "Mu Qingshan"});
         ASSERT_FALSE(names.empty());
         // Each text with this name has to lie in the frame, so the sample screen must not show it
         // anywhere else.
         for (auto* name : names)
             EXPECT_TRUE(within(windowBox(*name), frame)) << where(windowBox(*name)) << " off " << where(frame);
     }},
    {"RankingTextsKeepOffEachOther", "rank_arena",
     [](engine::Node& root) {
         const auto rows = nodesOf<activities::XRankRow>(root);
         ASSERT_GE(rows.size(), 5u);
         for (const auto* row : rows) {
             const auto& labels = row->labels();
             // Starts at 1 to compare each label with the one before it, which takes the labels to
             // be listed from left to right.
             for (std::size_t i = 1; i < labels.size(); ++i) {
                 const auto left = labels[i - 1]->getBoundingBox();
                 const auto right = labels[i]->getBoundingBox();
                 // An empty label takes both of its pairs out of the check: with the second of
                 // three empty, neither 1 and 2 nor 2 and 3 are compared.
                 if (labels[i - 1]->getString().empty() || labels[i]->getString().empty()) continue;
                 // The gap between neighbours: a text ending at 100 needs the next to start at 104
                 // or later. Texts that overlap give a negative gap and fail as well.
                 EXPECT_GE(right.getMinX() - left.getMaxX(), 4)
                     << labels[i - 1]->getString() << " | " << labels[i]->getString();
             }
         }
     }},
    {"MailTabsRedDotsKeepOffTheirCaptions", "mail_social_gift",
     [](engine::Node& root) { tabDotsKeepOffTheirCaptions(root, 2); }},
    {"TheFamilyApplicationsTabsRedDotKeepsOffItsCaption", "family_member_applications",
     // "Applications" fills the width of its tab.
     [](engine::Node& root) { tabDotsKeepOffTheirCaptions(root, 1, 0.8f, 0.36f); }},
    {"TheFriendChatsMicrophoneKeepsOffItsTextBox", "friend_panel",
     [](engine::Node& root) {
         const auto microphones = picturesStartingWith(root, "data/chat/mc1.png");
         const auto boxes = nodesOf<XEditBox>(root);
         ASSERT_EQ(microphones.size(), 1u);
         ASSERT_EQ(boxes.size(), 1u);
         const auto microphone = windowBox(*microphones[0]);
         const auto box = windowBox(*boxes[0]);
         EXPECT_FALSE(meet(microphone, box)) << where(microphone) << " over " << where(box);
     }},
    {"TheMapNameBannerKeepsOffTheHudsIconsAndRoleHead", "hud_map_name_banner",
     [](engine::Node& root) {
         const auto banners = picturesStartingWith(root, "data/npc/name.png");
         ASSERT_EQ(banners.size(), 1u);
         const auto banner = windowBox(*banners[0]);
         int icons = 0;
         for (auto* bar : nodesOf<XIconLinksLayer>(root)) {
             forEachNode(*bar, [&](engine::Node& node) {
                 if (!dynamic_cast<XButton*>(&node) || !isShown(node)) return;
                 ++icons;
                 EXPECT_FALSE(meet(banner, windowBox(node))) << where(banner) << " over " << where(windowBox(node));
             });
         }
         EXPECT_GE(icons, 5);
         // The head is measured by its background picture, because the layer's own box need not
         // match what is drawn.
         const auto heads = findNodes(roleHead(root), {.picture = "data_uiframe_mainui_role.png"});
         ASSERT_EQ(heads.size(), 1u);
         const auto head = windowBox(*heads[0]);
         EXPECT_FALSE(meet(banner, head)) << where(banner) << " over the role head " << where(head);
     }},
    {"SkillKindsKeepOnTheirPlates", "character_skills",
     [](engine::Node& root) {
         int plates = 0;
         for (auto* plate : findNodes(root, {.picture = "data/skill/type.png"})) {
             const auto plateBox = windowBox(*plate);
             // The kind's text is a sibling of the plate and not its child, so it is looked for
             // among the children of the plate's parent.
             for (const auto& sibling : plate->getParent()->getChildren()) {
                 auto* kind = dynamic_cast<XTextNode*>(sibling.get());
                 if (!kind || kind->getString().empty()) continue;
                 const auto box = windowBox(*kind);
                 // The middle of the text decides whether it belongs to this plate. On a plate
                 // from x 0 to 60, a text from 5 to 70 has its middle at 37.5, so it is taken and
                 // then fails for running past the end.
                 if (!plateBox.containsPoint({box.getMidX(), box.getMidY()})) continue;
                 ++plates;
                 EXPECT_TRUE(within(box, plateBox))
                     << kind->getString() << " " << where(box) << " on " << where(plateBox);
             }
         }
         EXPECT_GE(plates, 3);
     }},
    {"TheLoadingSpinnerKeepsOffThePortraitItsNameAndTheTips", "hud_loading",
     [](engine::Node& root) {
         const auto spinners = findNodes(root, {.picture = "data/loginui/loading.png"});
         ASSERT_EQ(spinners.size(), 1u);
         // Round: its box while it turns is the box of the unturned picture.
         const auto size = spinners[0]->getContentSize();
         // The position is in the parent's coordinates, so the parent converts it. It is taken as
         // the middle of the picture: a centre at 480, 320 and a size of 80 x 80 give a box from
         // 440, 280.
         const auto centre = spinners[0]->getParent()->convertToWorldSpace(spinners[0]->getPosition());
         const engine::Rect spinner{centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
         int neighbours = 0;
         forEachNode(root, [&](engine::Node& node) {
             const auto file = pictureFileOf(node);
             if (!isShown(node) || !file) return;
             if (file->rfind("data/uiframe/bust/", 0) != 0 && *file != "namebg.png" && *file != "update.png") return;
             ++neighbours;
             EXPECT_FALSE(meet(spinner, windowBox(node)))
                 << where(spinner) << " over " << *file << " " << where(windowBox(node));
         });
         // The portrait, its name plate and the tips board, one of each.
         EXPECT_EQ(neighbours, 3);
     }},
    {"FamilyRecordTextsKeepOffTheirRowsBorder", "family_member_records",
     [](engine::Node& root) {
         int texts = 0;
         for (auto* frame : findNodes(root, {.picture = "data/family/member/rbg.png"})) {
             const auto box = windowBox(*frame);
             // The texts are not children of the frame's picture, so the walk starts at its
             // parent, which holds the row.
             forEachNode(*frame->getParent(), [&](engine::Node& node) {
                 const auto text = textOf(node);
                 if (!isShown(node) || !text || text->empty() || node.getContentSize().width <= 0) return;
                 ++texts;
                 // The frame's border and its inner rule take the first 10 points of each end.
                 EXPECT_GE(windowBox(node).getMinX(), box.getMinX() + 12) << *text;
                 // Both ends keep 2 points more than the border and its rule take: in a frame from
                 // x 0 to 400 the texts have to lie between 12 and 388.
                 EXPECT_LE(windowBox(node).getMaxX(), box.getMaxX() - 12) << *text;
             });
         }
         EXPECT_GE(texts, 5);
     }},
    {"TheBossVictoryLightTurnsBehindTheScoreBoard", "arena_boss_result",
     [](engine::Node& root) {
         // In drawing order: the light, then the board, then the board's texts.
         int light = -1, board = -1, damage = -1, order = 0;
         // Hidden nodes are counted as well, so the numbers are places in the whole walk and can
         // be compared with each other. A part that does not show keeps its -1.
         forEachNode(root, [&](engine::Node& node) {
             ++order;
             if (!isShown(node)) return;
             if (drawsPicture(node, "data/dungeon/fyzq/roll.png")) light = order;
             if (drawsPicture(node, "data/dungeon/fyzq/attr_di.png")) board = order;
             // A node without text gives an empty optional, which is unequal to the word, so no
             // test for a value is needed.
             if (textOf(node) == "Damage") damage = order;
         });
         // The board needs no such check: if it kept its -1, the comparison with the light below
         // would fail.
         ASSERT_GT(light, 0);
         ASSERT_GT(damage, 0);
         EXPECT_LT(light, board);
         EXPECT_LT(board, damage);
     }},
    {"TheQualityUpCostBoxEndsLeftOfRaise", "items_boost_quality_up",
     [](engine::Node& root) { costBoxKeepsOffItsButton(root, "data/equipboost/qualityup/upquility"); }},
    {"TheLevelUpCostBoxEndsLeftOfLevelUp", "items_boost_level_up",
     [](engine::Node& root) { costBoxKeepsOffItsButton(root, "data/equipboost/levelup/levelup"); }},
    {"TheSweepTokensNameStaysOnItsPlate", "dungeon_sweep_token",
     [](engine::Node& root) { textStaysOnPlate(root, "data/commonui/namebg.png", "Sweep Token"); }},
    {"TheStoryMapsPrizeTextKeepsOffClaim", "dungeon_story_map",
     [](engine::Node& root) {
         std::vector<engine::Rect> claims;
         forEachNode(root, [&](engine::Node& node) {
             const auto file = pictureFileOf(node);
             if (isShown(node) && file && file->rfind("data/dungeon/jhll/geted", 0) == 0)
                 claims.push_back(windowBox(node));
         });
         // One button to claim with, so that the row meant below is certain.
         ASSERT_EQ(claims.size(), 1u);
         // The texts of the claim button's row end short of it: nearer than 10 points, one reads as running under it.
         const auto claim = claims[0];
         int texts = 0;
         for (const auto* label : nodesOf<XTextNode>(root)) {
             const auto box = windowBox(*label);
             // Keeps the texts level with the button that start left of it. Those wholly above or
             // below belong to other rows, and those starting at or beyond its left edge include
             // its own caption.
             if (label->getString().empty() || box.getMaxY() < claim.getMinY() || box.getMinY() > claim.getMaxY() ||
                 box.getMinX() >= claim.getMinX())
                 continue;
             ++texts;
             // With the button starting at x 700, a text may end at 690 but not at 691. One that
             // runs under the button gives a negative distance and fails too.
             EXPECT_GE(claim.getMinX() - box.getMaxX(), 10)
                 << label->getString() << " " << where(box) << " under " << where(claim);
         }
         EXPECT_GE(texts, 3);
     }},
    {"TheChatsGearCellsShowWholeInTheirList", "chat_insert_gear",
     [](engine::Node& root) {
         int cells = 0;
         for (auto* list : nodesOf<CCXList>(root)) {
             // The area is the list's own box in the window, so the sample's cells have to fit in
             // it without scrolling.
             const auto area = windowBox(*list);
             for (int i = 0; i < list->size(); ++i) {
                 auto* cell = dynamic_cast<items::XBagItem*>(list->getItem(i));
                 if (!cell) continue;
                 ++cells;
                 // The cell's pictures are measured one by one, since a sprite can reach past the
                 // box of the cell that holds it.
                 forEachNode(*cell, [&](engine::Node& node) {
                     if (!isShown(node) || !dynamic_cast<engine::Sprite*>(&node)) return;
                     EXPECT_TRUE(within(windowBox(node), area)) << where(windowBox(node)) << " past " << where(area);
                 });
             }
         }
         EXPECT_GE(cells, 5) << "the sample role wears gear and its bag holds more";
     }},
    {"TheInviteTabsKeepOffTheCloseButton", "phone_invite_rewards",
     [](engine::Node& root) {
         const auto closes = findNodes(root, {.picture = "data/commonui/close1.png"});
         ASSERT_EQ(closes.size(), 1u);
         const auto close = windowBox(*closes[0]);
         const auto tabs = nodesOf<XTabButton>(root);
         // The check below measures from a tab's right edge to the button's left edge, so it also
         // demands that the tabs stand to the left of the button.
         ASSERT_EQ(tabs.size(), 4u);
         // Two pictures that touch read as one lying under the other.
         for (const auto* tab : tabs)
             EXPECT_GE(close.getMinX() - windowBox(*tab).getMaxX(), 8) << where(windowBox(*tab)) << " " << where(close);
     }},
    {"NamesOfRolesOnOneSpotKeepOffEachOther", "hud_village_shared_spot",
     [](engine::Node&) {
         auto* units = ObjectManager::Instance();
         // The names are taken from the object manager and not from the scene's root, which is why
         // the parameter has no name. The own character is added by itself, ahead of the other
         // roles.
         std::vector<const engine::Node*> names{units->getMyCharacter()->nameLabel()};
         for (const auto& [id, other] : units->characters()) names.push_back(other->nameLabel());
         // The own name and those of two other roles.
         ASSERT_EQ(names.size(), 3u);
         // Compares each pair once: 0 with 1, 0 with 2 and 1 with 2.
         for (std::size_t a = 0; a < names.size(); ++a) {
             ASSERT_NE(names[a], nullptr);
             for (std::size_t b = a + 1; b < names.size(); ++b)
                 EXPECT_FALSE(meet(windowBox(*names[a]), windowBox(*names[b])))
                     << where(windowBox(*names[a])) << " over " << where(windowBox(*names[b]));
         }
     }},
    {"TheOwnNamePlateKeepsOffTheHudsTopIcons", "hud_village", ownPlateKeepsOffTheTopIcons},
    {"TheOwnNamePlateKeepsOffTheHudsTopIconsAtTheMapsTopEdge", "hud_village_north_edge", ownPlateKeepsOffTheTopIcons},
};

class GalleryLayout : public ::testing::TestWithParam<LayoutCase> {};

// Puts up the case's screen with a driver of its own, so that cases share no driver, and then runs
// the check on the finished scene. If the screen cannot be put up the test ends there, since the
// check would have no scene to look at.
TEST_P(GalleryLayout, Holds) {
    const auto& c = GetParam();
    Driver driver;
    ASSERT_TRUE(putUpScreen(driver, c.screen)) << c.screen;
    c.check(*driver.scene());
}

// Uses the case's name in place of a number, which gives tests such as
// Screens/GalleryLayout.Holds/RankingTextsKeepOffEachOther that can be run singly with a filter.
INSTANTIATE_TEST_SUITE_P(Screens, GalleryLayout, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mirewood_test
