// The hold-to-talk recording shared by the chat panel, the friend panel and the HUD: the reports of the voice
// library reach every holder, and only the holder that began the recording sends it.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "features/social/chat/voice_recorder.h"
#include "platform/engine/sprite.h"
#include "platform/voice/yv_platform.h"
#include "platform/voice/yv_tool_manager.h"

namespace {

// Counts uploads and answers each one before upload returns. The counter is raised first, so the
// first recording gets the address that ends in 1. Downloads report failure with an empty result.
class Store : public YVSDK::YVFileStore {
public:
    void upload(const std::string&, std::function<void(const std::string&)> done) override {
        ++stored;
        if (answers) done("http://127.0.0.1:8080/voice/clip?id=" + std::to_string(stored));
    }
    // While false, done is dropped without a call, so no clip address comes from the store and a
    // test can post an upload report of its own.
    bool answers = true;
    void download(const std::string&, std::function<void(bool, const std::string&)> done) override { done(false, {}); }
    int stored = 0;
};

struct Holder : XVoiceHolder {
    // The member recorder hides the base class function of that name, hence the qualified call.
    // The base is built before the members, so the recorder exists when the reference is bound.
    explicit Holder(engine::Vec2 at, Form form = Form::Channel)
        : XVoiceHolder(nullptr, form), recorder(*XVoiceHolder::recorder()) {
        parent = engine::Ptr<engine::Node>(engine::Node::create());
        button = engine::Sprite::create();
        // With the anchor in the corner, the position is the button's lower left corner: a button
        // at (300, 0) covers x from 300 to 400 and y from 0 to 80.
        button->setAnchorPoint({0, 0});
        button->setContentSize({100, 80});
        button->setPosition(at);
        parent->addChild(button);
        recorder.attach(button, "", "", nullptr, nullptr);
    }
    engine::Ptr<engine::Node> parent;
    engine::Sprite* button = nullptr;
    // Keeps each text the recorder hands over, so a test can count and compare them.
    void sendVoice(const std::string& text) override { sent.push_back(text); }
    std::vector<std::string> sent;
    XVoiceRecorder& recorder;
};

// Runs one round of the dispatcher. Each step of a recording needs its own round: the first after
// a release brings the stop, the next what follows from it.
void pump() {
    YVSDK::YVPlatform::getSingletonPtr()->getMsgDispatcher()->dispatch();
}

TEST(VoiceRecorder, OnlyTheHolderThatBeganARecordingSendsIt) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("voice_recorder_" + std::to_string(::getpid()));
    Store store;
    std::int64_t clock = 0;
    // The tool manager is a singleton, so what is set here outlasts the test unless it is taken
    // back at the end.
    auto& tools = *YVSDK::YVToolManager::getSingletonPtr();
    tools.setServiceUrl("http://127.0.0.1:8080/voice");
    tools.setWorkFolder(folder.string());
    tools.setStore(&store);
    // The clock stands still until the test moves it, which makes the recorded length exact. The
    // lambda refers to a local variable and has to be removed before that goes away.
    tools.setClock([&clock] { return clock; });
    {
        // The inner block destroys both holders while the store and the clock are still installed.
        Holder friends({0, 0});
        Holder chat({300, 0});
        ASSERT_FALSE(chat.recorder.touchBegan({10, 10})) << "outside its button";
        ASSERT_TRUE(friends.recorder.touchBegan({10, 10}));
        EXPECT_FALSE(friends.recorder.touchBegan({10, 10})) << "one recording at a time";
        clock += 1500;
        friends.recorder.touchMoved({500, 500});  // moving out stops and sends like a release
        EXPECT_FALSE(friends.recorder.recording());
        pump();  // stopped: the holder asks for the recognition
        pump();  // recognised and stored
        ASSERT_EQ(friends.sent.size(), 1u);
        // The clip ends in 1 as the store's first upload, and 1500 is the time the clock moved
        // between touch and stop.
        EXPECT_EQ(friends.sent[0], "|yv_voice_msg_|http://127.0.0.1:8080/voice/clip?id=1|1500|(voice)");
        EXPECT_TRUE(chat.sent.empty());

        // Too short a recording sends nothing.
        ASSERT_TRUE(chat.recorder.touchBegan({310, 10}));
        clock += 150;
        chat.recorder.touchEnded();
        pump();
        pump();
        EXPECT_TRUE(chat.sent.empty());
        // The count is still 1 from the first recording: the clip of 150 ms was not even uploaded.
        EXPECT_EQ(store.stored, 1);

        // A holder told to ignore its reports (the HUD under an open panel) sends nothing either.
        chat.recorder.ignoreReports = [] { return true; };
        // The recording still starts; ignoring the reports holds back the sending, not the touch.
        ASSERT_TRUE(chat.recorder.touchBegan({310, 10}));
        clock += 900;
        chat.recorder.touchEnded();
        pump();
        pump();
        EXPECT_TRUE(chat.sent.empty());
    }
    // Both settings refer to locals of this test, so they are cleared before the function returns.
    tools.setStore(nullptr);
    tools.setClock({});
    std::filesystem::remove_all(folder);
}

TEST(VoiceRecorder, AnUploadReportIsSentInTheHoldersFormWithTheRememberedLength) {
    const auto folder = std::filesystem::temp_directory_path() / ("voice_upload_" + std::to_string(::getpid()));
    Store store;
    store.answers = false;  // no recognition report: the upload report is the one that comes
    std::int64_t clock = 0;
    auto& tools = *YVSDK::YVToolManager::getSingletonPtr();
    tools.setServiceUrl("http://127.0.0.1:8080/voice");
    tools.setWorkFolder(folder.string());
    tools.setStore(&store);
    tools.setClock([&clock] { return clock; });
    auto* dispatcher = YVSDK::YVPlatform::getSingletonPtr()->getMsgDispatcher();
    // Each pass builds a new holder and destroys it at the end, so the second form starts with
    // nothing sent.
    for (const auto form : {XVoiceHolder::Form::Channel, XVoiceHolder::Form::Private}) {
        Holder holder({0, 0}, form);
        ASSERT_TRUE(holder.recorder.touchBegan({10, 10}));
        clock += 1200;
        holder.recorder.touchEnded();
        // Delivers the stop before the upload report is posted; the silent store adds nothing
        // after it.
        pump();
        auto upload = std::make_unique<YVSDK::UpLoadFileRespond>();
        upload->first = "http://127.0.0.1:8080/voice/clip?id=9";
        upload->second = "2";
        // The dispatcher takes over the report, and the holder sees it in the next round.
        dispatcher->post(std::move(upload));
        pump();
        ASSERT_EQ(holder.sent.size(), 1u);
        // The channel form begins with a bar and the private form does not. The report's second
        // value passes through unchanged, and the remembered 1200 ms follow it.
        EXPECT_EQ(holder.sent[0], std::string(form == XVoiceHolder::Form::Channel ? "|" : "") +
                                      "yv_voice_msg_|http://127.0.0.1:8080/voice/clip?id=9|2|1200");
        // Sending clears the remembered length, so it can't end up on a later report.
        EXPECT_EQ(holder.recorder.lengthMs(), 0);
    }
    tools.setStore(nullptr);
    tools.setClock({});
    std::filesystem::remove_all(folder);
}

}  // namespace
