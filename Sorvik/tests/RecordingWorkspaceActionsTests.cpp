/*
 * Checks what the recording actions remember and when they call back. Opening, revealing and
 * opening a folder each set the last URL and report one change, while the revealed list follows
 * reveals alone.
 */
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

const QUrl link("https://example.com/help");
const QUrl first = QUrl::fromLocalFile("/home/user/a.txt");
const QUrl second = QUrl::fromLocalFile("/home/user/b.txt");

TEST(RecordingWorkspaceActions, StartsWithNothingRecorded) {
    const RecordingWorkspaceActions actions;
    EXPECT_FALSE(actions.lastOpenedURL());
    EXPECT_TRUE(actions.revealed().isEmpty());
}

TEST(RecordingWorkspaceActions, EachActionRecordsItsURLAndCallsBack) {
    int changes = 0;
    RecordingWorkspaceActions actions([&] { ++changes; });

    EXPECT_TRUE(actions.open(link));
    EXPECT_EQ(actions.lastOpenedURL(), link);
    EXPECT_EQ(changes, 1);

    // Given out of alphabetical order, so that the checks show the order is kept and that the last
    // URL is the first of the list.
    actions.reveal({second, first});
    EXPECT_EQ(actions.revealed(), (QList<QUrl>{second, first}));
    EXPECT_EQ(actions.lastOpenedURL(), second);
    EXPECT_EQ(changes, 2);

    const auto trash = QUrl::fromLocalFile("/home/user/.local/share/Trash/files");
    actions.openFolder(trash);
    EXPECT_EQ(actions.lastOpenedURL(), trash);
    // Opening a folder leaves the earlier reveal in place.
    EXPECT_EQ(actions.revealed(), (QList<QUrl>{second, first}));
    EXPECT_EQ(changes, 3);
}

TEST(RecordingWorkspaceActions, RevealingNothingClearsTheLastURL) {
    int changes = 0;
    RecordingWorkspaceActions actions;
    actions.setOnChange([&] { ++changes; });
    actions.reveal({first});
    // An empty reveal replaces the earlier one and still calls back, hence two changes.
    actions.reveal({});
    EXPECT_TRUE(actions.revealed().isEmpty());
    EXPECT_FALSE(actions.lastOpenedURL());
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace sorvik
