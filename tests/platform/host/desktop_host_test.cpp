#include "platform/host/desktop_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/common/temp_folder.h"

namespace fs = std::filesystem;
using host::DesktopHost;
using host::DesktopOptions;
using host::JavaValue;
using host::JniSignature;
using testing::ElementsAre;

namespace {

// The mask drops the file type and keeps the permission bits. `info` starts zeroed, so a missing
// file gives 0 and matches none of the modes expected here.
unsigned modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

std::vector<std::string> linesOf(const fs::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// The line without its leading time stamp.
std::string withoutTime(const std::string& line) {
    // For a line without a tab, find gives npos, and npos + 1 wraps round to 0: the whole line
    // comes back.
    return line.substr(line.find('\t') + 1);
}

class DesktopHostTest : public testing::Test {
protected:
    // The arguments must fit the signature in number and kind. A void method that was found still
    // gives a value, so EXPECT_TRUE on the result means "the call was taken".
    std::optional<JavaValue> call(const char* className, const char* method, const char* signature,
                                  std::vector<JavaValue> args = {}) {
        return _host.callStatic(className, method, signature, args);
    }

    mirewood_test::TempFolder _scratch{"desktop_host_test"};
    fs::path _folder = _scratch.path();
    // Built from `_folder`, which in turn comes from `_scratch`: the three have to stay in this
    // order.
    DesktopHost _host{{.dataDir = _folder}};
};

TEST(JniSignatureTest, ParsesTheKindsTheBridgeCarries) {
    using Kind = JniSignature::Kind;
    const auto video = JniSignature::parse("(Ljava/lang/String;IZZI)V");
    ASSERT_TRUE(video);
    EXPECT_THAT(video->arguments, ElementsAre(Kind::String, Kind::Int, Kind::Boolean, Kind::Boolean, Kind::Int));
    EXPECT_EQ(video->result, Kind::Void);
    const auto share = JniSignature::parse("(Ljava/lang/String;Ljava/lang/String;[B)V");
    ASSERT_TRUE(share);
    EXPECT_EQ(share->arguments.back(), Kind::Bytes);
    EXPECT_EQ(JniSignature::parse("()Ljava/lang/String;")->result, Kind::String);

    // Among these are a parameter list that never closes, void as an argument, kinds the bridge
    // does not carry (J and Object), text after the result, and a missing result.
    for (const char* bad : {"", "I", "(I", "(V)V", "(J)V", "(Ljava/lang/Object;)V", "(I)VV", "()"}) {
        EXPECT_FALSE(JniSignature::parse(bad)) << bad;
    }
    // Five values of the right kinds fit. One too few does not, nor does `true` where an int is
    // due: a boolean is not turned into a number.
    EXPECT_TRUE(video->fits(std::vector<JavaValue>{std::string("v.mp4"), 7, true, false, 100}));
    EXPECT_FALSE(video->fits(std::vector<JavaValue>{std::string("v.mp4"), 7, true, false}));
    EXPECT_FALSE(video->fits(std::vector<JavaValue>{std::string("v.mp4"), true, true, false, 100}));
}

TEST_F(DesktopHostTest, AnswersTheQueriesOfTheGame) {
    const auto writable = call("PathUtil", "jniGetWritablePath", "(Z)Ljava/lang/String;", {true});
    ASSERT_TRUE(writable);
    EXPECT_EQ(std::get<std::string>(*writable), (_folder / "writable").string());
    EXPECT_TRUE(fs::is_directory(_folder / "writable"));
    EXPECT_EQ(call("PathUtil", "jniGetCachePath", "(Z)Ljava/lang/String;", {true}),
              JavaValue((_folder / "cache").string()));
    EXPECT_EQ(call("PathUtil", "jniGetExternPath", "()Ljava/lang/String;"), JavaValue((_folder / "external").string()));
    EXPECT_EQ(call("AppActivity", "jniIsPad", "()Z"), JavaValue(false));

    // With no contacts.txt in the data folder a built-in book of four entries answers, at indexes
    // 0 to 3.
    EXPECT_EQ(call("SMSUtil", "jniGetContactsCount", "()I"), JavaValue(4));
    EXPECT_EQ(call("SMSUtil", "jniGetContactsName", "(I)Ljava/lang/String;", {0}),
              JavaValue(std::string("Rowan Vale")));
    EXPECT_EQ(call("SMSUtil", "jniGetContactsNumber", "(I)Ljava/lang/String;", {3}),
              JavaValue(std::string("15500155004")));
    // An index just outside either end gives an empty string, which is still an answer, unlike the
    // empty optional further down.
    for (int outside : {-1, 4}) {
        EXPECT_EQ(call("SMSUtil", "jniGetContactsName", "(I)Ljava/lang/String;", {outside}), JavaValue(std::string()));
    }

    // What is not there, as on a phone whose Java side lacks the method: nothing, so the caller's fallback applies.
    EXPECT_FALSE(call("SMSUtil", "jniGetContactsCount", "()J"));
    EXPECT_FALSE(call("NoSuchClass", "jniIsPad", "()Z"));
    EXPECT_FALSE(call("SMSUtil", "jniGetContactsName", "(I)Ljava/lang/String;", {std::string("0")}));
    EXPECT_FALSE(host::javaBridge().callStatic("AppActivity", "jniIsPad", "()Z", {}))
        << "until the app sets one, the bridge knows no method";
}

TEST_F(DesktopHostTest, AddressBookComesFromTheDataFolder) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // host below is built. The first line ends in CRLF and the second has no tab.
    std::ofstream(_folder / "contacts.txt") << "Ann Lee\t13000000001\r\nbroken line\n陈静\t13000000002\n";
    DesktopHost host({.dataDir = _folder, .isPad = true});
    // The line without a tab is skipped and takes up no index, so index 1 is the third line of the
    // file.
    EXPECT_EQ(host.callStatic("SMSUtil", "jniGetContactsCount", "()I", {}), JavaValue(2));
    const std::vector<JavaValue> second{1};
    EXPECT_EQ(host.callStatic("SMSUtil", "jniGetContactsName", "(I)Ljava/lang/String;", second),
              JavaValue(std::string("陈静")));
    EXPECT_EQ(host.callStatic("AppActivity", "jniIsPad", "()Z", {}), JavaValue(true));
}

TEST_F(DesktopHostTest, SendingSharingAndPayingGoToTheOutbox) {
    const char* kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
    const char* kPay = "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V";
    EXPECT_TRUE(call("SMSUtil", "jniSendSMS", kTwoStrings, {std::string("13800138001"), std::string("join\tme\nnow")}));
    EXPECT_TRUE(call("WXSDK", "jniWXShare", kTwoStrings, {std::string("A fine game"), std::string("pic.png")}));
    // The same method name with another signature: the byte array selects a different form of the
    // call.
    EXPECT_TRUE(call("WXSDK", "jniWXShare", "(Ljava/lang/String;Ljava/lang/String;[B)V",
                     {std::string("t"), std::string("d"), std::vector<std::uint8_t>{1, 2, 3}}));
    EXPECT_TRUE(
        call("AliSDK", "jniAliPay", kPay, {std::string("order1"), std::string("60 gold"), 600, std::string("n")}));
    EXPECT_TRUE(call("WXSDK", "jniWXPay", kPay, {std::string("order2"), std::string("6 gold"), 60, std::string("m")}));
    EXPECT_TRUE(call("UpdateUtil", "jniShowDownloadDialog", "(Ljava/lang/String;)V", {std::string("http://u/app")}));

    const auto lines = linesOf(_host.outboxPath());
    ASSERT_EQ(lines.size(), 6u);
    std::vector<std::string> entries;
    for (const auto& line : lines) entries.push_back(withoutTime(line));
    // A tab inside a field is written as `\t` and a line end as `\n`, so one call stays one line
    // and its fields can be split at the tabs. Of the picture's bytes only the count is written.
    EXPECT_THAT(entries, ElementsAre("sms\t13800138001\tjoin\\tme\\nnow", "share\tA fine game\tpic.png",
                                     "share\tt\td\t3 bytes", "alipay\torder1\t60 gold\t600\tn",
                                     "wxpay\torder2\t6 gold\t60\tm", "download\thttp://u/app"));
    EXPECT_EQ(modeOf(_host.outboxPath()), 0600u);
}

TEST_F(DesktopHostTest, VideoAndPhotoCallBackOnTheNextPump) {
    std::vector<int> finished;
    std::vector<std::string> photos;
    // The callbacks hold the test's own vectors by reference, so the host must not be pumped once
    // the test has returned.
    _host.setNativeCallbacks({.videoFinished = [&](int handler) { finished.push_back(handler); },
                              .photoPicked = [&](const std::string& path) { photos.push_back(path); }});
    EXPECT_TRUE(call("XVideoView", "jniPlayVideoInAssets", "(Ljava/lang/String;IZZI)V",
                     {std::string("video/logo.mp4"), 42, true, false, 80}));
    EXPECT_TRUE(call("PhotoUtil", "jniUploadPhoto", "(I)V", {2}));
    EXPECT_TRUE(finished.empty()) << "the callback comes after the call returns";
    _host.pump();
    // 42 is the handler number passed with the play call; it comes back so that the game can tell
    // which video has ended.
    EXPECT_THAT(finished, ElementsAre(42));
    ASSERT_EQ(photos.size(), 1u);
    std::ifstream photo(photos[0], std::ios::binary);
    EXPECT_EQ(photo.get(), 0xFF);
    EXPECT_EQ(photo.get(), 0xD8) << "a JPEG picture";
    // A second pump delivers nothing more: each result is handed over once.
    _host.pump();
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(DesktopHostTest, KeyStoreKeepsSecretsInAPrivateFile) {
    const fs::path path = _folder / "keystore";
    // The mask holds for the whole process, so the old one is kept and set back below. With 0 it
    // takes no bits away, and the 0600 has to come from the store itself.
    const auto savedMask = ::umask(0);  // even so, the file is the user's alone
    {
        auto& store = _host.keyStore();
        EXPECT_FALSE(store.get("password"));
        // Ten bytes with a tab, a line end and a zero byte among them, to show that a value may
        // hold any of these. The length is given because the literal would otherwise end at the
        // zero byte.
        EXPECT_TRUE(store.set("password", std::string("se\tcret\n\0x", 10)));
        EXPECT_TRUE(store.set("signing", "0123456789abcdef"));
        // A second set under the same name replaces the value, as the reread below confirms.
        EXPECT_TRUE(store.set("signing", "fedcba9876543210"));
        // Removing a name that is not there counts as success.
        EXPECT_TRUE(store.remove("nothing"));
    }
    EXPECT_EQ(modeOf(path), 0600u);
    fs::permissions(path, fs::perms(0644));
    EXPECT_TRUE(_host.keyStore().remove("password") && _host.keyStore().set("password", "again"));
    EXPECT_EQ(modeOf(path), 0600u) << "a rewrite takes the file back to 0600";
    ::umask(savedMask);

    // A second store on the same path has only the file to go by, so these values must have been
    // written out.
    host::KeyStore reread(path.string());
    EXPECT_EQ(reread.get("password"), "again");
    EXPECT_EQ(reread.get("signing"), "fedcba9876543210");
    std::stringstream raw;
    raw << std::ifstream(path).rdbuf();
    EXPECT_EQ(raw.str().find("again"), std::string::npos) << "values are not kept as plain text lines";
    // No temporary file is left beside the store after the rewrites.
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}

TEST(DesktopOptionsTest, DataFolderFromTheArgumentsOrTheEnvironment) {
    const char* spaced[] = {"mirewood", "--data-dir", "/tmp/a", "--other"};
    EXPECT_EQ(DesktopOptions::fromArguments(4, spaced).dataDir, "/tmp/a");
    const char* joined[] = {"mirewood", "--data-dir=/tmp/b"};
    EXPECT_EQ(DesktopOptions::fromArguments(2, joined).dataDir, "/tmp/b");
    // The option comes last with no value after it: the folder stays empty and nothing is read
    // past the end of the arguments.
    const char* dangling[] = {"mirewood", "--data-dir"};
    EXPECT_EQ(DesktopOptions::fromArguments(2, dangling).dataDir, "");

    const char* savedHome = std::getenv("HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string home = savedHome != nullptr ? savedHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    // A given folder is used as it is. Otherwise XDG_DATA_HOME applies if it is an absolute path,
    // then `.local/share` under HOME, each with the program's own folder name added.
    EXPECT_EQ(DesktopHost::resolveDataDir(""), "/srv/data/mirewood");
    // A relative value is passed over as if the variable were not set.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(DesktopHost::resolveDataDir(""), "/home/player/.local/share/mirewood");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DesktopHost::resolveDataDir(""), "/home/player/.local/share/mirewood");
    EXPECT_EQ(DesktopHost::resolveDataDir("/given"), "/given");
    setenv("HOME", home.c_str(), 1);
}

}  // namespace
