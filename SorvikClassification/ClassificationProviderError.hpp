// Why a classification provider gave no verdict: it cannot, it is switched off, or it would need
// the user's explicit consent first.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvik {

class ClassificationProviderError : public std::runtime_error {
public:
    enum class Case { unavailable, disabled, consentRequired };

    // The message is shown to the user unchanged.
    static ClassificationProviderError unavailable(std::string message);
    static ClassificationProviderError disabled();
    static ClassificationProviderError consentRequired();

    Case which() const { return which_; }
    // The localised description shown to the user: an unavailable provider's own message.
    std::string message() const { return what(); }

    // Equal cases, and for `unavailable` equal messages.
    bool operator==(const ClassificationProviderError& other) const;

private:
    ClassificationProviderError(Case which, const std::string& message);

    Case which_;
};

} // namespace sorvik
