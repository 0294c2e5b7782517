#pragma once

#include <optional>
#include <string>

#include "app/core/resource_xml.h"

// The publisher's signature on the resource description. The publisher signs, with an Ed25519 key, what the updater
// acts on: the pack list in install order with each pack's SHA-256 digest, and the full-app update entry. The
// signature travels as a `Signature` element of the description's root (`ed25519` = 128 hex digits), which a reader
// that does not know it passes over. The server list and the share texts are not signed: the update service fills
// them in as it runs.
//
// The public key is one of the app's own files, "loginres/publisher_key.pem" below the resource root, read from
// there and never through the search paths, so that no pack can replace it. An app without that file trusts its
// update service whole; an app with it installs only what a signature in its key vouches for, and a key file that
// can't be read vouches for nothing.

/// The bytes the publisher signs: the signed fields of the description, each with its length, so that no two
/// descriptions share them.
std::string signedForm(const XResourceXml& description);

/// True when the description's signature is valid under the public key (PEM).
bool signatureVerifies(const XResourceXml& description, const std::string& publicKeyPem);

/// Where the app's own public key lies: below the resource root, beside "app_config.xml".
std::string installedPublisherKeyPath();
/// The app's public key (PEM) when the app holds one; an empty text when its file exists but can't be read.
std::optional<std::string> installedPublisherKey();

// The publisher's side: making a key pair and signing.

struct PublisherKeyPair {
    std::string privatePem;
    std::string publicPem;
};
/// A fresh Ed25519 key pair; nothing when the system's random source fails.
std::optional<PublisherKeyPair> makePublisherKeyPair();
/// The public key (PEM) of a private key (PEM); empty when it is no Ed25519 key.
std::string publicKeyOf(const std::string& privatePem);
/// The signature (128 hex digits) of the description under the private key (PEM); empty when it can't sign.
std::string signDescription(const XResourceXml& description, const std::string& privatePem);
/// The description's text with its signature element set to the signature, in place of any earlier one.
std::string withSignature(const std::string& descriptionText, const std::string& signature);
