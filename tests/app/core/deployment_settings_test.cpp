/*
 * Checks how the deployment settings are made, read and written back, using real files in a fresh
 * folder. loadOrCreate makes a missing file, fills in keys that a file lacks and stores them, so
 * that a later call gives the same keys; load reads an existing file and parse works on plain
 * text. The test line key is tied to the testLogin switch and comes and goes with it.
 */
#include "app/settings/deployment_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/core/test_folder.h"

using namespace testing_app;

namespace {

TEST(DeploymentSettings, FirstRunMakesAPrivateFileWithFreshKeysAndKeepsIt) {
    const auto path = freshFolder("settings") / "deployment.conf";
    const auto first = DeploymentSettings::loadOrCreate(path.string());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->signingKey.size(), DeploymentSettings::kSigningKeyLength);
    EXPECT_TRUE(first->testLineKey.empty()) << "no test line key in a file that every client reads";
    EXPECT_TRUE(first->requirePackDigest);
    EXPECT_FALSE(first->testLogin);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone, since
    // the file holds keys.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const auto second = DeploymentSettings::loadOrCreate(path.string());
    EXPECT_EQ(second->signingKey, first->signingKey);
    // A second path gets another key, which shows that the key is generated and is not a constant.
    const auto other = DeploymentSettings::loadOrCreate((path.parent_path() / "other.conf").string());
    EXPECT_NE(other->signingKey, first->signingKey);
}

TEST(DeploymentSettings, HoldsATestLineKeyOnlyWhileTheTestLoginIsOn) {
    const auto path = freshFolder("settings") / "deployment.conf";
    auto settings = DeploymentSettings::loadOrCreate(path.string());
    ASSERT_TRUE(settings);
    settings->testLogin = true;
    // The switch is saved while the key is still empty; the loadOrCreate that follows has to make
    // the key.
    ASSERT_TRUE(settings->save(path.string()));
    const auto on = DeploymentSettings::loadOrCreate(path.string());
    ASSERT_TRUE(on);
    EXPECT_EQ(on->testLineKey.size(), DeploymentSettings::kTestLineKeyLength);
    // A key made anew at each load would differ here, so it must have been written to the file.
    EXPECT_EQ(DeploymentSettings::loadOrCreate(path.string())->testLineKey, on->testLineKey);

    // The copy still carries the key in memory, so switching the login off has to drop it on the
    // way through the file.
    auto off = *on;
    off.testLogin = false;
    ASSERT_TRUE(off.save(path.string()));
    EXPECT_TRUE(DeploymentSettings::loadOrCreate(path.string())->testLineKey.empty());
    EXPECT_TRUE(DeploymentSettings::load(path.string())->testLineKey.empty());
}

TEST(DeploymentSettings, AFileWithoutAPaymentNoticeKeyGetsOneThatIsKept) {
    const auto path = freshFolder("settings") / "deployment.conf";
    DeploymentSettings older;
    // Only the signing key is set, as in a file that has no payment notice key yet; completing the
    // file must leave this one as it is.
    older.signingKey = "k3Y9f0Qa7LmZ2xW4";
    ASSERT_TRUE(older.save(path.string()));
    const auto first = DeploymentSettings::loadOrCreate(path.string());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->signingKey, older.signingKey);
    EXPECT_EQ(first->paymentNoticeKey.size(), DeploymentSettings::kPaymentNoticeKeyLength);
    EXPECT_NE(first->paymentNoticeKey, first->signingKey);
    EXPECT_EQ(DeploymentSettings::load(path.string())->paymentNoticeKey, first->paymentNoticeKey);
    EXPECT_EQ(DeploymentSettings::parse("payment_notice_key = n0tice\n").paymentNoticeKey, "n0tice");
}

TEST(DeploymentSettings, ReadsNamesValuesAndSwitches) {
    // A line is split at its first equals sign and trimmed on both sides, so the value here is
    // "abc = d". The words yes and 0 are read as on and off, and the unknown name and the line
    // without an equals sign do not stop the reading.
    const auto s = DeploymentSettings::parse(
        "# comment\n signing_key = abc = d \ntest_login=yes\nrequire_pack_digest = 0\nunknown = 1\nbroken\n");
    EXPECT_EQ(s.signingKey, "abc = d");
    EXPECT_TRUE(s.testLogin);
    EXPECT_FALSE(s.requirePackDigest);
    // Text without the entry leaves the digest check on; it has to be switched off explicitly.
    EXPECT_TRUE(DeploymentSettings::parse("").requirePackDigest);
    EXPECT_FALSE(DeploymentSettings::load("/nonexistent/deployment.conf"));
}

}  // namespace
