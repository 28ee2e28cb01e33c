#include "SorvikCore/Regenerability.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(Regenerability, HasTitlesAndTellsWhatComesBack) {
    const struct {
        Regenerability regenerability;
        const char *name, *title;
        bool recreatable;
    } cases[] = {
        {Regenerability::automatic, "automatic", "Recreated automatically", true},
        {Regenerability::onDemand, "onDemand", "Recreated on demand (rebuild or download)", true},
        {Regenerability::manual, "manual", "Only from a backup or by redoing the work", false},
        {Regenerability::none, "none", "Cannot be recreated", false},
    };
    std::size_t position = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(regenerabilityTable.allCases()[position++], c.regenerability);
        EXPECT_EQ(title(c.regenerability), c.title);
        EXPECT_EQ(isRecreatable(c.regenerability), c.recreatable);
        EXPECT_EQ(Json(c.regenerability), Json(c.name));
        EXPECT_EQ(json::decode<Regenerability>(Json(c.name)), c.regenerability);
    }
    EXPECT_THROW(json::decode<Regenerability>(Json("OnDemand")), DecodingError);
}

} // namespace
} // namespace sorvik
