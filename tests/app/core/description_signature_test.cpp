/*
 * Signs a resource description and checks which later changes the signature survives. Both helpers
 * first read the text with loadSignedPart, so signing and checking work on the parsed values and
 * not on the raw bytes. Server list and share texts may be added afterwards, while packs, their
 * order, their digests and an app update are bound by the signature.
 */
#include "app/core/description_signature.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kDescription =
    "<Config>\n  <Resources>\n    <mirewood pack=\"base_1.dat\" sha256=\"aa\">\n      <SP pack=\"one.dat\" "
    "sha256=\"bb\" />\n      <SP pack=\"two.dat\" sha256=\"cc\" />\n    </mirewood>\n  </Resources>\n</Config>\n";

// Replaces the first occurrence only. If the text is not found the test is marked as failed, so a
// case cannot pass unnoticed with an unchanged description; EXPECT is used because ASSERT cannot
// return from a function that has a result.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

bool verifies(const std::string& text, const std::string& publicPem) {
    XResourceXml description;
    description.loadSignedPart(text);
    return signatureVerifies(description, publicPem);
}

// Parses the text, signs the parsed values, then puts the signature into the original text.
std::string signedWith(const std::string& text, const std::string& privatePem) {
    XResourceXml description;
    description.loadSignedPart(text);
    return withSignature(text, signDescription(description, privatePem));
}

class DescriptionSignature : public testing::Test {
protected:
    // The key pair must be declared before signedText, whose initializer uses it. Each test gets
    // its own fixture object and therefore a new pair.
    PublisherKeyPair publisher = *makePublisherKeyPair();
    std::string signedText = signedWith(kDescription, publisher.privatePem);
};

TEST_F(DescriptionSignature, SurvivesWhatTheServiceAddsAndASecondSigningReplacesTheFirst) {
    ASSERT_TRUE(verifies(signedText, publisher.publicPem));
    // The service adds an empty app-update entry, its server list and the share texts as it runs.
    const std::string served = replaced(signedText, "</Config>",
                                        "  <Update><MireWood><Android url=\"\" /></MireWood></Update>\n  <Servers>"
                                        "<ServerArea area_id=\"1\"><Server ip=\"10.0.0.9\" /></ServerArea></Servers>\n"
                                        "  <Wxshare description=\"x\" />\n</Config>");
    EXPECT_TRUE(verifies(served, publisher.publicPem));

    const auto other = *makePublisherKeyPair();
    const std::string again = signedWith(signedText, other.privatePem);
    // Equal first and last positions mean a single Signature element; the check below would fail
    // if there were none.
    EXPECT_EQ(again.find("<Signature"), again.rfind("<Signature"));
    EXPECT_TRUE(verifies(again, other.publicPem));
    // The publisher's signature is gone, so its key no longer fits.
    EXPECT_FALSE(verifies(again, publisher.publicPem));
    EXPECT_EQ(publicKeyOf(other.privatePem), other.publicPem);
}

TEST_F(DescriptionSignature, AnyChangeToWhatIsInstalledBreaksIt) {
    // The swap goes through the placeholder "@": one becomes @, two becomes one, @ becomes two.
    // Without it the second step would find the wrong entry, as both would read the same. In the
    // case of the moved name, one.dat with bb and one.da with tbb join to the same letters,
    // one.datbb, so the signature must also cover where a name ends and its digest begins.
    const std::pair<const char*, std::string> changes[] = {
        {"packs swapped", replaced(replaced(replaced(signedText, "\"one.dat\" sha256=\"bb\"", "@"),
                                            "\"two.dat\" sha256=\"cc\"", "\"one.dat\" sha256=\"bb\""),
                                   "@", "\"two.dat\" sha256=\"cc\"")},
        {"a digest", replaced(signedText, "\"cc\"", "\"cd\"")},
        {"a pack added", replaced(signedText, "    </mirewood>",
                                  "      <SP pack=\"three.dat\" sha256=\"dd\" />\n"
                                  "    </mirewood>")},
        {"a pack dropped", replaced(signedText, "      <SP pack=\"two.dat\" sha256=\"cc\" />\n", "")},
        {"a name moved into the digest",
         replaced(signedText, "pack=\"one.dat\" sha256=\"bb\"", "pack=\"one.da\" sha256=\"tbb\"")},
        {"an app update",
         replaced(signedText, "</Config>",
                  "<Update><MireWood><Android url=\"http://x/app.apk\" /></MireWood></Update></Config>")},
        {"a forced app update", replaced(signedText, "</Config>",
                                         "<Update><MireWood><Android force=\"true\" /></MireWood></Update></Config>")},
        {"a signature one digit longer", replaced(signedText, "ed25519=\"", "ed25519=\"0")},
        {"no signature", kDescription},
    };
    for (const auto& [what, text] : changes) EXPECT_FALSE(verifies(text, publisher.publicPem)) << what;
    // An unusable key gives false, just like a wrong signature.
    EXPECT_FALSE(verifies(signedText, "")) << "no key";
    EXPECT_FALSE(verifies(signedText, publisher.privatePem)) << "a private key in place of the public one";
}

}  // namespace
