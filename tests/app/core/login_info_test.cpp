/*
 * Checks what a login record writes to disk and what a new launch reads back. Each test goes
 * through real files in a fresh folder and a key store shared by its records, so one record stands
 * for one run of the app and only files and key store link it to the next. The tests cover the
 * account file with its protected password, the login file of an account, the names of such files
 * and the game info flags.
 */
#include "app/core/login_info.h"

#include <gtest/gtest.h>

#include "app/core/folders.h"
#include "app/core/test_folder.h"
#include "platform/host/key_store.h"

using namespace testing_app;
namespace fs = std::filesystem;

namespace {

// The folders are set in the global __xxfile, which the records use to find their files. Only the
// w folder is created, because the tests read and write there.
class LoginInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = freshFolder("login");
        __xxfile.set((root / "w").string(), (root / "c").string(), (root / "e").string());
        fs::create_directories(root / "w");
        keys = std::make_unique<host::KeyStore>((root / "keys").string());
    }
    /// A login record as a new launch has it.
    XLoginInfo fresh() {
        // The record gets a plain pointer to the key store, which the fixture owns and which must
        // outlive the record.
        XLoginInfo r;
        r.setKeyStore(keys.get());
        return r;
    }
    fs::path root;
    std::unique_ptr<host::KeyStore> keys;
};

TEST_F(LoginInfoTest, FirstStartRemembersBothAndFillsNothing) {
    auto r = fresh();
    // Both start as false, so a true afterwards must have been set by loadAccountInfo.
    bool account = false, password = false;
    r.loadAccountInfo(account, password);
    EXPECT_TRUE(account);
    EXPECT_TRUE(password);
    EXPECT_EQ(r._account, "");
    EXPECT_EQ(r._password, "");
}

TEST_F(LoginInfoTest, KeepsThePasswordOnlyInTheKeyStoreAndOnlyWhenChosen) {
    struct Case {
        bool rememberPassword;
        const char* refilled;
    };
    // The order matters: the second save, without a password, has to remove what the first one put
    // into the key store.
    for (const Case c : {Case{true, "secret99"}, Case{false, ""}}) {
        auto writer = fresh();
        writer._account = std::string(25, 'a');  // cut to 24
        writer._password = "secret99";
        writer.saveAccounInfo(true, c.rememberPassword);
        const std::string file = readFile(root / "w" / "accountinfo.dat");
        // Two flags of 4 bytes, then 24 bytes for the account and 24 for the password: 8 + 24 + 24
        // = 56.
        ASSERT_EQ(file.size(), 56u);
        EXPECT_EQ(file.find("secret99"), std::string::npos);
        // Byte 32 = 8 + 24 is the first of the password field. It is 0xFF when the password is
        // kept in the key store and 0 when none is kept.
        EXPECT_EQ(static_cast<unsigned char>(file[32]), c.rememberPassword ? 0xFF : 0x00);

        auto reader = fresh();
        bool account = false, password = false;
        reader.loadAccountInfo(account, password);
        EXPECT_EQ(reader._account, std::string(24, 'a'));
        EXPECT_EQ(password, c.rememberPassword);
        EXPECT_EQ(reader._password, c.refilled);
    }
    // Each save let the earlier handle go: nothing is left in the key store.
    EXPECT_EQ(readFile(root / "keys").find("secret99"), std::string::npos);
}

TEST_F(LoginInfoTest, AnAccountNotChosenToBeKeptIsNotWritten) {
    auto writer = fresh();
    writer._account = "player1";
    writer._password = "secret99";
    writer.saveAccounInfo(false, false);
    EXPECT_EQ(readFile(root / "w" / "accountinfo.dat").find("player1"), std::string::npos);
    auto reader = fresh();
    // Both start as true here, so a false must come from the file.
    bool account = true, password = true;
    reader.loadAccountInfo(account, password);
    EXPECT_FALSE(account);
    EXPECT_FALSE(password);
    EXPECT_EQ(reader._account, "");
    EXPECT_EQ(reader._password, "");
}

TEST_F(LoginInfoTest, ReadsAnOldClearPasswordAndProtectsItOnTheNextSave) {
    std::string old;
    // The length 8 has to be given, because the text would otherwise end at its first zero byte.
    // These are the two flags, both 1, in little-endian order.
    old += std::string("\x01\0\0\0\x01\0\0\0", 8);
    // 7 letters and 17 zeros fill the 24 bytes of the account; 8 and 16 fill the password field in
    // the same way.
    old += std::string("player1") + std::string(17, '\0');
    old += std::string("oldpass1") + std::string(16, '\0');
    writeFile(root / "w" / "accountinfo.dat", old);
    auto r = fresh();
    bool account = false, password = false;
    r.loadAccountInfo(account, password);
    EXPECT_EQ(r._password, "oldpass1");
    // The flags just read are passed back, so the password stays remembered and only its storage
    // changes.
    r.saveAccounInfo(account, password);
    EXPECT_EQ(readFile(root / "w" / "accountinfo.dat").find("oldpass1"), std::string::npos);
    auto again = fresh();
    again.loadAccountInfo(account, password);
    EXPECT_EQ(again._password, "oldpass1");
}

TEST_F(LoginInfoTest, ClampsTheRecordCountToTenAndToTheBytesPresent) {
    struct Case {
        int claimed;
        int records;
        int loaded;
    };
    // 12 claimed and present give 10, 5 claimed with 2 present give 2, and a negative count gives
    // 0.
    for (const Case c : {Case{12, 12, 10}, Case{5, 2, 2}, Case{-3, 1, 0}}) {
        std::string file;
        // The header is three ints, of which the second is the last server and the third the
        // claimed count; each record after it takes four ints, 16 bytes.
        for (int v : {4, 9, c.claimed}) file += std::string(reinterpret_cast<const char*>(&v), 4);
        for (int i = 0; i < c.records; ++i) {
            for (int v : {4, 100 + i, 1, 0}) file += std::string(reinterpret_cast<const char*>(&v), 4);
        }
        writeFile(root / "w" / "p1_login.dat", file);
        auto r = fresh();
        // The account selects the file, p1_login.dat, so it must be set before loadLoginInfo.
        r._account = "p1";
        r.loadLoginInfo();
        EXPECT_EQ(r._rememberedCount, c.loaded) << c.claimed;
        EXPECT_EQ(r._lastServer, 9);
    }
}

TEST_F(LoginInfoTest, NoAccountNameSteersAFileName) {
    for (const std::string account : {"../../evil", "a/b", "..", "", "x\ny"}) {
        const std::string name = XLoginInfo::loginFileName(account);
        EXPECT_EQ(name.find('/'), std::string::npos) << account;
        // This search can match only at position 0, so the name has to begin with "~". An ordinary
        // account name is used as it stands, as the check after the loop shows.
        EXPECT_NE(name.rfind("~", 0), std::string::npos) << account;
        EXPECT_EQ(XLoginInfo::screenshotFileName(account).find('/'), std::string::npos);
    }
    EXPECT_EQ(XLoginInfo::loginFileName("qev125123456"), "qev125123456_login.dat");
    // An account of 70 letters gives a file name of 62 characters, so the name is shortened.
    EXPECT_EQ(XLoginInfo::loginFileName(std::string(70, 'a')).size(), 62u);
}

TEST_F(LoginInfoTest, GameInfoFlagsSurviveARestart) {
    auto first = fresh();
    first.start();
    first._rate = 1;
    first.saveGameInfo();
    EXPECT_EQ(readFile(root / "w" / "gameinfo.dat").size(), 30u);

    // The updater marks the notice before anything read the file: the rate byte stays.
    auto second = fresh();
    // This record never called start, so its own _rate does not hold the stored 1; saving must not
    // write that unread value over the file.
    second._updateNotice = 1;
    second.saveGameInfo();
    auto third = fresh();
    third.start();
    EXPECT_EQ(third._rate, 1);
    EXPECT_EQ(third._updateNotice, 1);
}

}  // namespace
