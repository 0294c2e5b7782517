/*
 * Checks that a subscription lasts as long as the object that owns it. A page holds its
 * XSubscriptions as a member and is itself held by reference count; the number dispatchMsg returns
 * shows whether a handler is still registered.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ui/subscription.h"

namespace {

struct m_gift_info_toc {
    static constexpr const char* kName = "m_gift_info_toc";
    int level = 0;
};

struct Page : iPtr {
    explicit Page(CMessageDispatcher* d) : subs(this, d) {}
    void recv_gift_info(const m_gift_info_toc& m) { levels.push_back(m.level); }
    XSubscriptions subs;
    std::vector<int> levels;
};

TEST(Subscriptions, TypedRegistrationEndsWithItsOwner) {
    CMessageDispatcher dispatcher;
    m_gift_info_toc message{.level = 7};
    {
        boost::intrusive_ptr<Page> page(new Page(&dispatcher));
        listenWith(page->subs, page.get(), &Page::recv_gift_info);
        EXPECT_EQ(dispatcher.dispatchMsg("m_gift_info_toc", &message), 1);
        // The handler still counts as reached, but levels gains no second entry.
        EXPECT_EQ(dispatcher.dispatchMsg("m_gift_info_toc", nullptr), 1);  // null data is not delivered
        EXPECT_EQ(page->levels, std::vector<int>{7});
    }
    // The block's end released the only reference to the page, and its registration went with it.
    EXPECT_EQ(dispatcher.dispatchMsg("m_gift_info_toc", &message), 0);
}

TEST(Subscriptions, OwnerLetGoInsideItsCallbackLivesToTheEnd) {
    CMessageDispatcher dispatcher;
    boost::intrusive_ptr<Page> page(new Page(&dispatcher));
    bool alive_after = false;
    Page* raw = page.get();
    page->subs.on("event_close", [&](void*) {
        page.reset();                         // the last outside holder lets go
        // Reads through the raw pointer, since page is already null here.
        alive_after = raw->subs.size() == 1;  // still safe: held for the call
    });
    dispatcher.dispatchMsg("event_close", nullptr);
    EXPECT_TRUE(alive_after);
    // The hold lasted only for the call, so the page and its handler are now gone.
    EXPECT_EQ(dispatcher.dispatchMsg("event_close", nullptr), 0);
}

}  // namespace
