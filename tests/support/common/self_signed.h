#pragma once

#include <filesystem>

// A self-signed certificate for 127.0.0.1 with its key, written as PEM files, for the tests of TLS clients.

namespace mirewood_test {

struct SelfSigned {
    std::filesystem::path certificate;
    std::filesystem::path key;
};

/// Writes cert.pem and key.pem into the folder.
SelfSigned makeSelfSigned(const std::filesystem::path& folder);

}  // namespace mirewood_test
