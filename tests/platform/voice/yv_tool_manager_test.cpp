// The voice tools: recordings of the held length from the record source or the tone, stored on the voice service and
// fetched back only from there into cache files named by the tools, with the reports handed to the listeners at the
// next pump.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <unistd.h>

#include "platform/voice/yv_platform.h"
#include "platform/voice/yv_tool_manager.h"

namespace {

// Keeps clips in memory and calls done before returning, so a test never has to wait for the
// store.
class FakeStore : public YVSDK::YVFileStore {
public:
    void upload(const std::string& bytes, std::function<void(const std::string&)> done) override {
        // Ids count up from 1, because next is raised before use; the first upload of a test is
        // therefore clip?id=1, and next is always the id of the newest clip.
        clips[++next] = bytes;
        done("http://127.0.0.1:8080/voice/clip?id=" + std::to_string(next));
    }
    void download(const std::string& url, std::function<void(bool, const std::string&)> done) override {
        // Noted before the lookup, so fetched counts attempts, including those for clips that do
        // not exist.
        fetched.push_back(url);
        const auto id = std::stoi(url.substr(url.find('=') + 1));
        const auto it = clips.find(id);
        done(it != clips.end(), it != clips.end() ? it->second : std::string{});
    }
    std::map<int, std::string> clips;
    std::vector<std::string> fetched;
    int next = 0;
};

class YVToolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = (std::filesystem::temp_directory_path() / ("voice_tools_" + std::to_string(::getpid()))).string();
        // The tools are a singleton and outlive the fixture, so whatever is set here has to be
        // undone in TearDown().
        auto& t = tools();
        t.setServiceUrl("http://127.0.0.1:8080/voice");
        t.setWorkFolder(folder);
        t.setStore(&store);
        t.setClock([this] { return clock; });
        // Nothing is really played: the file name is noted and the ended callback kept in end,
        // which a test calls to let the play finish.
        t.setPlayer(
            [this](const std::string& file, int, std::function<void()> ended) {
                played.push_back(file);
                end = std::move(ended);
            },
            [] {});
        for (const int command : {YVSDK::kRecordStopNotify, YVSDK::kSpeechStopRespond, YVSDK::kStartPlayVoiceRespond})
            dispatcher()->registerMsg(command, this, [this](YVSDK::YVMessage* m) { keep(m); });
    }
    // Stops the play while this test's player is still installed, then takes away the listeners,
    // store, player and clock. These point into the fixture, and the singletons would otherwise
    // keep them after it is gone.
    void TearDown() override {
        auto& t = tools();
        t.stopPlay();
        for (const int command : {YVSDK::kRecordStopNotify, YVSDK::kSpeechStopRespond, YVSDK::kStartPlayVoiceRespond})
            dispatcher()->unregisterMsg(command, this);
        t.setRecordSource(nullptr);
        t.setStore(nullptr);
        t.setPlayer({}, {});
        t.setClock({});
        std::filesystem::remove_all(folder);
    }
    static YVSDK::YVToolManager& tools() { return *YVSDK::YVToolManager::getSingletonPtr(); }
    static YVSDK::YVMsgDispatcher* dispatcher() { return YVSDK::YVPlatform::getSingletonPtr()->getMsgDispatcher(); }
    static void pump() { dispatcher()->dispatch(); }
    // Keeps copies, since the message belongs to the dispatcher. The casts give null for other
    // types, so commands lists all reports heard while stopped and speeches hold just their own
    // kind.
    void keep(YVSDK::YVMessage* m) {
        commands.push_back(m->command);
        if (auto* stop = dynamic_cast<YVSDK::RecordStopNotify*>(m)) stopped.push_back(*stop);
        if (auto* speech = dynamic_cast<YVSDK::SpeechStopRespond*>(m)) speeches.push_back(*speech);
    }

    std::string folder;
    FakeStore store;
    // In milliseconds, and moved by the tests alone, so a recording's length is exact.
    std::int64_t clock = 1000;
    std::vector<int> commands;
    std::vector<YVSDK::RecordStopNotify> stopped;
    std::vector<YVSDK::SpeechStopRespond> speeches;
    std::vector<std::string> played;
    std::function<void()> end;
};

TEST_F(YVToolManagerTest, AHeldRecordingIsStoredOnTheServiceAndPlayedBackFromItsCache) {
    tools().startRecord();
    // The length is the clock's difference between start and stop: 3500 - 1000 = 2500 ms.
    clock += 2500;
    tools().stopRecord();
    EXPECT_TRUE(commands.empty()) << "reports wait for the pump";
    pump();
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].lengthMs, 2500);
    tools().speechVoice(stopped[0].file.getLocalPath());
    pump();
    ASSERT_EQ(speeches.size(), 1u);
    EXPECT_EQ(speeches[0].result, 0);
    EXPECT_FALSE(speeches[0].text.empty()) << "a channel voice text needs its fourth piece";
    const std::string url = speeches[0].file.getUrlPath();
    EXPECT_EQ(url, "http://127.0.0.1:8080/voice/clip?id=1");
    // 44 bytes come before the sound, then 3000 bytes a second: 2500 * 3000 / 1000 = 7500, so 7544
    // in all.
    EXPECT_EQ(store.clips[1].size(), 44u + 2500 * 3000 / 1000);

    tools().playRecord({"", url});
    ASSERT_EQ(played.size(), 1u);
    // The cache name is made from the clip's id: id=1 becomes clip_1.wav in the voice folder under
    // the work folder.
    EXPECT_EQ(played[0], folder + "/voice/clip_1.wav");
    EXPECT_TRUE(tools().isPlaying());
    end();
    pump();
    EXPECT_EQ(commands.back(), YVSDK::kStartPlayVoiceRespond);
    // The second play comes from the cache.
    tools().playRecord({"", url});
    EXPECT_EQ(store.fetched.size(), 1u);
}

TEST_F(YVToolManagerTest, OnlyUrlsOfTheVoiceServiceAreFetchedAndTheCacheNamesAreItsOwn) {
    // Covers a bare path, another scheme, another host, and ids that are not a plain number. The
    // last one begins with the digits 12, so the whole id has to be checked and not just its
    // start.
    for (const char* url : {"/etc/passwd", "file:///tmp/x.wav", "http://elsewhere/voice/clip?id=1",
                            "http://127.0.0.1:8080/voice/clip?id=../../x",
                            "http://127.0.0.1:8080/voice/clip?id=", "http://127.0.0.1:8080/voice/clip?id=12/../../a"}) {
        EXPECT_FALSE(tools().isServiceUrl(url)) << url;
        EXPECT_EQ(tools().cacheFileOf(url), "") << url;
        tools().playRecord({"", url});
        tools().downLoadFile({"", url});
    }
    // FakeStore notes a URL before it does anything else, so an empty list shows that neither
    // playRecord() nor downLoadFile() got as far as the store.
    EXPECT_TRUE(store.fetched.empty());
    EXPECT_TRUE(played.empty());
    EXPECT_FALSE(tools().isPlaying());
    // Only the recorder's own files are stored.
    tools().speechVoice("/etc/passwd");
    pump();
    ASSERT_EQ(speeches.size(), 1u);
    EXPECT_NE(speeches[0].result, 0);
    EXPECT_TRUE(store.clips.empty());
}

class HeardSource : public YVSDK::YVRecordSource {
public:
    bool start() override { return available; }
    std::string stop(int lengthMs) override {
        // Multiplies before dividing, so lengths that are not whole seconds keep their share of
        // bytes. The sound is all 'x', which makes it easy to tell from the tone.
        return YVSDK::recordingOf(std::string(static_cast<std::size_t>(lengthMs * YVSDK::kRecordingRate / 1000), 'x'));
    }
    bool available = true;
};

TEST_F(YVToolManagerTest, TheRecordSourceIsHeardAndTheToneStandsInWhenItCannotStart) {
    HeardSource source;
    tools().setRecordSource(&source);
    for (const bool available : {true, false}) {
        source.available = available;
        tools().startRecord();
        clock += 1000;
        tools().stopRecord();
        pump();
        ASSERT_FALSE(stopped.empty());
        // stopped grows over both rounds, so the newest recording is the last one.
        tools().speechVoice(stopped.back().file.getLocalPath());
        pump();
        const std::string& bytes = store.clips[store.next];
        // Both rounds must give 1000 ms * 3000 / 1000 = 3000 bytes of sound, so the tone has the
        // same length as a heard recording.
        ASSERT_EQ(bytes.size(), 44u + 3000) << available;
        // Compares two truths: the first sound byte is 'x' exactly when the source could start.
        EXPECT_EQ(bytes[44] == 'x', available) << "the source's sound, else the tone";
    }
}

TEST(VoiceDispatcher, AListenerThatLeavesWhileAReportIsHandedOverIsNotToldIt) {
    YVSDK::YVMsgDispatcher dispatcher;
    int first = 0, second = 0;
    // Just the addresses matter, as the listeners' keys; two separate objects never share one.
    const int a = 0, b = 0;
    dispatcher.registerMsg(YVSDK::kStartPlayVoiceRespond, &a, [&](YVSDK::YVMessage*) {
        ++first;
        dispatcher.unregisterMsg(YVSDK::kStartPlayVoiceRespond, &b);
    });
    dispatcher.registerMsg(YVSDK::kStartPlayVoiceRespond, &b, [&](YVSDK::YVMessage*) { ++second; });
    dispatcher.registerMsg(YVSDK::kStartPlayVoiceRespond, &a, [&](YVSDK::YVMessage*) {
        ++first;
        dispatcher.unregisterMsg(YVSDK::kStartPlayVoiceRespond, &b);
    });
    dispatcher.post(std::make_unique<YVSDK::StartPlayVoiceRespond>());
    // Nobody is registered for this command, so dispatching it must leave both counters alone.
    dispatcher.post(std::make_unique<YVSDK::RecordStopNotify>());
    dispatcher.dispatch();
    EXPECT_EQ(first, 1) << "a second registration of the same pair replaces the first";
    // b was still registered when the dispatch began; a's handler ran first and removed it, and
    // the running dispatch has to respect that.
    EXPECT_EQ(second, 0);
}

}  // namespace
