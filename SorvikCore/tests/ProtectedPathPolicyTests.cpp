/*
 * Checks the policy that decides whether a path may be offered for deletion, by feeding it paths
 * and comparing verdicts field by field. Nearly all cases go through expectVerdict, which asks
 * evaluate and judge about the same path, and isProtected as well where a verdict is expected, so
 * the entry points cannot drift apart. Three constant policies at namespace scope serve the tests:
 * one for a Mac home and two for Linux homes with different user folders; other tests build their
 * own for special homes. The later tests check the shortcut that judges a folder's children
 * without repeating the work for the folder, and require the same answer as for the whole path.
 */
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/ProtectedPathPolicy.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <cctype>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using enum ProtectionReason;
using enum FileCategory;
using SafetyLevel::highRisk;
using SafetyLevel::protected_;

// What a verdict says, without its sentence (which follows from the reason).
struct Expected {
    // The cases use two levels: protected_ makes expectVerdict demand that isProtected is true,
    // while highRisk demands that it is false although a verdict exists.
    SafetyLevel floor;
    ProtectionReason reason;
    FileCategory category;
};

// Builds the failure text as reason/level/category. The explanation is left out, so when two
// verdicts differ only in their sentence this text looks correct and the explanation is the place
// to look.
std::string describe(const std::optional<ProtectionVerdict>& verdict) {
    if (!verdict)
        return "no verdict";
    return std::string(rawValue(verdict->reason)) + "/" + std::string(name(verdict->floor)) + "/" +
           std::string(rawValue(verdict->category));
}

// Runs one path through the policy and compares the results with the expectation. A null
// expectation means that neither evaluate nor judge may return anything; the explanation argument
// is ignored then. With an expectation but no explanation, the sentence is taken from the reason,
// so cases with Linux wording have to pass theirs.
void expectVerdict(const ProtectedPathPolicy& policy, const std::string& path,
                   const std::optional<Expected>& expected, std::optional<std::string> explanation = {}) {
    const auto verdict = policy.evaluate(path);
    if (!expected) {
        EXPECT_EQ(verdict, std::nullopt) << path << " gave " << describe(verdict);
        EXPECT_EQ(policy.judge(path), std::nullopt) << path;
        return;
    }
    // The explanation is part of the equality check below. A case that gives the right reason with
    // another platform's sentence therefore fails.
    const ProtectionVerdict full{expected->floor, expected->reason, expected->category,
                                 explanation.value_or(defaultExplanation(expected->reason))};
    EXPECT_EQ(verdict, full) << path << " gave " << describe(verdict);
    // Ties the yes-or-no answer to the level: a highRisk path such as one in Library/Mail has a
    // verdict, yet isProtected must be false for it.
    EXPECT_EQ(policy.isProtected(path), expected->floor == protected_) << path;
    auto judged = full;
    // judge returns the same verdict as evaluate but with an empty explanation, so the sentence is
    // cleared from a copy before the two are compared.
    judged.explanation.clear();
    EXPECT_EQ(policy.judge(path), judged) << path;
}

// Built from the home alone, so it works with the default system roots and does not count as
// judging a Linux home. It serves as the counterpart in the Linux tests: what linuxPolicy protects
// by Linux rules must stay without a verdict here.
const ProtectedPathPolicy policy("/Users/Me");

// The sentence for a standard folder inside a Linux home. It does not cover every structural
// folder there: Library in a Linux home keeps the default sentence, and /home itself has a third
// one.
const std::string linuxStructural =
    "This is a standard folder of your home that your desktop and apps expect "
    "to exist. The folder itself will not be offered for removal; look inside "
    "it instead.";

// One table for how the rules rank and where they end. A credential name outranks a system root:
// /tmp/id_RSA gives credentials, not systemLocation. A path is normalised before it is matched:
// /opt/../Applications/Other.app gives nothing, though its raw text begins with the system root
// /opt. An empty path and /.. both count as the volume root. Matching ends at a whole path
// component, so /usrx is not /usr and .sshx is not .ssh.
TEST(ProtectedPathPolicy, Verdicts) {
    // A structural folder's verdict covers the folder itself, while other rules reach below it.
    // Library/Preferences is protected as structuralFolder, but x.plist inside it is highRisk as
    // applicationSettings, and report.txt inside Documents has no verdict. Of the .env. names, the
    // example, sample and template endings are let through, while .env.staging counts as
    // credentials.
    const std::vector<std::pair<std::string, std::optional<Expected>>> cases{
        {"/", Expected{protected_, volumeRoot, systemData}},
        {"", Expected{protected_, volumeRoot, systemData}},
        {"/..", Expected{protected_, volumeRoot, systemData}},
        {"/Volumes/Backup", Expected{protected_, volumeRoot, systemData}},
        {"/Volumes/Backup/", Expected{protected_, volumeRoot, systemData}},
        {"/Volumes/Backup/x", std::nullopt},
        {"/Volumes", Expected{protected_, structuralFolder, systemData}},
        {"/users/me", Expected{protected_, homeDirectory, userData}},
        {"/USERS/ME", Expected{protected_, homeDirectory, userData}},
        {"/Users/Me/", Expected{protected_, homeDirectory, userData}},
        {"/Users/Me/./", Expected{protected_, homeDirectory, userData}},
        {"/Users/Me/Library/Keychains/login.keychain-db", Expected{protected_, keychain, userData}},
        {"/Users/Me/Library/Keychains", Expected{protected_, keychain, userData}},
        {"/Users/Me/.ssh", Expected{protected_, credentials, userData}},
        {"/Users/Me/.sshx", std::nullopt},
        {"/Users/Me/.config/gh/hosts.yml", Expected{protected_, credentials, userData}},
        {"/Users/Me/.config", Expected{protected_, structuralFolder, applicationSupport}},
        {"/tmp/id_RSA", Expected{protected_, credentials, userData}},
        {"/Users/Me/project/.env.example", std::nullopt},
        {"/Users/Me/project/.env.sample", std::nullopt},
        {"/Users/Me/project/.env.template", std::nullopt},
        {"/Users/Me/project/.env.staging", Expected{protected_, credentials, userData}},
        {"/Users/Me/cert.PEM", Expected{protected_, credentials, userData}},
        {"/Users/Me/Documents", Expected{protected_, structuralFolder, documents}},
        {"/Users/Me/Documents/report.txt", std::nullopt},
        {"/Users/Me/Library/Mail/V10", Expected{highRisk, personalAppData, userData}},
        {"/Users/Me/Library/Preferences", Expected{protected_, structuralFolder, applicationSupport}},
        {"/Users/Me/Library/Preferences/x.plist",
         Expected{highRisk, applicationSettings, applicationSupport}},
        {"/Users/Me/Library/CloudStorage/Drive/file", Expected{highRisk, cloudSynced, userData}},
        {"/Users/Me/Library/Mobile Documents/com~apple~CloudDocs", Expected{highRisk, cloudSynced, userData}},
        {"/Users/Me/Library/Caches/app", std::nullopt},
        {"/Users/Other/Desktop", Expected{protected_, otherUsers, userData}},
        {"/Users/Shared", Expected{protected_, structuralFolder, systemData}},
        {"/Users/Shared/file", std::nullopt},
        {"/Users", Expected{protected_, structuralFolder, systemData}},
        {"/Users/Mex", Expected{protected_, otherUsers, userData}},
        {"/usr", Expected{protected_, systemLocation, systemData}},
        {"/usrx", std::nullopt},
        {"/private/var/folders/x", Expected{protected_, systemLocation, systemData}},
        {"/Library/Caches", Expected{protected_, systemLocation, systemData}},
        {"/Applications/Utilities/Terminal.app", Expected{protected_, systemApplication, applications}},
        {"/Applications/Safari.app/Contents", Expected{protected_, systemApplication, applications}},
        {"/Applications", Expected{protected_, structuralFolder, systemData}},
        {"/Applications/Other.app", std::nullopt},
        {"/Applications/Safari.appx", std::nullopt},
        {"/opt/../Applications/Other.app", std::nullopt},
        {"/proc/1/status", std::nullopt},
    };
    for (const auto& [path, expected] : cases)
        expectVerdict(policy, path, expected);
}

TEST(ProtectedPathPolicy, DefaultSystemRoots) {
    // Compared as a vector, so the order counts as well as the content. The last two entries share
    // their first letters, yet both must be listed: a root matches whole components, so the
    // shorter one does not cover the longer.
    const std::vector<std::string> roots{"/System",
                                         "/private",
                                         "/usr",
                                         "/bin",
                                         "/sbin",
                                         "/var",
                                         "/etc",
                                         "/tmp",
                                         "/cores",
                                         "/dev",
                                         "/Library",
                                         "/opt",
                                         "/Network",
                                         "/.vol",
                                         "/.fseventsd",
                                         "/.Spotlight-V100",
                                         "/.DocumentRevisions-V100",
                                         "/.MobileBackups",
                                         "/.PKInstallSandboxManager",
                                         "/.PKInstallSandboxManager-SystemSoftware"};
    EXPECT_EQ(ProtectedPathPolicy::defaultSystemRoots(), roots);
    for (const auto& root : roots) {
        expectVerdict(policy, root, Expected{protected_, systemLocation, systemData});
        // A root covers any depth below it, unlike a structural folder.
        expectVerdict(policy, root + "/inner/file.txt", Expected{protected_, systemLocation, systemData});
        // For /usr this asks about /usrx, which shares the root's text but is a different folder.
        expectVerdict(policy, root + "x", std::nullopt);
    }
}

TEST(ProtectedPathPolicy, LinuxRootsProtectOnlyWhenGiven) {
    // Order counts here too. /lib32, /lib64 and /libx32 need their own entries because /lib covers
    // /lib and what lies below it, not names that merely begin that way.
    const std::vector<std::string> roots{"/boot", "/lib", "/lib32", "/lib64", "/libx32", "/proc",
                                         "/sys",  "/run", "/srv",   "/snap",  "/root",   "/lost+found"};
    EXPECT_EQ(ProtectedPathPolicy::linuxSystemRoots(), roots);
    // The live list must be the default roots followed by the Linux ones, in that order. Adding a
    // root to either list changes this one too.
    auto live = ProtectedPathPolicy::defaultSystemRoots();
    live.insert(live.end(), roots.begin(), roots.end());
    EXPECT_EQ(ProtectedPathPolicy::liveSystemRoots(), live);

    // On Linux the system's own places are explained without naming another platform.
    const std::string linuxSystem =
        "This item is inside a protected system location and will not be offered for deletion.";
    const ProtectedPathPolicy onLinux("/home/me", ProtectedPathPolicy::liveSystemRoots());
    for (const auto& root : roots) {
        expectVerdict(onLinux, root + "/x", Expected{protected_, systemLocation, systemData}, linuxSystem);
        // The same path under the Mac policy has no verdict, which shows that these roots take
        // effect through the constructor argument alone.
        expectVerdict(policy, root + "/x", std::nullopt);
    }
    expectVerdict(onLinux, "/usr/lib/x", Expected{protected_, systemLocation, systemData}, linuxSystem);
    // Matches the root /Library because case is ignored. It does not match through /lib, which
    // would need a slash after its last letter.
    expectVerdict(onLinux, "/library", Expected{protected_, systemLocation, systemData}, linuxSystem);
    // Same path and verdict as for onLinux above, but with the default sentence: the roots given
    // to the constructor change the wording as well as the coverage.
    expectVerdict(policy, "/usr/lib/x", Expected{protected_, systemLocation, systemData});
    expectVerdict(onLinux, "/home/me/.cache", Expected{protected_, structuralFolder, caches},
                  linuxStructural);
    // Trash/files is a protected folder, but what has been thrown into it has to stay free, or the
    // trash could not be emptied through this policy.
    expectVerdict(onLinux, "/home/me/.local/share/Trash/files/old.txt", std::nullopt);

    // The home checks come before the system roots: root's own home is judged as a home.
    const ProtectedPathPolicy rootUser("/root", ProtectedPathPolicy::liveSystemRoots());
    expectVerdict(rootUser, "/root", Expected{protected_, homeDirectory, userData});
    // Being inside the home settles the matter even when no home rule applies. /root is in the
    // list of system roots, so falling through to that list would wrongly turn this build output
    // into a system location.
    expectVerdict(rootUser, "/root/build/out.o", std::nullopt);
    expectVerdict(rootUser, "/root/.ssh/config", Expected{protected_, credentials, userData});
}

TEST(ProtectedPathPolicy, StructuralFoldersProtectOnlyThemselves) {
    // Categories differ while level and reason are the same for all rows, so each folder is paired
    // with its own category. Nested rows such as Library/Caches are separate entries, since the
    // verdict on Library does not extend to them.
    const std::vector<std::pair<std::string, FileCategory>> folders{
        {"Desktop", userData},
        {"Documents", documents},
        {"Downloads", downloads},
        {"Movies", userData},
        {"Music", userData},
        {"Pictures", userData},
        {"Public", userData},
        {"Applications", applications},
        {"Sites", userData},
        {"Library", systemData},
        {"Library/Caches", caches},
        {"Library/Logs", logs},
        {"Library/Application Support", applicationSupport},
        {"Library/Containers", applicationSupport},
        {"Library/Group Containers", applicationSupport},
        {"Library/Preferences", applicationSupport},
        {"Library/Mobile Documents", userData},
        {"Library/CloudStorage", userData},
        {".Trash", trash},
        {".config", applicationSupport},
        {".local", applicationSupport},
        {".cache", caches},
    };
    for (const auto& [folder, category] : folders) {
        expectVerdict(policy, "/Users/Me/" + folder, Expected{protected_, structuralFolder, category});
        // Lower-cased home and a trailing slash together: both must vanish before the comparison
        // with the folder list.
        expectVerdict(policy, "/users/me/" + folder + "/", Expected{protected_, structuralFolder, category});
        const auto inside = policy.evaluate("/Users/Me/" + folder + "/zz-item");
        // Only the reason is ruled out, not a verdict as such. Library/Preferences/zz-item is
        // rightly applicationSettings and Library/CloudStorage/zz-item is cloudSynced, while
        // Documents/zz-item has none.
        EXPECT_TRUE(!inside || inside->reason != structuralFolder) << folder;
    }
}

TEST(ProtectedPathPolicy, CredentialFoldersProtectEverythingBelow) {
    // Unlike structural folders, these cover their whole contents. .config/gcloud and .config/gh
    // lie inside .config, which protects just itself, so without entries of their own their
    // contents would be free.
    const std::vector<std::string> folders{".ssh",       ".gnupg",          ".aws",    ".azure",
                                           ".kube",      ".password-store", ".docker", ".config/gcloud",
                                           ".config/gh", ".terraform.d",    ".oci",    ".vault-token"};
    for (const auto& folder : folders) {
        expectVerdict(policy, "/Users/Me/" + folder, Expected{protected_, credentials, userData});
        // The file has an ordinary name, so the verdict has to come from the folder above it and
        // not from the rule on file names.
        expectVerdict(policy, "/USERS/me/" + folder + "/deep/config.yml",
                      Expected{protected_, credentials, userData});
        expectVerdict(policy, "/Users/Me/" + folder + "-old", std::nullopt);
    }
}

// Docker's build cache lies in its credential folder, beside the credentials it is no part of.
TEST(ProtectedPathPolicy, DockersBuildCacheIsNoPartOfItsCredentials) {
    const std::string linuxHome = "/home/me";
    // The list of user folders is passed in and empty, so no renamed folder can influence the
    // result.
    const ProtectedPathPolicy linux(linuxHome, ProtectedPathPolicy::liveSystemRoots(),
                                    std::vector<UserDirectories::Folder>{});
    // The first element names std::pair because it alone fixes the type of the braced list; the
    // second is converted to it. Pointers let both policies stand in one list without being
    // copied.
    for (const auto& [judge, home] : {std::pair{&policy, std::string("/Users/Me")}, {&linux, linuxHome}}) {
        // The exemption starts at the cache folder itself and reaches to any depth.
        for (const auto* inside : {"/.docker/buildx/cache", "/.docker/buildx/cache/blobs/sha256/0a1b"})
            expectVerdict(*judge, home + inside, std::nullopt);
        // The exemption ends at the exact folder: its parent, its siblings and a folder that
        // merely begins with the same name remain credentials.
        for (const auto* beside : {"/.docker", "/.docker/config.json", "/.docker/buildx",
                                   "/.docker/buildx/instances/builder", "/.docker/buildx/cache-old"})
            expectVerdict(*judge, home + beside, Expected{protected_, credentials, userData});
        // The exemption lifts the folder rule, not the rule on file names. A file called
        // credentials inside the cache is still protected.
        expectVerdict(*judge, home + "/.docker/buildx/cache/credentials",
                      Expected{protected_, credentials, userData});
    }
    // An app's folder below .var/app is treated like a home of its own for credential folders, so
    // both the .docker rule and its cache exemption apply there again.
    expectVerdict(linux, "/home/me/.var/app/org.x.App/.docker/config.json",
                  Expected{protected_, credentials, userData});
    expectVerdict(linux, "/home/me/.var/app/org.x.App/.docker/buildx/cache/index", std::nullopt);
}

TEST(ProtectedPathPolicy, PersonalDataFoldersAreHighRisk) {
    // These folders also cover everything below them, but at highRisk, so isProtected is false for
    // them. Some lie inside structural folders such as Library/Application Support, where
    // neighbours like Other have no verdict.
    const std::vector<std::string> folders{"Library/Mail",
                                           "Library/Messages",
                                           "Library/Calendars",
                                           "Library/Application Support/AddressBook",
                                           "Library/Photos",
                                           "Library/Safari",
                                           "Library/Accounts",
                                           "Library/Cookies",
                                           "Library/HomeKit",
                                           "Library/Application Support/MobileSync",
                                           "Library/Application Support/CallHistoryDB",
                                           "Library/Application Support/Knowledge",
                                           "Library/Passes",
                                           "Library/Reminders",
                                           "Library/Notes",
                                           "Library/Group Containers/group.com.apple.notes"};
    for (const auto& folder : folders) {
        expectVerdict(policy, "/Users/Me/" + folder, Expected{highRisk, personalAppData, userData});
        expectVerdict(policy, "/Users/Me/" + folder + "/Store/data.db",
                      Expected{highRisk, personalAppData, userData});
        expectVerdict(policy, "/Users/Me/" + folder + "2", std::nullopt);
    }
}

TEST(ProtectedPathPolicy, CredentialFileNamesAndExtensions) {
    const std::vector<std::string> names{
        "id_rsa",           "id_dsa",         "id_ecdsa",         "id_ed25519",
        "id_rsa.pub",       "id_dsa.pub",     "id_ecdsa.pub",     "id_ed25519.pub",
        ".netrc",           ".pgpass",        ".pypirc",          ".npmrc",
        ".git-credentials", ".env",           ".env.local",       ".env.production",
        ".env.development", "credentials",    "credentials.json", "service-account.json",
        "known_hosts",      "authorized_keys"};
    const std::vector<std::string> extensions{"pem",  "p12", "pfx", "keychain", "keychain-db",
                                              "kdbx", "ppk", "jks", "keystore", "mobileprovision"};
    std::vector<std::string> credentialNames = names;
    // Two names per extension: in Signing.old.pem the part after the last dot decides, so an
    // earlier dot must not hide it.
    for (const auto& extension : extensions) {
        credentialNames.push_back("signing." + extension);
        credentialNames.push_back("Signing.old." + extension);
    }
    // Each name is tried as listed and in capitals, first against the static name check and then
    // as a path on an external volume. The second step shows that the rule on names holds outside
    // any home.
    for (const auto& name : credentialNames) {
        std::string upper = name;
        for (auto& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const auto& spelling : {name, upper}) {
            EXPECT_TRUE(ProtectedPathPolicy::isCredentialFileName(spelling)) << spelling;
            expectVerdict(policy, "/Volumes/Stick/backup/" + spelling,
                          Expected{protected_, credentials, userData});
        }
    }

    // The name check and the policy do not agree on every name, and this table records the name
    // check. For extensions the last dot must have something before it: KEY.P12 counts, while .pem
    // and pem do not, and neither does notes.pem.txt.
    const std::vector<std::pair<std::string, bool>> cases{
        {".env.staging", false}, // only the policy's own test knows ".env." names
        {".env", true},
        {"KEY.P12", true},
        {".pem", false},
        {"pem", false},
        {"id_rsa.bak", false},
        {"notes.pem.txt", false},
        {"credentials.yaml", false},
        // Linux programs' password stores and secrets, and the stores that make a folder sensitive.
        {"logins.json", true},
        {"Key4.DB", true},
        {"Login Data For Account", true},
        {"signons.sqlite", true},
        {"credentials.toml", true},
        {"settings-security.xml", true},
        {"rclone.conf", true},
        {"hosts.yml", true},
        {"Cookies", true},
        {"cookies.sqlite", true},
        {"Web Data", true},
        {"kdewallet.kwl", true},
        {"login.keyring", true},
        {"logins.json.bak", false},
        {"key4", false},
        {"hosts.yaml", false},
    };
    for (const auto& [name, credential] : cases)
        EXPECT_EQ(ProtectedPathPolicy::isCredentialFileName(name), credential) << name;
    expectVerdict(policy, "/Volumes/Stick/.pem", std::nullopt);
    // Only a policy judging a Linux home protects the Linux names, and none protects a cookie store.
    expectVerdict(policy, "/Volumes/Stick/backup/logins.json", std::nullopt);
    // Cookies passes the name check above and still gets no verdict. Whoever uses the name check
    // directly must not read its answer as the policy's.
    expectVerdict(policy, "/Volumes/Stick/backup/Cookies", std::nullopt);
    // With nothing after the last dot, the name still begins with .env. and is none of the exempt
    // endings, so it is protected.
    expectVerdict(policy, "/Volumes/Stick/.env.", Expected{protected_, credentials, userData});
}

TEST(ProtectedPathPolicy, HomeIsNormalisedAndComparedIgnoringCase) {
    // The doubled slash, the dot component and the trailing slash must all go, leaving /home/Zoë.
    // homePath keeps the case of its letters and lowerHome has the Z lowered.
    const ProtectedPathPolicy accented("/home//Zo\xC3\xAB/./", ProtectedPathPolicy::liveSystemRoots());
    EXPECT_EQ(accented.homePath(), "/home/Zo\xC3\xAB");
    EXPECT_EQ(accented.lowerHome(), "/home/zo\xC3\xAB");
    // Case is ignored beyond ASCII as well: the bytes C3 8B are the capital of the C3 AB in the
    // home, and the two must match.
    expectVerdict(accented, "/HOME/ZO\xC3\x8B", Expected{protected_, homeDirectory, userData});
    expectVerdict(accented, "/home/ZO\xC3\x8B/DOCUMENTS", Expected{protected_, structuralFolder, documents},
                  linuxStructural);
    // Roots are lowered when stored but otherwise kept as given: /Data/ keeps its trailing slash,
    // whereas the home loses its own.
    EXPECT_EQ(ProtectedPathPolicy("/Users/Me", {"/System", "/Data/"}).systemRoots(),
              (std::vector<std::string>{"/system", "/data/"}));
}

TEST(ProtectedPathPolicy, PathsLongerThanAnyPathBufferAreJudgedAlike) {
    std::string deep = "/Users/ME/Library/Preferences";
    // The start is 29 characters and each turn adds 7, so the loop ends after 711 turns at 5006
    // characters.
    while (deep.size() <= 5000)
        deep += "/Folder";
    expectVerdict(policy, deep, Expected{highRisk, applicationSettings, applicationSupport});
    // The deciding name stands at the very end, so a path cut off at some length would come out as
    // applicationSettings instead.
    expectVerdict(policy, deep + "/ID_RSA", Expected{protected_, credentials, userData});
    // Cutting 30 characters removes /Users/ME/Library/Preferences and the slash after it. What
    // remains is a chain of ordinary folders directly in the home, just as deep but with no
    // verdict.
    expectVerdict(policy, "/USERS/me/" + deep.substr(30), std::nullopt);
}

// Every letter, at every place and beside bytes outside ASCII, is compared as its lower case.
TEST(ProtectedPathPolicy, EveryLetterIsComparedInLowerCaseWhereverItLies) {
    const std::string path = "/Users/Me/Library/Keychains/login.keychain-db";
    // Flips one letter per round; at slashes, dots and the hyphen the path stays as it was. The
    // file's extension would by itself give credentials, so if a flipped letter made the folder
    // Library/Keychains go unrecognised, the reason would change and the round would fail.
    for (std::size_t i = 0; i < path.size(); ++i) {
        auto flipped = path;
        if (std::isalpha(static_cast<unsigned char>(flipped[i])))
            flipped[i] = static_cast<char>(std::isupper(static_cast<unsigned char>(flipped[i]))
                                               ? std::tolower(static_cast<unsigned char>(flipped[i]))
                                               : std::toupper(static_cast<unsigned char>(flipped[i])));
        expectVerdict(policy, flipped, Expected{protected_, keychain, userData});
    }
    // "@", "[", "`" and "{" border the letters; none of them is one.
    expectVerdict(policy, "/Users/Me/Library/Keychain@", std::nullopt);
    expectVerdict(policy, "/Users/Me/Library/[eychains", std::nullopt);
    // The prefix grows from 0 to 8 letters, so the two-byte letters and the file name after them
    // begin at nine different offsets, and id_rsa has to be found at each of them.
    for (std::size_t before = 0; before < 9; ++before) {
        const auto name = std::string(before, 'X') + "\xC3\x89T\xC3\x89/ID_RSA";
        expectVerdict(policy, "/USERS/ME/DOCUMENTS/" + name, Expected{protected_, credentials, userData});
        expectVerdict(policy, "/USERS/ME/" + name, Expected{protected_, credentials, userData});
    }
}

// A Linux home whose user-dirs.dirs renamed two folders.
const ProtectedPathPolicy linuxPolicy("/home/me", ProtectedPathPolicy::liveSystemRoots(),
                                      std::vector<UserDirectories::Folder>{{"DOWNLOAD", "T\xC3\xA9l\xC3\xA9"
                                                                                        "chargements"},
                                                                           {"VIDEOS", "Media/Vid\xC3\xA9os"},
                                                                           {"DESKTOP", "Desktop"}});

TEST(ProtectedPathPolicy, LinuxHomeStructuralFoldersProtectOnlyThemselves) {
    // The Linux roots given to the constructor are what makes a policy judge a Linux home; policy,
    // built without them, says no.
    EXPECT_TRUE(linuxPolicy.judgesLinuxHome());
    EXPECT_FALSE(policy.judgesLinuxHome());
    // The accented folder appears in both cases, since user folders are matched without regard to
    // case too. Its literal is split after the escape because c and C are hex digits and would
    // otherwise be read as part of it.
    const std::vector<std::pair<std::string, FileCategory>> folders{
        {".var", applicationSupport},
        {".var/app", applicationSupport},
        {"snap", applicationSupport},
        {".local", applicationSupport},
        {".local/share", applicationSupport},
        {".local/state", applicationSupport},
        {".local/bin", applications},
        {".local/share/Trash", trash},
        {".local/share/Trash/files", trash},
        {".config", applicationSupport},
        {".cache", caches},
        {"T\xC3\xA9l\xC3\xA9"
         "chargements",
         downloads},
        {"T\xC3\x89L\xC3\x89"
         "CHARGEMENTS",
         downloads},
        {"Media/Vid\xC3\xA9os", userData},
        {"Desktop", userData},
    };
    for (const auto& [folder, category] : folders) {
        expectVerdict(linuxPolicy, "/home/me/" + folder, Expected{protected_, structuralFolder, category},
                      linuxStructural);
        expectVerdict(linuxPolicy, "/home/me/" + folder + "/",
                      Expected{protected_, structuralFolder, category}, linuxStructural);
        const auto inside = linuxPolicy.evaluate("/home/me/" + folder + "/zz-item");
        EXPECT_TRUE(!inside || inside->reason != structuralFolder) << folder;
        // Without Linux's roots the policy knows only its fixed folders.
        const auto elsewhere = ProtectedPathPolicy("/home/me").evaluate("/home/me/" + folder);
        // Some of these folders, such as .config, are protected by the fixed list as well, so a
        // verdict may exist. It must just not carry the Linux sentence.
        EXPECT_TRUE(!elsewhere || elsewhere->explanation != linuxStructural) << folder;
    }
    // Only the folders user-dirs.dirs names: the renamed English ones are ordinary folders.
    expectVerdict(linuxPolicy, "/home/me/Videos", std::nullopt);
    // Media holds the renamed video folder but is not itself named, so a parent gains no
    // protection from a user folder below it.
    expectVerdict(linuxPolicy, "/home/me/Media", std::nullopt);
    expectVerdict(linuxPolicy, "/home/me/snapshots", std::nullopt);
    expectVerdict(linuxPolicy, "/home/me/.var/app/org.gimp.GIMP", std::nullopt);
    // The folders of a Mac keep their own words.
    expectVerdict(linuxPolicy, "/home/me/Library", Expected{protected_, structuralFolder, systemData});
}

TEST(ProtectedPathPolicy, LinuxCredentialStoresProtectEverythingBelow) {
    // The same stores are looked for below three kinds of base: the home, .var/app/ plus an app
    // name, and snap/ plus a name and one more level such as common, current or 2904. Inside an
    // app folder, data takes the place of .local/share, so data/keyrings is protected.
    const std::vector<std::string> protectedPaths{
        ".local/share/keyrings",
        ".local/share/keyrings/login.keyring",
        ".local/share/kwalletd/kdewallet.kwl",
        ".pki",
        ".pki/nssdb/cert9.db",
        ".mozilla/firefox/abcd.default-release/logins.json",
        ".mozilla/firefox/abcd.default-release/key4.db",
        ".thunderbird/x.default/logins-backup.json",
        ".config/google-chrome/Default/Login Data",
        ".config/BraveSoftware/Brave-Browser/Profile 1/login data-journal",
        ".config/chromium/Default/Login Data For Account",
        ".var/app/org.mozilla.firefox/.mozilla/firefox/x.default/key4.db",
        ".var/app/org.gnome.Epiphany/data/keyrings/default.keyring",
        ".var/app/com.github.Eloston.UngoogledChromium/.pki/nssdb",
        ".var/app/org.x.App/.local/share/kwalletd",
        ".var/app/org.x.App/.ssh/id_work",
        ".kde/share/apps/kwallet",
        ".kde/share/apps/kwallet/kdewallet.kwl",
        ".kde4/share/apps/kwallet/kdewallet.salt",
        ".mozilla/firefox/old.default/signons.sqlite",
        ".cargo/credentials.toml",
        ".m2/settings-security.xml",
        ".config/rclone/rclone.conf",
        ".config/gh/hosts.yml",
        "snap/firefox/common/.mozilla/firefox/x.default/logins.json",
        "snap/chromium/current/.pki/nssdb/key4.db",
        "snap/chromium/2904/.local/share/keyrings/login.keyring",
        "snap/code/common/.gnupg/pubring.kbx",
    };
    for (const auto& path : protectedPaths)
        expectVerdict(linuxPolicy, "/home/me/" + path, Expected{protected_, credentials, userData});
    // Near misses. snap/code/.ssh lacks the level between the name and the store, and
    // cache/keyrings is not data/keyrings. login data.md shows that the whole file name has to
    // match. hosts.yml passes the name check, yet outside .config/gh the policy leaves it alone.
    const std::vector<std::string> ordinary{
        ".local/share/keyrings-old",
        ".pki-backup",
        ".var/app/org.x.App/data",
        ".var/app/org.x.App/cache/keyrings",
        "snap/code/.ssh",
        "snap/chromium/current/.pkix",
        "Projects/site/login data.md",
        ".config/google-chrome/Default/Cache",
        ".config/google-chrome/Default/Cookies",
        ".config/google-chrome/Default/Web Data",
        ".kde/share/apps/kwallet-old",
        ".kde/share/config",
        ".kde",
        ".cargo/config.toml",
        ".config/rclone",
        "Projects/ansible/hosts.yml",
    };
    for (const auto& path : ordinary)
        expectVerdict(linuxPolicy, "/home/me/" + path, std::nullopt);
    expectVerdict(policy, "/Users/Me/.local/share/keyrings", std::nullopt);
    expectVerdict(policy, "/Users/Me/.cargo/credentials.toml", std::nullopt);
}

TEST(ProtectedPathPolicy, OtherHomesOnLinux) {
    const std::string otherAccount = "This belongs to another user account on this computer.";
    // /home is structural, so its verdict covers just the folder; the accounts below it are caught
    // by the rule on other users.
    expectVerdict(
        linuxPolicy, "/home", Expected{protected_, structuralFolder, systemData},
        "This is a standard folder that the system and apps expect to exist. The folder itself will "
        "not be offered for removal; look inside it instead.");
    expectVerdict(linuxPolicy, "/home/ann", Expected{protected_, otherUsers, userData}, otherAccount);
    expectVerdict(linuxPolicy, "/HOME/Ann/.cache/x", Expected{protected_, otherUsers, userData},
                  otherAccount);
    // Begins with the text /home/me but is another account's folder. Comparing by prefix without a
    // component boundary would treat it as part of this user's home.
    expectVerdict(linuxPolicy, "/home/meadow", Expected{protected_, otherUsers, userData}, otherAccount);
    expectVerdict(linuxPolicy, "/homes/ann", std::nullopt);
    expectVerdict(linuxPolicy, "/home/me/.cache/x", std::nullopt);
    expectVerdict(policy, "/home/ann", std::nullopt);
}

TEST(ProtectedPathPolicy, LinuxHomeFoldersComeFromTheHomesOwnFile) {
    FixtureBuilder fixture("ProtectedPathPolicy");
    // One entry points to a folder inside the home and the other outside it, while videos are not
    // mentioned at all. Each of the three is checked below.
    fixture.file("home/.config/user-dirs.dirs",
                 std::string_view("XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_MUSIC_DIR=\"/elsewhere/Musik\"\n"));
    const auto home = fixture.path("home");
    // No folder list is passed, so the constructor has to read the one in the home. The fixture
    // file must therefore be written before this line.
    const ProtectedPathPolicy read(home, ProtectedPathPolicy::liveSystemRoots());
    expectVerdict(read, home + "/Bilder", Expected{protected_, structuralFolder, userData}, linuxStructural);
    // The entry for music leads outside the home and is not used, so the usual folder Music stays
    // protected. Videos, which has no entry, falls back in the same way.
    expectVerdict(read, home + "/Music", Expected{protected_, structuralFolder, userData}, linuxStructural);
    expectVerdict(read, home + "/Videos", Expected{protected_, structuralFolder, userData}, linuxStructural);
    expectVerdict(read, home + "/Musik", std::nullopt);
    EXPECT_EQ(read, ProtectedPathPolicy(home, ProtectedPathPolicy::liveSystemRoots()));
}

// A Linux home whose user folders are ASCII, one of them below a folder the policy names nowhere else.
const ProtectedPathPolicy
    asciiLinuxPolicy("/home/me", ProtectedPathPolicy::liveSystemRoots(),
                     std::vector<UserDirectories::Folder>{
                         {"MUSIC", "Media/Music"}, {"DOCUMENTS", "Docs"}, {"PICTURES", "Projects/Photos"}});

// Works byte by byte. In the default C locale the bytes of a letter such as é stay as they are, so
// an accented folder comes out with capitals around an unchanged é. The cast to unsigned char is
// needed because passing toupper a negative char is undefined.
std::string upperCased(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A scan judges each entry through the folder it lists; every child must get its whole path's verdict.
TEST(ProtectedPathPolicy, ChildrenAreJudgedAsTheirWholePaths) {
    // Paths relative to the home, with the empty one standing for the home itself. They mix
    // folders that the policy names, folders above and below those, and plain ones, because a
    // child's verdict may depend on any of these positions.
    const std::vector<std::string> inHome{
        "",
        "Library",
        "library/keychains",
        "Library/Keychains/Old",
        "Library/Caches",
        "Library/Caches/com.app",
        "Library/Application Support",
        "Library/Application Support/AddressBook",
        "Library/Application Support/Other",
        "Library/Preferences",
        "Library/Preferences/ByHost",
        "Library/Mobile Documents",
        "Library/CloudStorage/Drive",
        "Library/Mail/V10",
        "Library/Group Containers",
        "Library/Developer/Xcode",
        ".ssh",
        ".ssh/keys",
        ".config",
        ".config/gh",
        ".config/gcloud/legacy",
        ".config/other",
        ".local",
        ".local/share",
        ".local/share/keyrings",
        ".local/share/other",
        ".var/app/org.app/data",
        ".var/app/org.app/data/keyrings",
        "snap/tool/12",
        "snap/tool/12/.ssh",
        ".pki/nssdb",
        ".kde",
        ".kde/share/apps",
        ".kde4/share/apps/kwallet",
        ".docker/buildx",
        ".docker/buildx/cache",
        ".cargo",
        "Projects",
        "projects/web/src",
        "Projects/Photos",
        "Docs",
        "Docs/Letters",
        "Media",
        "Media/Music",
        "Media/Music/Albums",
        ".Trash",
        ".cache/pip",
        "Sites",
        "Public/Drop Box",
        "Applications/Tool.app",
        "T\xC3\xA9l\xC3\xA9"
        "chargements",
        "Projects/Caf\xC3\xA9",
    };
    // Many names have a meaning only under one parent: gh under .config, AddressBook under
    // Library/Application Support, me under /home. Combined with every folder, each also turns up
    // where it must mean nothing. The Kelvin sign takes three bytes and its lower case one, so
    // lower-casing can change a path's length.
    const std::vector<std::string> names{
        "id_rsa",
        "ID_RSA.PUB",
        "known_hosts",
        "key4.db",
        "Key4.db",
        "Login Data",
        "login data-journal",
        "logins.json",
        "Vault.KDBX",
        "cert.pem",
        ".env",
        ".env.local",
        ".env.example",
        ".ENV.Production",
        "credentials",
        "credentials.toml",
        "Settings-Security.xml",
        "rclone.conf",
        "signons.sqlite",
        "Cookies",
        "kwallet",
        "cache",
        "Caches",
        "Keychains",
        "Preferences",
        "AddressBook",
        "Mail",
        "gh",
        "gcloud",
        "keyrings",
        "kwalletd",
        "share",
        "app",
        "data",
        "bin",
        "Trash",
        "files",
        "info",
        "Music",
        "Photos",
        "Docs",
        "Letters",
        "Drop Box",
        "Application Support",
        "Mobile Documents",
        "CloudStorage",
        ".ssh",
        ".aws",
        "snap",
        ".var",
        "nssdb",
        "12",
        "notes.txt",
        "Library",
        "Users",
        "home",
        "me",
        "Me",
        "lib",
        "Shared",
        "Safari.app",
        "Utilities",
        "Other",
        "Caf\xC3\xA9",
        "\xE2\x84\xAA"
        "ey4.db", // a Kelvin sign, which lower-cases to "k"
    };
    for (const auto* judge : {&policy, &linuxPolicy, &asciiLinuxPolicy}) {
        std::vector<std::string> folders{"/",        "/Users",        "/home",    "/usr/lib",
                                         "/Volumes", "/Applications", "/tmp/work"};
        for (const auto& relative : inHome) {
            // The home is used as it stands for the empty entry, since adding a slash would give a
            // path that is not normalised.
            const auto folder = relative.empty() ? judge->homePath() : judge->homePath() + "/" + relative;
            folders.push_back(folder);
            folders.push_back(upperCased(folder));
        }
        for (const auto& folder : folders) {
            // The folder is examined once and the result reused for all its names. This is valid
            // only for direct children of that same folder, so it has to be fetched anew for each
            // folder.
            const auto children = judge->children(folder);
            for (const auto& name : names) {
                const auto path = PathUtilities::appendingComponent(name, folder);
                // The full judgement is the reference and the shortcut has to equal it, including
                // where both give nothing. judgeNormalized gets the path as built, so the folders
                // and names in the lists must already be in normal form.
                EXPECT_EQ(judge->judgeChild(children, path), judge->judgeNormalized(path))
                    << path << (children.byNameAlone ? " (by its name alone)" : "");
            }
        }
    }
}

TEST(ProtectedPathPolicy, FoldersAwayFromEveryNamedFolderLeaveTheirChildrenToTheirNames) {
    // A true flag says that a child's own name is all that can matter. /home/me/Projects must be
    // false for asciiLinuxPolicy because Projects/Photos is a named user folder, while
    // Projects/web is true. A folder already covered by a rule, such as .ssh/keys, is false as its
    // children take their verdict from it. The folder with the accented name is false although a
    // plain one beside it is true.
    const struct {
        const ProtectedPathPolicy& policy;
        std::string folder;
        bool byNameAlone;
    } table[]{
        {policy, "/Users/Me/Projects/web", true},
        {policy, "/USERS/ME/PROJECTS", true},
        {policy, "/Users/Me/Library/Caches/com.app", true},
        {policy, "/Users/Me/Library/Application Support/Other", true},
        {policy, "/Users/Me/.config/other", true},
        {policy, "/Users/Me", false},
        {policy, "/Users", false},
        {policy, "/Users/Me/Library", false},
        {policy, "/Users/Me/Library/Application Support", false},
        {policy, "/Users/Me/Library/Preferences/ByHost", false},
        {policy, "/Users/Me/.ssh/keys", false},
        {policy, "/usr/lib", false},
        {policy, "/Users/Me/Caf\xC3\xA9", false},
        {asciiLinuxPolicy, "/home/me/Projects/web", true},
        {asciiLinuxPolicy, "/home/me/Projects", false},
        {asciiLinuxPolicy, "/home/me/Media", false},
        {asciiLinuxPolicy, "/home/me/Docs/Letters", true},
        {asciiLinuxPolicy, "/home/me/.cache/pip", false},
        {asciiLinuxPolicy, "/home/me/.config/other", false},
        {asciiLinuxPolicy, "/home/other/Projects", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.policy.children(row.folder).byNameAlone, row.byNameAlone) << row.folder;
}

TEST(ProtectedPathPolicy, EmptyHomeNeverCoversTheSystemRoots) {
    // An empty home is a prefix of every path. If it were matched as one, /usr/bin/env would count
    // as lying inside the home and escape the system roots, as build output does in the home
    // /root.
    const ProtectedPathPolicy noHome("");
    expectVerdict(noHome, "/usr/bin/env", Expected{protected_, systemLocation, systemData});
    expectVerdict(noHome, "/Users/Other", Expected{protected_, otherUsers, userData});
    // The empty path has the same text as this home, but must be judged as the volume root and not
    // as the home directory.
    expectVerdict(noHome, "", Expected{protected_, volumeRoot, systemData});
}

} // namespace
} // namespace sorvik
