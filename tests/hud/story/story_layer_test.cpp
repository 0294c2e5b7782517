// The story player: the event loop with its delays, the path rule, a failing script ending the story, skip and
// skip-all, the talk box and the typewriter; and the sample story played and skipped on the game scene.

#include <string>
#include <vector>

#include "foundation/text_conversion.h"
#include "hud/story/story_layer.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "story_fixture.h"
#include "world/units/object_manager.h"

namespace {

using story_testing::loggingStory;
using story_testing::StoryTest;

TEST(TypedPrefix, NeverShowsHalfADoubleByteCharacter) {
    const std::string text = UTF2GBK("A中B") + "C";  // A, lead, trail, B, C
    // The count is the index of the last byte to show, not a number of bytes: 0 shows "A" and 3
    // shows everything up to B. A count past the five bytes shows the whole text and stays as it
    // was, here 9.
    struct Step {
        int count;
        std::string shown;
        int countAfter;
    };
    const std::vector<Step> steps{
        {0, "A", 0},
        {1, UTF2GBK("A中"), 2},  // the lead byte at the count brings its second byte along
        {2, UTF2GBK("A中"), 2},
        {3, UTF2GBK("A中B"), 3},
        {9, text, 9},
    };
    for (const auto& step : steps) {
        // typedPrefix changes the count it is given, so it gets a copy and step.count stays intact
        // for the failure messages.
        int count = step.count;
        EXPECT_EQ(typedPrefix(text, count), step.shown) << step.count;
        EXPECT_EQ(count, step.countAfter) << step.count;
    }
}

TEST_F(StoryTest, EventsRunInOrderEachAfterItsDelayAndTheLoopStopsAfterTheLast) {
    enterGame();
    story().load(script("three", loggingStory(3, 0.5)));
    EXPECT_EQ(global("log"), "");
    driver.step();
    EXPECT_EQ(global("log"), "1,");  // the first event runs on the next frame
    // Thirteen frames cover one delay of half a second but not two, so exactly one more event may
    // appear in the log.
    driver.step(13);
    EXPECT_EQ(global("log"), "1,2,");
    driver.step(13);
    EXPECT_EQ(global("log"), "1,2,3,");
    // A long wait after the last event would show a fourth one, or a repeat, if the loop went on.
    driver.step(48);
    EXPECT_EQ(global("log"), "1,2,3,");
    EXPECT_EQ(story().getNumberOfRunningActions(), 0u);
    // Events count from 1, so after three of them the index rests at 4, one past the last.
    EXPECT_EQ(story()._eventIndex, 4);
}

TEST_F(StoryTest, AStoryWithoutEventsRunsNone) {
    enterGame();
    // The amount is read before any event runs: with 0, even event 1, which otherwise runs on the
    // next frame without waiting, must not start.
    story().load(script("empty", loggingStory(0, 1)));
    driver.step(24);
    EXPECT_EQ(global("log"), "");
}

TEST_F(StoryTest, OnlyRelativeScriptPathsWithoutParentStepsPlay) {
    enterGame();
    const std::string safe = script("safe", loggingStory(1, 0));
    // This story exists and could be found through the search path, so its refusal below comes
    // from lying outside "script/" and not from a missing file. The absolute path likewise names a
    // file that is really there.
    scripts.write("elsewhere.lua", loggingStory(1, 0));
    for (const std::string& path :
         {std::string("../script/test/safe.lua"), std::string("script/../script/test/safe.lua"),
          (scripts / "script/test/safe.lua").string(), std::string("elsewhere.lua"),
          std::string("script/test/safe.txt"), std::string("script\\test\\safe.lua"), std::string("")}) {
        story().load(path);
        driver.step();
        EXPECT_EQ(global("log"), "") << path;
    }
    // The same story under its proper path does run, which shows that the empty logs above come
    // from the paths and not from the story itself.
    story().load(safe);
    driver.step();
    EXPECT_EQ(global("log"), "1,");
}

TEST_F(StoryTest, AFailingScriptEndsTheStoryAndLeavesStoryMode) {
    enterGame();
    // Event 1 turns on story mode and the panel, so the failure in event 2 has something to undo.
    // The error is raised before the log line, hence the expected log is "1," and not "1,2,".
    const std::string enterThenFail =
        "function eventsAmount() return 3 end\n"
        "function eventDelayTime(i) return 0.2 end\n"
        "function parseEvent(i)\n"
        "  if i == 1 then XMainUI:Instance():setStoryMode(true); XStoryLayer:Instance():showStoryPanel(true) end\n"
        "  if i == 2 then error('the story broke') end\n"
        "  log = log .. i .. ','\n"
        "end\n";
    // The story before this one defined eventDelayTime in the same Lua engine. The empty log
    // expected here means that a story must not pick up a function left by its predecessor, and
    // that a missing delay stops it before event 1 runs.
    const std::string noDelays =
        "function eventsAmount() return 3 end\n"
        "function parseEvent(i) XMainUI:Instance():setStoryMode(true); log = log .. i .. ',' end\n";
    // A text where the amount should be a number has to end the story as an error does, before the
    // first event.
    const std::string notANumber =
        "function eventsAmount() return 'many' end\n"
        "function parseEvent(i) log = log .. i .. ',' end\n";
    struct Case {
        const char* name;
        std::string source;
        const char* log;
    };
    for (const Case& c :
         {Case{"failing", enterThenFail, "1,"}, Case{"nodelays", noDelays, ""}, Case{"notanumber", notANumber, ""},
          Case{"broken", "function eventsAmount( return 1 end", ""}}) {
        // The cases share one Lua engine and one layer, so the log of the case before has to be
        // emptied first.
        lua("log = ''");
        story().load(script(c.name, c.source));
        // Long enough for event 1, the 0.2 second wait and the failing event 2, so the checks see
        // the state after the story has ended.
        driver.step(24);
        EXPECT_EQ(global("log"), c.log) << c.name;
        EXPECT_FALSE(storyMode()) << c.name;
        EXPECT_FALSE(story().isVisible()) << c.name;
        EXPECT_FALSE(story()._bandTop->isVisible()) << c.name;
        EXPECT_EQ(story().getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(StoryTest, SkipGoesToTheNextEventAtOnceAndStopsTheTyping) {
    enterGame();
    // With ten seconds between events, event 2 can show up within these few frames only through a
    // skip. The extra code starts a typed line in each event, so there is typing to interrupt.
    story().load(script(
        "typed", loggingStory(3, 10, "; XStoryLayer:Instance():spritePearlTalk('Mo', 2, 'A long line to type')")));
    driver.step(3);
    EXPECT_FALSE(story()._typedText.empty());
    story().OnButtonClickSkip(nullptr);
    // Checked before the next frame: the skip itself drops the typed text, while the next event
    // follows one frame later and starts its own line.
    EXPECT_TRUE(story()._typedText.empty());
    driver.step();
    EXPECT_EQ(global("log"), "1,2,");
    story().OnButtonClickSkip(nullptr);
    driver.step();
    EXPECT_EQ(global("log"), "1,2,3,");
}

TEST_F(StoryTest, ALineOfTheSameSpeakerChangesOnlyTheText) {
    enterGame();
    story().showStoryPanel(true);
    story().spriteBustTalk("Mo", 2, "First line");
    EXPECT_GT(story()._spriteBust->getNumberOfRunningActions(), 0u);  // slides in
    // Gives the slide time to finish, so that the position noted next is the resting one.
    driver.step(24);
    const auto settled = story()._spriteBust->getPosition();
    story().spriteBustTalk("Mo", 2, "Second line");
    // Were the bust to slide in again for the same speaker, an action would be running here and
    // the position would have jumped to the start of the slide.
    EXPECT_EQ(story()._spriteBust->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(story()._spriteBust->getPosition(), settled);
    EXPECT_EQ(story()._labelContent->getString(), "Second line");

    // The player: own class bust and name. The role's name is the server's UTF-8, not a script's GBK text.
    XRoleCache::Instance()->_role.m_attr.m_role_name = "杰峰";
    story().spriteBustTalk("", 0, UTF2GBK("我来了"));
    // The name must reach the label unchanged while the line is converted from GBK; converting
    // both would garble a name that is already UTF-8.
    EXPECT_EQ(story()._labelName->getString(), "杰峰");
    EXPECT_EQ(story()._labelContent->getString(), "我来了");
    EXPECT_GT(story()._spriteBust->getNumberOfRunningActions(), 0u);
}

TEST_F(StoryTest, ThePearlLineTypesWholeCharactersAndEnds) {
    enterGame();
    story().showStoryPanel(true);
    story().spritePearlTalk("Mo", 2, UTF2GBK("雾起") + "!");
    // The first entry is taken before any frame has passed, so the list also proves that the line
    // starts out empty.
    std::vector<std::string> shown{story()._labelContent->getString()};
    for (int frame = 0; frame < 48; ++frame) {
        driver.step();
        const std::string now = story()._labelContent->getString();
        // Only changes are kept, so the result does not depend on how many frames a character
        // takes. Half of a two-byte character would show up as an additional entry.
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "雾", "雾起", "雾起!"}));
}

// The journey of a story played to its end and of one skipped, with the sample scripts on the game scene.
TEST_F(StoryTest, TheSampleStoryEntersStoryModeOnceAndLeavesItPlayedOrSkipped) {
    enterGame();
    ASSERT_TRUE(engine::LuaEngine::Instance()->executeScriptFile("script/storyfun.lua"));
    EXPECT_FALSE(storyMode());  // definitions only

    XMainUI::instance->loadStoryScript("script/story/mire_gate.lua");
    driver.step();
    EXPECT_TRUE(storyMode());
    EXPECT_TRUE(story().isVisible());
    EXPECT_NE(ObjectManager::Instance()->getStorySprite(9001), nullptr);
    EXPECT_TRUE(driver.waitFor([&] { return !storyMode(); }, 24 * 15, "the story's end"));
    EXPECT_EQ(ObjectManager::Instance()->getStorySprite(9001), nullptr);
    EXPECT_FALSE(story()._bandTop->isVisible());

    // The second run uses the same scene and script, so it also shows that a finished story leaves
    // nothing behind that keeps it from playing again.
    XMainUI::instance->loadStoryScript("script/story/mire_gate.lua");
    driver.step(30);
    ASSERT_TRUE(storyMode());
    driver.tapPicture("data/mainui/skipall1.png");
    // No frame is stepped between the tap and these checks by the test itself: skipping everything
    // has to clean up at once, sprites included.
    EXPECT_FALSE(storyMode());
    EXPECT_FALSE(story().isVisible());
    EXPECT_EQ(ObjectManager::Instance()->getStorySprite(9001), nullptr);
    // Waits out delays that the skipped story might still have had pending; a late event could
    // switch story mode back on.
    driver.step(24 * 12);
    EXPECT_FALSE(storyMode());  // nothing of the skipped story runs later
}

}  // namespace
