// The public keys whose signatures make a knowledge pack file acceptable. They come only from the
// release configuration installed with the program; a policy without keys accepts no pack file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class KnowledgeTrustPolicy {
public:
    // Length of a raw Ed25519 public key.
    static constexpr std::size_t keyLength = 32;

    // No keys.
    KnowledgeTrustPolicy() = default;

    // Keys from entries "<identifier>:<standard base64 of 32 bytes>": split at the first ":",
    // both pieces trimmed of spaces and tabs; an entry that does not give two pieces or whose key
    // text is not strict base64 of exactly 32 bytes is dropped silently; a repeated identifier
    // keeps its last key.
    static KnowledgeTrustPolicy fromEntries(const std::vector<std::string>& entries);
    // `fromEntries` of the non-empty parts of a comma-separated text.
    static KnowledgeTrustPolicy fromCommaSeparatedList(std::string_view list);
    // Identifier to raw key bytes; keys of another length than 32 bytes are dropped.
    static KnowledgeTrustPolicy withTrustedKeys(std::map<std::string, std::string> keys);

    static const KnowledgeTrustPolicy& untrusted();

    const std::map<std::string, std::string>& trustedKeys() const { return trustedKeys_; }

    friend bool operator==(const KnowledgeTrustPolicy&, const KnowledgeTrustPolicy&) = default;

private:
    std::map<std::string, std::string> trustedKeys_;
};

} // namespace sorvik
