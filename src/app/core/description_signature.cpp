/*
 * Signs resource descriptions with Ed25519 through OpenSSL and checks such signatures.
 * signDescription and signatureVerifies both build their message with signedForm, so a change to
 * its fields or their order makes the signatures already made fail. Keys enter as PEM text through
 * readKey, and the signature travels as hex that signatureBytes decodes. Failures come back as
 * false, an empty text or no value, and the OpenSSL objects are released by their owning pointers
 * on each way out.
 */
#include "app/core/description_signature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/files/file_utils.h"

namespace {

// An Ed25519 signature has a fixed size of 64 bytes, hence 128 hex digits in the description.
constexpr std::size_t kSignatureBytes = 64;
// Part of the signed bytes: a signature made under another header does not verify.
constexpr const char* kSignedFormHeader = "mirewood resource description 1\n";

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using SignContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Writes the length before the value, so "abc" becomes "3:abc" and a line end. A value that itself
// holds line ends or digits can't pass for the start of another field, because the length says
// where it stops.
void field(std::string& out, const std::string& value) {
    out += std::to_string(value.size());
    out += ':';
    out += value;
    out += '\n';
}

Key readKey(const std::string& pem, bool isPrivate) {
    // The BIO reads straight from the caller's text without copying it, so the text has to outlive
    // the BIO, as it does here.
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    if (!bio) return {nullptr, EVP_PKEY_free};
    Key key(isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                      : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
            EVP_PKEY_free);
    // Only the publisher's kind of key: another kind would let a weaker signature stand.
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) key.reset();
    return key;
}

std::string pemOf(EVP_PKEY* key, bool isPrivate) {
    Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio) return {};
    // No cipher is given, so the private key is written unencrypted and the returned text is
    // itself the secret.
    const int written = isPrivate ? PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                                  : PEM_write_bio_PUBKEY(bio.get(), key);
    if (written != 1) return {};
    char* data = nullptr;
    // The pointer leads into memory that the BIO owns; the bytes are copied into a string before
    // the BIO is freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string{};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes two digits to a byte, the high half first: "3c" gives 3 * 16 + 12 = 60. The length is
// checked before the loop, which keeps the index 2 * i + 1 within the text. Digits of either case
// are taken.
std::optional<std::vector<unsigned char>> signatureBytes(const std::string& hex) {
    if (hex.size() != kSignatureBytes * 2) return std::nullopt;
    std::vector<unsigned char> bytes(kSignatureBytes);
    for (std::size_t i = 0; i < kSignatureBytes; ++i) {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return bytes;
}

}  // namespace

// Builds the message from the parsed fields, not from the XML text, so spacing and unsigned
// elements may change without breaking a signature. The order of _packs counts: the same packs in
// another order give another message. A field that is to be covered by the signature has to be
// added here.
std::string signedForm(const XResourceXml& description) {
    std::string out = kSignedFormHeader;
    out += "pack\n";
    field(out, description._pack);
    field(out, description.digestOf(description._pack));
    for (const auto& pack : description._packs) {
        out += "sp\n";
        field(out, pack);
        field(out, description.digestOf(pack));
    }
    out += "update\n";
    field(out, description._updateUrl);
    field(out, description._force ? "1" : "0");
    field(out, description._durl);
    return out;
}

bool signatureVerifies(const XResourceXml& description, const std::string& publicKeyPem) {
    const auto signature = signatureBytes(description._signature);
    if (!signature) return false;
    const Key key = readKey(publicKeyPem, false);
    if (!key) return false;
    SignContext ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named, and OpenSSL offers it only as a
    // one-shot call over the whole message.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    const std::string form = signedForm(description);
    // The result must be compared with 1: a mismatch gives 0, but other errors may give a negative
    // number, which a plain truth test would take for success.
    return EVP_DigestVerify(ctx.get(), signature->data(), signature->size(),
                            reinterpret_cast<const unsigned char*>(form.data()), form.size()) == 1;
}

std::string installedPublisherKeyPath() {
    const std::string& root = engine::FileUtils::Instance()->getResourceRoot();
    if (root.empty()) return {};
    return (std::filesystem::path(root) / "loginres" / "publisher_key.pem").string();
}

// Has three outcomes that must stay apart: no value when there is no key file, an empty text when
// there is one that can't be used, and the key text otherwise. The empty text fails in readKey, so
// signatureVerifies then refuses every description.
std::optional<std::string> installedPublisherKey() {
    const std::string path = installedPublisherKeyPath();
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    // A file that is simply absent gives false without an error; the error code is set only when
    // the lookup itself failed.
    const bool present = std::filesystem::exists(path, ec);
    // A file that can't be looked at or read is held as a key that vouches for nothing.
    if (ec) return std::string{};
    if (!present) return std::nullopt;
    return engine::FileUtils::readFileAt(path).value_or(std::string{});
}

std::optional<PublisherKeyPair> makePublisherKeyPair() {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                    EVP_PKEY_CTX_free);
    EVP_PKEY* made = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &made) != 1) return std::nullopt;
    // The raw pointer gets its owner at once, so the early return below can't leak it.
    const Key key(made, EVP_PKEY_free);
    PublisherKeyPair pair{pemOf(key.get(), true), pemOf(key.get(), false)};
    if (pair.privatePem.empty() || pair.publicPem.empty()) return std::nullopt;
    return pair;
}

std::string publicKeyOf(const std::string& privatePem) {
    const Key key = readKey(privatePem, true);
    return key ? pemOf(key.get(), false) : std::string{};
}

std::string signDescription(const XResourceXml& description, const std::string& privatePem) {
    const Key key = readKey(privatePem, true);
    if (!key) return {};
    SignContext ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return {};
    const std::string form = signedForm(description);
    unsigned char signature[kSignatureBytes];
    // Goes in as the room in the buffer and comes out as the number of bytes written.
    std::size_t length = sizeof signature;
    if (EVP_DigestSign(ctx.get(), signature, &length, reinterpret_cast<const unsigned char*>(form.data()),
                       form.size()) != 1 ||
        length != kSignatureBytes) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : signature) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

// Edits the text in place instead of writing the XML anew, so the rest of the description stays
// byte for byte. The signature is no part of signedForm, so putting it in does not alter what was
// signed.
std::string withSignature(const std::string& descriptionText, const std::string& signature) {
    std::string text = descriptionText;
    // An earlier signature, with the indent and line end that this function gave it, goes first.
    if (const auto at = text.find("<Signature "); at != std::string::npos) {
        if (const auto end = text.find("/>", at); end != std::string::npos) {
            auto from = at;
            while (from > 0 && text[from - 1] == ' ') --from;
            auto to = end + 2;
            if (to < text.size() && text[to] == '\n') ++to;
            text.erase(from, to - from);
        }
    }
    // The last closing tag is taken as the root's, which makes the signature the root's last
    // child. A text without a closing tag gives an empty result.
    const auto close = text.rfind("</");
    if (close == std::string::npos) return {};
    return text.insert(close, "  <Signature ed25519=\"" + signature + "\" />\n");
}
