// The generic pattern the user's feedback on a place is recorded under, and how it is found again.
// It is made as the community search's is, so that it keeps the knowledge's creators and leaves the
// user's names out; feedback recorded before the names were left out, or before the creators were
// kept, is found under the pattern made then.
#pragma once

#include "SorvikCore/ClassificationFeedback.hpp"
#include "SorvikCore/FeedbackSnapshot.hpp"
#include "SorvikKnowledge/PathRedactor.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

// The user whose paths are described, as the account database names them.
struct AccountNames {
    std::string name;
    std::string fullName;
};

class FeedbackPatterns {
public:
    // `knownNames` stay in a pattern as PathRedactor's extra names do.
    explicit FeedbackPatterns(std::string_view homeDirectory, const std::vector<std::string>& knownNames = {},
                              const AccountNames& account = {});

    // What feedback on the place is recorded under.
    std::string pattern(std::string_view path) const;
    // The feedback recorded on the place, under its pattern or under one made before.
    std::optional<ClassificationFeedback> find(const FeedbackSnapshot& feedback, std::string_view path) const;

    friend bool operator==(const FeedbackPatterns&, const FeedbackPatterns&) = default;

private:
    PathRedactor current_;
    // Without the user's names, and without them and the creators.
    PathRedactor withoutNames_;
    PathRedactor plain_;
};

} // namespace sorvik
