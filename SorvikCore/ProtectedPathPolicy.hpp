// The fixed judgement of which locations are never offered for removal (floor protected) or only
// as high risk (floor highRisk), whatever any rule or knowledge says. Purely lexical and
// case-insensitive: it reads the path text, never the file system. An immutable value; evaluation
// may run on any number of threads at once.
#pragma once

#include "SorvikCore/ProtectionVerdict.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class ProtectedPathPolicy {
public:
    // The built-in system roots, "/System" to "/.PKInstallSandboxManager-SystemSoftware".
    static const std::vector<std::string>& defaultSystemRoots();
    // The running Linux system's own roots, which the live application adds to the built-in ones.
    static const std::vector<std::string>& linuxSystemRoots();
    // defaultSystemRoots followed by linuxSystemRoots: what the live application passes.
    static const std::vector<std::string>& liveSystemRoots();

    // The home folder is normalised; the roots are lower-cased, in order, not normalised.
    explicit ProtectedPathPolicy(std::string_view homePath,
                                 const std::vector<std::string>& systemRoots = defaultSystemRoots());

    const std::string& homePath() const { return homePath_; }
    const std::string& lowerHome() const { return lowerHome_; }
    const std::vector<std::string>& systemRoots() const { return systemRoots_; }

    std::optional<ProtectionVerdict> evaluate(std::string_view path) const;
    // The verdict of evaluate without its explanation sentence, for the scanner's per-entry work:
    // allocates nothing for an ASCII path that is already normalised and fits a path buffer.
    std::optional<ProtectionVerdict> judge(std::string_view path) const;
    // judge for a path that PathUtilities::normalize would give back unchanged.
    std::optional<ProtectionVerdict> judgeNormalized(std::string_view normalizedPath) const;
    // A verdict with floor protected; false for none and for a highRisk floor.
    bool isProtected(std::string_view path) const;

    // One of the credential file names, or a name whose extension is a credential extension.
    static bool isCredentialFileName(std::string_view name);

    bool operator==(const ProtectedPathPolicy&) const = default;

private:
    // Both take the normalised path lower-cased.
    std::optional<ProtectionVerdict> judgeLowered(std::string_view lower) const;
    std::optional<ProtectionVerdict> evaluateInHome(std::string_view relative) const;

    std::string homePath_;
    std::string lowerHome_;
    std::vector<std::string> systemRoots_;
};

} // namespace sorvik
