/*
 * Pins down the error type of the knowledge packs: the text built for each case, when two errors
 * are equal, and which values can be read back. Errors come from one factory function per case,
 * and the other tests rely on their equality to compare a caught error with an expected one.
 */
#include "SorvikKnowledge/KnowledgePackError.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Error = KnowledgePackError;

// Message and what() must give the same text. For validationFailed the text joins at most the
// first three messages with "; ", so five messages "a" to "e" read "a; b; c".
TEST(KnowledgePackErrorTests, DescriptionsFillTheirTexts) {
    const std::pair<Error, const char*> cases[] = {
        {Error::unreadable("no such file"), "The knowledge pack could not be read: no such file"},
        {Error::malformed("bad key"), "The knowledge pack is not in a format Sorvik understands: bad key"},
        {Error::unsupportedFormat(2),
         "This knowledge pack uses format 2, which needs a newer version of Sorvik."},
        {Error::tooLarge(8'388'609), "The knowledge pack is too large (8388609 bytes)."},
        {Error::untrustedKey("k1"), "The knowledge pack was signed with an unknown key (k1)."},
        {Error::validationFailed({"a"}), "The knowledge pack did not pass validation: a"},
        {Error::validationFailed({"a", "b", "c", "d", "e"}),
         "The knowledge pack did not pass validation: a; b; c"},
        {Error::notNewer(3, 2), "This pack (version 2) is not newer than the installed one (version 3)."},
        {Error::requiresNewerApplication("2.1"), "This knowledge pack needs Sorvik 2.1 or newer."},
        {Error::notSigned(), "The knowledge pack is not signed. Sorvik only installs signed packs."},
        {Error::noTrustedKeys(),
         "This build has no trusted knowledge-pack key, so packs cannot be installed."},
        {Error::invalidSignature(),
         "The signature of the knowledge pack does not match its contents. It was not installed."},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(error.message(), text);
        EXPECT_STREQ(error.what(), text);
    }
}

// Equality looks at the case as well as its values, and the order of the values matters: swapped
// versions or swapped messages make a different error, and so does the same text under another
// case.
TEST(KnowledgePackErrorTests, EqualWhenCaseAndPayloadsAreEqual) {
    EXPECT_EQ(Error::notNewer(3, 2), Error::notNewer(3, 2));
    EXPECT_NE(Error::notNewer(3, 2), Error::notNewer(2, 3));
    EXPECT_EQ(Error::validationFailed({"a", "b"}), Error::validationFailed({"a", "b"}));
    EXPECT_NE(Error::validationFailed({"a", "b"}), Error::validationFailed({"b", "a"}));
    EXPECT_NE(Error::unreadable("x"), Error::malformed("x"));
    EXPECT_NE(Error::untrustedKey("x"), Error::untrustedKey("y"));
    EXPECT_EQ(Error::notSigned(), Error::notSigned());
}

// The first argument of notNewer is the installed version, read through number(); the second is
// the offered one.
TEST(KnowledgePackErrorTests, PayloadsAreKept) {
    const auto error = Error::notNewer(3, 2);
    EXPECT_EQ(error.which(), Error::Case::notNewer);
    EXPECT_EQ(error.number(), 3);
    EXPECT_EQ(error.offeredVersion(), 2);
    // All four messages are kept, although the description shows no more than three.
    EXPECT_EQ(Error::validationFailed({"a", "b", "c", "d"}).messages().size(), 4u);
}

} // namespace
} // namespace sorvik
