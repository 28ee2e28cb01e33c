/*
 * Checks the link, explanation and redaction summary that a search request produces. The link
 * tests build a request with request(), ask it for searchURL() and take the result apart again
 * with uriparser, so they compare decoded values as well as raw text. Query text with reserved
 * characters, raw bytes or whole addresses must come back as the single value of one parameter,
 * followed by the site filter where the destination has one. Blank text must give no link at all.
 */
#include "SorvikCore/ExternalLinkPolicy.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikKnowledge/CommunitySearchRequest.hpp"

#include <gtest/gtest.h>
#include <string>
#include <uriparser/Uri.h>

namespace sorvik {
namespace {

using Destination = CommunitySearchDestination;
using Kind = PathRedactor::Redaction::Kind;

// The link taken apart by uriparser: its scheme, host, path and decoded query items.
struct Link {
    std::string scheme, host, path;
    std::vector<std::pair<std::string, std::string>> items;
    bool hasFragment = false;
};

// In uriparser a part that is absent has a null first pointer, and afterLast points one past the
// end. The characters are copied here, so the result does not depend on the parsed text living on.
std::string range(const UriTextRangeA& text) {
    return text.first ? std::string(text.first, text.afterLast) : std::string();
}

std::string decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape is decoded only when two characters follow the percent sign; for "%20" at the
        // very end, i + 2 is the last index and still passes. A plus sign is kept as it is, so a
        // space written as "+" would show up as a mismatch.
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

Link parse(const std::string& text) {
    UriUriA uri{};
    const char* error = nullptr;
    // EXPECT rather than ASSERT, because ASSERT macros return without a value and so work only in
    // functions returning void.
    EXPECT_EQ(uriParseSingleUriA(&uri, text.c_str(), &error), URI_SUCCESS) << text;
    Link link{range(uri.scheme), range(uri.hostText), "", {}, uri.fragment.first != nullptr};
    // uriparser stores the path as a linked list of segments without slashes. The path "/" is one
    // empty segment, which gives "/" again here.
    for (auto* segment = uri.pathHead; segment; segment = segment->next)
        link.path += "/" + range(segment->text);
    // Split by hand: uriparser's own query lists end each value at an encoded NUL.
    auto query = range(uri.query);
    while (!query.empty()) {
        const auto end = query.find('&');
        const auto item = query.substr(0, end);
        const auto equals = item.find('=');
        // Decoding comes after the splits at "&" and the first "=", so encoded separators stay
        // data: "q=a%26q%3Db" is one item whose value is "a&q=b". An item without "=" gets an
        // empty value.
        link.items.emplace_back(decoded(item.substr(0, equals)),
                                equals == std::string::npos ? "" : decoded(item.substr(equals + 1)));
        query = end == std::string::npos ? "" : query.substr(end + 1);
    }
    uriFreeUriMembersA(&uri);
    return link;
}

// The redactions are left at their default, an empty list, which the summary test relies on.
CommunitySearchRequest request(std::string query, Destination destination = Destination::web) {
    return CommunitySearchRequest{.originalPath = "/home/me/Projects/x",
                                  .genericPattern = "~/<name>/<name>",
                                  .query = std::move(query),
                                  .destination = destination};
}

TEST(CommunitySearchRequest, LinksForEveryDestination) {
    const struct {
        Destination destination;
        const char* q;
    } cases[] = {
        {Destination::web, "macOS Caches safe to delete"},
        {Destination::stackOverflow, "macOS Caches safe to delete site:stackoverflow.com"},
        {Destination::appleDeveloper,
         "macOS Caches safe to delete site:developer.apple.com OR site:support.apple.com"},
        {Destination::reddit, "macOS Caches safe to delete site:reddit.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.destination));
        // The spaces in front and the space and newline behind must be gone before the site filter
        // is added, as the expected values show.
        const auto text = request("  macOS Caches safe to delete \n", c.destination).searchURL();
        ASSERT_TRUE(text);
        EXPECT_TRUE(ExternalLinkPolicy::isAllowed(*text));
        const auto link = parse(*text);
        EXPECT_EQ(link.scheme, "https");
        EXPECT_EQ(link.host, CommunitySearchRequest::searchHost);
        EXPECT_EQ(link.path, "/");
        EXPECT_FALSE(link.hasFragment);
        ASSERT_EQ(link.items.size(), 1U);
        EXPECT_EQ(link.items[0].first, "q");
        EXPECT_EQ(link.items[0].second, c.q);
        // Spaces are percent-encoded, never written as "+".
        EXPECT_EQ(text->find('+'), std::string::npos);
        EXPECT_NE(text->find("%20"), std::string::npos);
    }
    EXPECT_EQ(*request("macOS x").searchURL(), "https://duckduckgo.com/?q=macOS%20x");
}

TEST(CommunitySearchRequest, BlankQueriesHaveNoLink) {
    for (const auto destination : communitySearchDestinationTable.allCases())
        for (const char* query : {"", "   ", "\n\t \r\n"}) {
            SCOPED_TRACE(query);
            // Checked for each destination, because a site filter alone must not be enough to make
            // a link.
            EXPECT_EQ(request(query, destination).searchURL(), std::nullopt);
        }
}

// Whatever the user types stays inside the one value of "q": it cannot add a parameter, a fragment
// or a second host, and it cannot leave https.
TEST(CommunitySearchRequest, HostileQueryTextIsEncoded) {
    // The text with a NUL is given its length of 8, since a string made from the bare literal
    // would end after "nul". The "%41" entry shows whether the percent sign itself is encoded: if
    // not, it would read back as "A".
    const std::string hostile[] = {
        "a&q=b",
        "x#fragment",
        "1+1=2",
        "a?b/c@evil.example:443",
        "100% %41 $(whoami) 'quote' \"double\" <tag>",
        "line\nbreak",
        std::string("nul\0byte", 8),
        "\xff\xfe raw bytes",
        "caf\xC3\xA9 \xE2\x80\x94",
        "https://evil.example/?q=1",
    };
    for (const auto& text : hostile) {
        SCOPED_TRACE(text);
        for (const auto destination : communitySearchDestinationTable.allCases()) {
            const auto url = request(text, destination).searchURL();
            ASSERT_TRUE(url);
            EXPECT_TRUE(ExternalLinkPolicy::isAllowed(*url));
            // rfind with position 0 can match only at the start, so this is a test for the prefix.
            EXPECT_EQ(url->rfind("https://duckduckgo.com/?q=", 0), 0U);
            const auto value = url->substr(std::string("https://duckduckgo.com/?q=").size());
            // These are the characters a URI may hold unencoded without a special meaning, plus
            // the percent sign that begins an escape.
            EXPECT_EQ(value.find_first_not_of(
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
                      std::string::npos)
                << value;
            const auto link = parse(*url);
            EXPECT_FALSE(link.hasFragment);
            EXPECT_EQ(link.host, "duckduckgo.com");
            ASSERT_EQ(link.items.size(), 1U);
            const auto filter = siteFilter(destination);
            // Only the ends are trimmed, so the newline inside "line\nbreak" must survive. The
            // loop variable does not hide the namespace of the same name, because a name before
            // "::" is looked up only among namespaces, types and templates.
            EXPECT_EQ(link.items[0].second, text::trimmed(text) + (filter ? " " + std::string(*filter) : ""));
        }
    }
}

TEST(CommunitySearchRequest, ExplanationNamesTheSearchHostOnly) {
    // The destination with two site filters is used, so a filter that slipped into the sentence
    // would be noticed below.
    const auto explanation = request("macOS", Destination::appleDeveloper).explanation();
    EXPECT_EQ(
        explanation,
        "Sorvik will open your browser at duckduckgo.com and search for the text below. That text is all "
        "that is sent \u2014 no full path, no file names, no file contents and nothing from the scan. The "
        "search happens in your browser, and its results never change what Sorvik recommends.");
    EXPECT_EQ(explanation.find("apple.com"), std::string::npos);
}

TEST(CommunitySearchRequest, SummarisesTheRedactions) {
    const auto plain = request("macOS Caches safe to delete");
    EXPECT_EQ(
        plain.redactionSummary(),
        (std::vector<std::string>{"This location contains nothing personal, so nothing had to be removed."}));

    auto personal = plain;
    // The kinds keep the order of the list, one line each. A count of 2 is written out, while the
    // single user name is reported without a number.
    personal.redactions = {{Kind::projectOrFolderName, 2}, {Kind::userName, 1}};
    EXPECT_EQ(personal.redactionSummary(),
              (std::vector<std::string>{"Removed 2 items: a folder name that is yours, not the app's.",
                                        "Removed your user name."}));
}

} // namespace
} // namespace sorvik
