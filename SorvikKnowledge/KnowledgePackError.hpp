// Why a knowledge pack could not be read, verified or installed. Each case carries what its
// user-facing text needs; the text is the only description callers show.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvik {

class KnowledgePackError : public std::runtime_error {
public:
    enum class Case {
        unreadable,
        malformed,
        unsupportedFormat,
        tooLarge,
        untrustedKey,
        validationFailed,
        notNewer,
        requiresNewerApplication,
        notSigned,
        noTrustedKeys,
        invalidSignature,
    };

    static KnowledgePackError unreadable(std::string reason);
    static KnowledgePackError malformed(std::string reason);
    static KnowledgePackError unsupportedFormat(std::int64_t formatVersion);
    static KnowledgePackError tooLarge(std::int64_t size);
    static KnowledgePackError untrustedKey(std::string keyIdentifier);
    // The messages of the error-level validation issues, in issue order.
    static KnowledgePackError validationFailed(std::vector<std::string> messages);
    static KnowledgePackError notNewer(std::int64_t versionInUse, std::int64_t offeredVersion);
    static KnowledgePackError requiresNewerApplication(std::string minimumVersion);
    static KnowledgePackError notSigned();
    static KnowledgePackError noTrustedKeys();
    static KnowledgePackError invalidSignature();

    // What each case carries.
    struct Payload {
        Case which;
        // The reason, the key identifier or the minimum version.
        std::string text{};
        // The format version, the size or the version in use.
        std::int64_t number = 0;
        // The offered version of `notNewer`.
        std::int64_t offeredVersion = 0;
        std::vector<std::string> messages{};

        bool operator==(const Payload&) const = default;
    };

    Case which() const { return payload_.which; }
    const std::string& text() const { return payload_.text; }
    std::int64_t number() const { return payload_.number; }
    std::int64_t offeredVersion() const { return payload_.offeredVersion; }
    const std::vector<std::string>& messages() const { return payload_.messages; }

    // The localised, user-facing description.
    std::string message() const;

    // The same case with equal payloads.
    bool operator==(const KnowledgePackError& other) const { return payload_ == other.payload_; }

private:
    explicit KnowledgePackError(Payload payload);

    Payload payload_;
};

} // namespace sorvik
