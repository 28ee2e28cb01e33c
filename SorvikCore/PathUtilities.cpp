/*
 * Compares, cleans and splits paths purely as text. The case-insensitive tests and
 * relativeComponents rest on matchedLength, which compares bytes when both texts are ASCII and
 * otherwise walks grapheme clusters with ICU; the exact variants compare bytes alone. The walks on
 * one thread share a single break iterator, so they have to run one after another. Containment
 * functions take their inputs as given, so a caller with unclean paths passes them through
 * normalize first.
 */
#include "SorvikCore/PathUtilities.hpp"

#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace sorvik::PathUtilities {

namespace {

// Changes ASCII letters only and ignores the locale, which is enough for the ASCII branch of
// matchedLength.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool asciiEqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// Walks the grapheme-cluster boundaries of UTF-8 text by byte offset. Invalid sequences count as one
// character each. Creating a break iterator is costly, so each thread keeps one; a walk must end
// before the next one starts on the same thread.
class Graphemes {
public:
    // The text must outlive the walk, because the UText refers to its bytes instead of copying
    // them. An ICU failure clears iterator_, and next then steps byte by byte.
    explicit Graphemes(std::string_view text) : iterator_(shared()), end_(text.size()) {
        UErrorCode status = U_ZERO_ERROR;
        utext_openUTF8(&text_, text.data(), static_cast<int64_t>(text.size()), &status);
        if (iterator_ && U_SUCCESS(status))
            iterator_->setText(&text_, status);
        if (U_FAILURE(status))
            iterator_ = nullptr;
    }
    ~Graphemes() { utext_close(&text_); }
    Graphemes(const Graphemes&) = delete;
    Graphemes& operator=(const Graphemes&) = delete;

    // The byte offset of the next boundary, or none at the end of the text.
    std::optional<std::size_t> next() {
        if (!iterator_) { // no break data: one byte, one character
            if (position_ >= end_)
                return std::nullopt;
            return ++position_;
        }
        const auto boundary = iterator_->next();
        if (boundary == icu::BreakIterator::DONE)
            return std::nullopt;
        // ICU reports boundaries in the native index of the UText, which for UTF-8 is a byte
        // offset, so no conversion is needed.
        return position_ = static_cast<std::size_t>(boundary);
    }

    std::size_t position() const { return position_; }

private:
    static icu::BreakIterator* shared() {
        // A failed creation is kept as null for the life of the thread and is not tried again.
        thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::BreakIterator> made(
                icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            return U_SUCCESS(status) ? std::move(made) : nullptr;
        }();
        return iterator.get();
    }

    icu::BreakIterator* iterator_;
    UText text_ = UTEXT_INITIALIZER;
    std::size_t position_ = 0;
    std::size_t end_;
};

std::size_t characterCount(std::string_view text) {
    Graphemes walk(text);
    std::size_t count = 0;
    while (walk.next())
        ++count;
    return count;
}

// The byte length of the path's part that matches the ancestor when the path is inside it.
std::optional<std::size_t> matchedLength(std::string_view path, std::string_view ancestor) {
    // The root becomes an empty prefix, so the boundary check falls on the path's first byte: "/a"
    // passes, "a" does not, and an empty path does.
    if (ancestor == "/")
        ancestor = {};
    if (text::isAscii(path) && text::isAscii(ancestor)) {
        // Bytes are characters here: the one ASCII cluster of two bytes, CR LF, never ends at a "/".
        const auto length = ancestor.size();
        // For the path "/a/bc" and the ancestor "/a/b" the length is 4 and path[4] is "c", so the
        // path is a sibling and not inside. The size tests come first and keep the index within
        // the path.
        if (path.size() < length || (path.size() > length && path[length] != '/'))
            return std::nullopt;
        return asciiEqualIgnoringCase(path.substr(0, length), ancestor) ? std::optional(length)
                                                                        : std::nullopt;
    }
    // Upper and lower case of a letter can differ in UTF-8 length, so the prefix is cut by
    // characters, not by the ancestor's byte size. The count finishes before the next walk starts,
    // as both use the thread's iterator.
    const auto count = characterCount(ancestor);
    Graphemes walk(path);
    for (std::size_t i = 0; i < count; ++i)
        if (!walk.next())
            return std::nullopt;
    const auto length = walk.position();
    if (length < path.size()) {
        // The "/" has to be a character of its own. With a combining mark after it the cluster is
        // longer than one byte, the next boundary lies past length + 1 and the path is refused.
        const auto after = walk.next();
        if (path[length] != '/' || after != length + 1)
            return std::nullopt;
    }
    return text::equalsIgnoringCase(path.substr(0, length), ancestor) ? std::optional(length) : std::nullopt;
}

} // namespace

std::string normalize(std::string_view path) {
    if (path.empty())
        return {};
    // Every kept component is written with a "/" in front; a relative result drops the first one.
    std::string out;
    out.reserve(path.size());
    std::size_t start = 0;
    while (start < path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const auto component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            // Cuts the last kept component together with its "/", or leaves out empty when nothing
            // is kept. "/a/../../b" goes from "/a" to empty, stays empty at the second "..", and
            // ends as "/b".
            const auto last = out.rfind('/');
            out.resize(last == std::string::npos ? 0 : last);
            continue;
        }
        out += '/';
        out += component;
    }
    if (path.front() == '/')
        return out.empty() ? std::string("/") : out;
    // A relative path that cancels out entirely, such as "a/..", gives the empty string, not ".".
    if (!out.empty())
        out.erase(0, 1);
    return out;
}

bool isNormalized(std::string_view path) {
    if (path.empty() || path == "/")
        return true;
    // Empty, "." and ".." components are what normalize drops; a trailing "/" leaves an empty one.
    const char* start = path.data() + (path.front() == '/' ? 1 : 0);
    const char* const end = path.data() + path.size();
    for (;;) {
        const auto* found =
            static_cast<const char*>(std::memchr(start, '/', static_cast<std::size_t>(end - start)));
        const char* const stop = found ? found : end;
        const auto length = stop - start;
        // The length tests let names that merely begin with dots through, such as "..." or
        // ".config".
        if (length == 0 || (start[0] == '.' && (length == 1 || (length == 2 && start[1] == '.'))))
            return false;
        if (stop == end)
            return true;
        // After a trailing "/" this equals end, so the next pass searches zero bytes and finds the
        // empty component.
        start = stop + 1;
    }
}

std::string_view lastComponent(std::string_view path) {
    // Stopping at one byte leaves "///" as "/" instead of emptying it.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (path == "/")
        return path;
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isInside(std::string_view path, std::string_view ancestor) {
    return matchedLength(path, ancestor).has_value();
}

bool isStrictlyInside(std::string_view path, std::string_view ancestor) {
    return isInside(path, ancestor) && !text::equalsIgnoringCase(path, ancestor);
}

bool isInsideExactly(std::string_view path, std::string_view ancestor) {
    // The general test would look for a second "/" at index 1 and refuse "/a". Unlike isInside,
    // this does not count the empty path as inside the root.
    if (ancestor == "/")
        return path.starts_with('/');
    return path.starts_with(ancestor) && (path.size() == ancestor.size() || path[ancestor.size()] == '/');
}

bool isStrictlyInsideExactly(std::string_view path, std::string_view ancestor) {
    return path != ancestor && isInsideExactly(path, ancestor);
}

std::optional<std::vector<std::string>> relativeComponents(std::string_view path, std::string_view base) {
    const auto length = matchedLength(path, base);
    if (!length)
        return std::nullopt;
    std::vector<std::string> components;
    // What remains is empty or starts with "/", so the first piece is empty and skipped, as are
    // those between doubled slashes. For the base "/" the matched length is 0 and the whole path
    // is split.
    const auto rest = path.substr(*length);
    std::size_t start = 0;
    while (start < rest.size()) {
        auto end = rest.find('/', start);
        if (end == std::string_view::npos)
            end = rest.size();
        if (end > start)
            components.emplace_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// The component comes first and the parent second. The root is handled apart because joining it
// like other parents would give "//name".
std::string appendingComponent(std::string_view component, std::string_view parent) {
    std::string out;
    if (parent == "/") {
        out.reserve(component.size() + 1);
        out += '/';
    } else {
        out.reserve(parent.size() + component.size() + 1);
        out += parent;
        out += '/';
    }
    out += component;
    return out;
}

std::string lowercasedExtension(std::string_view name) {
    std::size_t dot = std::string_view::npos;
    if (text::isAscii(name)) {
        dot = name.rfind('.');
    } else {
        // A "." that carries a combining mark is not a "." character.
        Graphemes walk(name);
        std::size_t start = 0;
        while (const auto end = walk.next()) {
            // Only a cluster of exactly one byte counts as the dot, and later ones overwrite
            // earlier ones, so the last is kept.
            if (*end == start + 1 && name[start] == '.')
                dot = start;
            start = *end;
        }
    }
    // ".profile" has its dot at 0 and so no extension, "a.tar.GZ" gives "gz", and a name ending in
    // "." gives an empty text.
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return text::lowercased(name.substr(dot + 1));
}

} // namespace sorvik::PathUtilities
