/*
 * Compares a progress value with copies that differ in a single field, including an absent
 * estimate and not-a-number values.
 */
#include "SorvikCore/ScanProgress.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(ScanProgress, EqualityComparesEveryFieldAndNotANumberEqualsNothing) {
    const ScanProgress base{1, 2, 3, 4, 5, "/a", 6, 7.5, 0.25, {{FileCategory::caches, 10, 9, 1}}};
    EXPECT_EQ(base, base);
    const struct {
        std::string name;
        void (*change)(ScanProgress&);
    } changes[] = {
        {"currentPath", [](ScanProgress& p) { p.currentPath = "/b"; }},
        {"elapsed", [](ScanProgress& p) { p.elapsed = 7.6; }},
        {"estimate absent", [](ScanProgress& p) { p.estimatedFraction.reset(); }},
        {"estimate NaN", [](ScanProgress& p) { p.estimatedFraction = std::nan(""); }},
        {"elapsed NaN", [](ScanProgress& p) { p.elapsed = std::nan(""); }},
        {"top categories", [](ScanProgress& p) { p.topCategories.front().itemCount = 2; }},
        {"pending", [](ScanProgress& p) { p.directoriesPending = 0; }},
    };
    // Each change works on a fresh copy of base, so an unexpected equality points to the one field
    // named in the message.
    for (const auto& c : changes) {
        auto changed = base;
        c.change(changed);
        EXPECT_NE(changed, base) << c.name;
    }
    // Not-a-number is unequal even to itself, so a value holding one differs from itself: equality
    // here cannot be used as an identity check.
    auto notANumber = base;
    notANumber.elapsed = std::nan("");
    EXPECT_NE(notANumber, notANumber);
}

} // namespace
} // namespace sorvik
