/*
 * Lets OpenSSL compute the digests and spells them in hexadecimal, two digits per byte, high half
 * first.
 */
#include "foundation/digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>

int formatMD5(char* out, const char* text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text, std::strlen(text), digest, &length, EVP_md5(), nullptr);
    constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < length; ++i) {
        // A byte 0xa7 at i = 2 becomes 'a' at offset 4 and '7' at offset 5.
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    // An MD5 digest has 16 bytes, so the zero byte lands at offset 32.
    out[std::size_t{2} * length] = '\0';
    return 1;
}

std::string hmacSha256Hex(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0f];
    }
    return out;
}
