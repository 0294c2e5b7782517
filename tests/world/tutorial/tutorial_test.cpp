/*
 * Drives the tutorial's action queue and its numbered states by hand, with chosen frame times in
 * place of a running game. Actions enter through pushActionFunc and leave through update, which
 * also advances the sub-step of the current state. Tutorial is a singleton, so the fixture resets
 * it on both sides of a test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/tutorial/tutorial.h"

namespace {

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override { tutorial->reset(); }
    // An action may still be queued here, as the second one of the welcome test is. It refers to a
    // vector that is gone by now, so the reset has to come before another update.
    void TearDown() override { tutorial->reset(); }
    Tutorial* tutorial = Tutorial::Instance();
};

TEST_F(TutorialTest, QueuedActionsRunOneAFrameAtLeastATenthApartInOrder) {
    std::vector<int> ran;
    for (int i = 1; i <= 3; ++i) tutorial->pushActionFunc([&ran, i] { ran.push_back(i); });
    tutorial->update(0.05f);  // the timer was 0: the first runs and the next waits 0.1 s
    EXPECT_EQ(ran, std::vector<int>{1});
    tutorial->update(0.05f);
    EXPECT_EQ(ran, std::vector<int>{1});
    // 0.05 + 0.06 = 0.11 s since the first action, past the 0.1 s gap.
    tutorial->update(0.06f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    tutorial->update(0.2f);
    tutorial->update(0.2f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(TutorialTest, NothingRunsInTheWelcomeStateAndTheOldestRunsRightAfterIt) {
    std::vector<int> ran;
    tutorial->changeState(1);
    tutorial->pushActionFunc([&] { ran.push_back(1); });
    tutorial->pushActionFunc([&] { ran.push_back(2); });
    // 2.5 s is far more than the gap asks for, so it is the state that holds the queue back.
    for (int i = 0; i < 5; ++i) tutorial->update(0.5f);
    EXPECT_TRUE(ran.empty());
    tutorial->changeState(3);
    tutorial->update(0.01f);
    EXPECT_EQ(ran, std::vector<int>{1});
}

TEST_F(TutorialTest, AnActionMayQueueAnother) {
    std::vector<int> ran;
    tutorial->pushActionFunc([&] {
        ran.push_back(1);
        tutorial->pushActionFunc([&] { ran.push_back(2); });
    });
    tutorial->update(0.2f);
    tutorial->update(0.2f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(tutorial->queuedActions(), 0u);
}

TEST_F(TutorialTest, StatesAndRanges) {
    struct Case {
        int state, a, b;
        bool expected;
    };
    // With b = -1 the state must equal a; otherwise a to b is a range with both ends included. A
    // reversed range such as 4 to 2 matches nothing, not even its own ends.
    const Case cases[] = {{3, 3, -1, true}, {2, 3, -1, false}, {2, 2, 4, true}, {4, 2, 4, true},
                          {5, 2, 4, false}, {3, 4, 2, false},  {4, 4, 2, false}};
    for (const Case& c : cases) {
        tutorial->changeState(c.state);
        EXPECT_EQ(tutorial->isState(c.a, c.b), c.expected) << c.state << " " << c.a << " " << c.b;
    }
}

TEST_F(TutorialTest, ADoneStateMovesOnToTheNext) {
    tutorial->changeState(2);
    tutorial->update(0.1f);
    EXPECT_EQ(tutorial->subStep(), 1);
    tutorial->doneState();
    // doneState leaves the move to the next update: that one enters state 3 at sub-step 0, and the
    // one after it takes the first step.
    tutorial->update(0.1f);
    EXPECT_EQ(tutorial->state(), 3);
    EXPECT_EQ(tutorial->subStep(), 0);
    tutorial->update(0.1f);
    EXPECT_EQ(tutorial->subStep(), 1);
}

}  // namespace
