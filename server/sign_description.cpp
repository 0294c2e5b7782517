// mirewood-sign: signs resource descriptions with the publisher's key, so that an app holding the public key installs
// their packs.
//   mirewood-sign --key FILE [--new-key] [--public FILE] [DESCRIPTION...]
// --key names the private key (PEM, Ed25519). --new-key makes it, readable by its owner only, when the file is
// missing; without it a missing key is an error, so that a mistyped name never signs with a key nobody holds.
// --public writes the public key (PEM) that the app ships as "loginres/publisher_key.pem". Each description is
// signed in place: a signature it already carries is replaced. The build signs the sample's description so; a
// deployment signs its own with its own key, kept away from the update service.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/core/description_signature.h"
#include "app/core/resource_xml.h"
#include "platform/engine/files/file_utils.h"

namespace {

struct Arguments {
    std::string key;
    bool newKey = false;
    std::string publicKey;
    std::vector<std::string> descriptions;
};

bool parse(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--new-key") {
            args.newKey = true;
        } else if ((arg == "--key" || arg == "--public") && i + 1 < argc) {
            (arg == "--key" ? args.key : args.publicKey) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-') {
            args.descriptions.push_back(arg);
        } else {
            return false;
        }
    }
    return !args.key.empty();
}

/// Writes the private key, readable by its owner only; never over an existing file.
bool writePrivateKey(const std::string& path, const std::string& pem) {
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path() && !std::filesystem::exists(target.parent_path(), ec)) {
        std::filesystem::create_directories(target.parent_path(), ec);
        std::filesystem::permissions(target.parent_path(), std::filesystem::perms::owner_all, ec);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, pem.data(), pem.size()) == static_cast<ssize_t>(pem.size());
    ok = ::close(fd) == 0 && ok;
    if (!ok) std::filesystem::remove(target, ec);
    return ok;
}

int fail(const std::string& message) {
    std::cerr << "mirewood-sign: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parse(argc, argv, args)) {
        std::cerr << "usage: mirewood-sign --key FILE [--new-key] [--public FILE] [DESCRIPTION...]\n";
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::exists(args.key, ec)) {
        if (!args.newKey) return fail("no key in " + args.key + " (--new-key makes one)");
        const auto pair = makePublisherKeyPair();
        if (!pair || !writePrivateKey(args.key, pair->privatePem)) return fail("cannot make the key " + args.key);
    }
    const auto privatePem = engine::FileUtils::readFileAt(args.key);
    const std::string publicPem = privatePem ? publicKeyOf(*privatePem) : std::string{};
    if (publicPem.empty()) return fail(args.key + " holds no Ed25519 private key");
    if (!args.publicKey.empty() && !engine::FileUtils::writeFileAtomically(args.publicKey, publicPem)) {
        return fail("cannot write " + args.publicKey);
    }

    for (const auto& path : args.descriptions) {
        const auto text = engine::FileUtils::readFileAt(path);
        if (!text) return fail("cannot read " + path);
        XResourceXml description;
        description.loadSignedPart(*text);
        const std::string signature = signDescription(description, *privatePem);
        const std::string signedText = signature.empty() ? std::string{} : withSignature(*text, signature);
        if (signedText.empty()) return fail("cannot sign " + path);
        // What the app will read back must be what was signed.
        XResourceXml check;
        check.loadSignedPart(signedText);
        if (!signatureVerifies(check, publicPem)) return fail(path + " does not read back as it was signed");
        if (!engine::FileUtils::writeFileAtomically(path, signedText)) return fail("cannot write " + path);
    }
    return 0;
}
