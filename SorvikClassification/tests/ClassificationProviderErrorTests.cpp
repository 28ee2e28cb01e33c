/*
 * Pins the texts of the three kinds of provider error and the rule by which two of them are equal.
 * Equality takes in both kind and text: two unavailable errors with different texts differ, and
 * one that borrows the disabled error's text is still not equal to it.
 */
#include "SorvikClassification/ClassificationProviderError.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Error = ClassificationProviderError;

TEST(ClassificationProviderError, Descriptions) {
    EXPECT_EQ(Error::unavailable("No model here.").message(), "No model here.");
    EXPECT_EQ(Error::disabled().message(), "This way of explaining items is turned off.");
    EXPECT_EQ(Error::consentRequired().message(),
              "This needs your explicit consent before any information can leave this computer.");
    // what() must carry the same text as message(); it is a C string, so it is compared by
    // content.
    EXPECT_STREQ(Error::disabled().what(), "This way of explaining items is turned off.");
}

TEST(ClassificationProviderError, Equality) {
    const struct {
        Error a;
        Error b;
        bool equal;
    } table[]{
        {Error::disabled(), Error::disabled(), true},
        {Error::consentRequired(), Error::consentRequired(), true},
        {Error::unavailable("x"), Error::unavailable("x"), true},
        {Error::unavailable("x"), Error::unavailable("y"), false},
        {Error::disabled(), Error::consentRequired(), false},
        {Error::unavailable("This way of explaining items is turned off."), Error::disabled(), false},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.a == row.b, row.equal) << row.a.what() << " / " << row.b.what();
}

} // namespace
} // namespace sorvik
