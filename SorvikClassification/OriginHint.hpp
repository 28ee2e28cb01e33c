// How a rule names the application or tool that produced a covered item; the engine resolves it
// into a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace sorvik {

class OriginHint {
public:
    enum class Kind {
        none,                     // the rule names no origin
        fixed,                    // the given text
        nodeName,                 // the item's own name, a trailing ".app" dropped
        componentAfterAnchor,     // the path component at a position after the anchor
        parentName,               // the name of the folder holding the item
        nodeNameWithoutHashSuffix // the item's name without a tool's generated hash suffix
    };

    OriginHint() = default;

    static OriginHint fixed(std::string text) { return OriginHint(Kind::fixed, std::move(text), 0); }
    static OriginHint nodeName() { return OriginHint(Kind::nodeName, {}, 0); }
    // Counted from 0 after the home folder's components when one of the rule's patterns is
    // home-anchored, otherwise from the first component of the path.
    static OriginHint componentAfterAnchor(std::int64_t position) {
        return OriginHint(Kind::componentAfterAnchor, {}, position);
    }
    static OriginHint parentName() { return OriginHint(Kind::parentName, {}, 0); }
    static OriginHint nodeNameWithoutHashSuffix() {
        return OriginHint(Kind::nodeNameWithoutHashSuffix, {}, 0);
    }

    Kind kind() const { return kind_; }
    // The text of `fixed`; empty for every other case.
    const std::string& text() const { return text_; }
    // The position of `componentAfterAnchor`; 0 for every other case.
    std::int64_t component() const { return component_; }

    bool operator==(const OriginHint&) const = default;

private:
    OriginHint(Kind kind, std::string text, std::int64_t component)
        : kind_(kind), text_(std::move(text)), component_(component) {}

    Kind kind_ = Kind::none;
    std::string text_;
    std::int64_t component_ = 0;
};

} // namespace sorvik

template <> struct std::hash<sorvik::OriginHint> {
    std::size_t operator()(const sorvik::OriginHint& hint) const noexcept;
};
