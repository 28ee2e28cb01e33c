// Decides which knowledge the application uses: the built-in pack shipped among the program's
// resources, or the installed pack file when it verifies against a trusted key and is newer.
// Keeps nothing between calls; every load reads and verifies again.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikKnowledge/KnowledgeLoadReport.hpp"
#include "SorvikKnowledge/KnowledgePack.hpp"
#include "SorvikKnowledge/KnowledgeTrustPolicy.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik::KnowledgeLoader {

inline constexpr std::string_view bundledResourceName = "KnowledgePack";

// "SorvikKnowledge/KnowledgePack.json" in the resources folder found from the executable; never a
// path from the working directory, the environment or the user's configuration, since the built-in
// pack is not signed. None when the resources folder was not found.
std::optional<std::string> bundledPackPath();

// The bytes of the built-in pack; KnowledgePackError `unreadable` when it is missing or cannot be
// read, `tooLarge` beyond the pack size limit.
std::string bundledPackData(const std::optional<std::string>& bundledPath = bundledPackPath());

// The built-in pack alone, validated at `now`; entries with error-level issues are left out of the
// base and the issues' messages become failures. Never fails: an unreadable or malformed pack
// gives the empty base and one failure.
KnowledgeLoadReport loadBundled(Date now, const std::optional<std::string>& bundledPath = bundledPackPath());

// The built-in report, unless an installed pack file exists at `installedPackPath`: one that fails
// verification adds a failure and leaves the built-in base; one that is not newer is reported as
// the rejected version; a newer one is used and the built-in failures are dropped. Never fails.
KnowledgeLoadReport load(const std::optional<std::string>& installedPackPath,
                         const KnowledgeTrustPolicy& trust,
                         const std::optional<std::string>& applicationVersion, Date now,
                         const std::optional<std::string>& bundledPath = bundledPackPath());

// Reads a pack file once: opened without following a final link, checked with fstat to be a regular
// file of at most the pack size limit and read up to the limit, never further. KnowledgePackError
// `tooLarge` (with the size met) or `unreadable`.
std::string readPackFile(const std::string& path);

// The verified pack of a signed pack file's bytes: the envelope (`notSigned`), its signature, the
// payload's form (`malformed`), its format, the minimum application version (when both are
// given) and validation at `now` (`validationFailed` with the error messages); warnings pass.
KnowledgePack verifyPackData(std::string_view bytes, const KnowledgeTrustPolicy& trust,
                             const std::optional<std::string>& applicationVersion, Date now);

// readPackFile, then verifyPackData of its bytes.
KnowledgePack verifyPackFile(const std::string& path, const KnowledgeTrustPolicy& trust,
                             const std::optional<std::string>& applicationVersion, Date now);

} // namespace sorvik::KnowledgeLoader
