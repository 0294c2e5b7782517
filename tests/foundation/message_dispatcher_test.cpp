/*
 * Checks how CMessageDispatcher calls receivers by message name, above all when the registrations
 * change while a dispatch is running. Receivers write to one journal, so a single comparison shows
 * both who was called and in what order. Their onCall hooks register, unregister or dispatch again
 * from inside a call.
 */
#include "foundation/message_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A receiver that notes each call in a shared journal.
struct Receiver {
    std::string name;
    std::vector<std::string>* journal;
    std::function<void()> onCall;

    void recv(void* data) {
        // The "+" marks a call that came with data, which shows whether the pointer given to
        // dispatchMsg arrived.
        journal->push_back(name + (data != nullptr ? "+" : ""));
        if (onCall) onCall();
    }
    void recvAgain(void*) { journal->push_back(name + " again"); }
};

class MessageDispatcherTest : public testing::Test {
protected:
    Receiver make(std::string name) { return Receiver{std::move(name), &journal, {}}; }
    // The dispatcher is given the address of r, and unregistering names the same address, so a
    // receiver must stay in place while it is registered.
    void listen(Receiver& r, const char* name = "m_test_toc") { dispatcher.registeMsg(name, &r, &Receiver::recv); }

    CMessageDispatcher dispatcher;
    std::vector<std::string> journal;
    int data = 0;
};

TEST_F(MessageDispatcherTest, CallsEachTargetOnceInRegistrationOrder) {
    auto a = make("a"), b = make("b");
    listen(a);
    listen(b);
    dispatcher.registeMsg("m_other_toc", &a, &Receiver::recvAgain);
    // The result tells that the name had receivers, not how many: two are called here and it is
    // still 1.
    EXPECT_EQ(dispatcher.dispatchMsg("m_test_toc", &data), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a+", "b+"}));

    // Registering again replaces the callback and moves the target to the end.
    journal.clear();
    dispatcher.registeMsg("m_test_toc", &a, &Receiver::recvAgain);
    dispatcher.dispatchMsg("m_test_toc", nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a again"}));
}

TEST_F(MessageDispatcherTest, ANameWithoutReceiversIsNotDispatched) {
    auto a = make("a");
    EXPECT_EQ(dispatcher.dispatchMsg("m_test_toc", nullptr), 0);
    dispatcher.registeMsg(nullptr, &a, &Receiver::recv);
    listen(a);
    // The address of journal serves only as a target that was never registered; a must stay
    // registered after this call.
    dispatcher.unregisteMsg("m_test_toc", &journal);  // not registered: nothing changes
    EXPECT_EQ(dispatcher.dispatchMsg("m_test_toc", nullptr), 1);
    dispatcher.unregisteMsg("m_test_toc", &a);
    EXPECT_EQ(dispatcher.dispatchMsg("m_test_toc", nullptr), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(MessageDispatcherTest, AReceiverMayRemoveItselfDuringADispatch) {
    auto a = make("a"), b = make("b");
    a.onCall = [&] { dispatcher.unregisteMsg("m_test_toc", &a); };
    listen(a);
    listen(b);
    dispatcher.dispatchMsg("m_test_toc", nullptr);
    dispatcher.dispatchMsg("m_test_toc", nullptr);
    // The first dispatch still goes on to b after a has removed itself; the second finds only b.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(MessageDispatcherTest, AReceiverRemovedBeforeItsTurnIsNotCalled) {
    // a closes the panel c, which is registered after it; b re-registers c under the same name.
    auto a = make("a"), b = make("b"), c = make("c"), d = make("d");
    a.onCall = [&] { dispatcher.unregisteMsg("m_test_toc", &c); };
    b.onCall = [&] { listen(d); };
    for (auto* r : {&a, &b, &c}) listen(*r);
    dispatcher.dispatchMsg("m_test_toc", nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));  // d was added during the dispatch

    journal.clear();
    // The list is now a, b, d, since c was removed in the first round. Taking b out and adding it
    // again puts it behind d, and this dispatch passes it over.
    a.onCall = [&] {
        dispatcher.unregisteMsg("m_test_toc", &b);
        listen(b);  // a new registration: not part of this dispatch either
    };
    b.onCall = nullptr;
    dispatcher.dispatchMsg("m_test_toc", nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "d"}));
}

TEST_F(MessageDispatcherTest, ADispatchInsideADispatchSeesTheSameRemovals) {
    auto a = make("a"), b = make("b"), event = make("event");
    event.onCall = [&] { dispatcher.unregisteMsg("m_test_toc", &b); };
    // The inner dispatch runs under another name while the outer one still has b ahead of it. The
    // removal made inside must reach the outer walk, so b never enters the journal.
    a.onCall = [&] { dispatcher.dispatchMsg("event_money_change", nullptr); };
    listen(a);
    listen(b);
    listen(event, "event_money_change");
    dispatcher.dispatchMsg("m_test_toc", nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "event"}));
}

TEST(MessageDispatcher, TheClientHasOneDispatcher) {
    // Both calls must give the same pointer. The tests above use a dispatcher of their own, so
    // their registrations do not end up in this shared one.
    EXPECT_EQ(CMessageDispatcher::Instance(), CMessageDispatcher::Instance());
}

}  // namespace
