/*
 * Drives the dialog in which a user edits a prepared web search before it opens in the browser.
 * Each test builds a request from a path under a fixed home folder, or a copy of one, and most
 * hand it to a sheet with a link controller whose workspace records the URL instead of opening it.
 * Edits go in through the query field and the destination picker, and the results are read back
 * from the sheet, the controller and the workspace.
 */
#include "Sorvik/Knowledge/CommunitySearchSheet.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikKnowledge/CommunitySearchQueryBuilder.hpp"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

const std::string home = "/home/alex";

struct CommunitySearchSheetTest : ::testing::Test {
    std::shared_ptr<RecordingWorkspaceActions> workspace = std::make_shared<RecordingWorkspaceActions>();
    // Initialised from workspace, so it has to stay declared below it: members are constructed in
    // the order they are declared.
    LinkController links{ReleaseConfiguration{}, workspace};

    static CommunitySearchRequest requestFor(const std::string& path) {
        // The redactor gets a fixed home folder rather than that of the account running the tests,
        // so the same path gives the same query on every machine.
        return CommunitySearchQueryBuilder{PathRedactor(home)}.makeRequest(path,
                                                                           CommunitySearchDestination::web);
    }
};

TEST_F(CommunitySearchSheetTest, StartsFromTheRequestAndShowsWhatWasLeftOut) {
    const auto request = requestFor(home + "/Library/Caches/com.example.Notes/alex-secret.db");
    CommunitySearchSheet sheet(request, links);
    EXPECT_EQ(sheet.objectName(), "communitySearchSheet");
    EXPECT_EQ(sheet.queryField().text().toStdString(), request.query);
    EXPECT_EQ(sheet.destinationPicker().currentText(), "Search the web");
    EXPECT_EQ(sheet.destinationPicker().count(), 4);
    EXPECT_EQ(sheet.redactionBox().objectName(), "communitySearchRedactions");
    // Taken from the request itself, so the test doesn't depend on the wording. The check that it
    // isn't empty keeps two empty lists from passing as equal.
    QStringList expected;
    for (const auto& line : request.redactionSummary())
        expected << QString::fromStdString(line);
    EXPECT_EQ(sheet.redactionLines(), expected);
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(sheet.pathLabel().path().toStdString(), request.originalPath);
    EXPECT_EQ(sheet.openButton().objectName(), "communitySearchOpen");
    EXPECT_TRUE(sheet.openButton().isEnabled());
    // Qt's default format guesses whether text is rich, so a file name containing tags could be
    // rendered instead of shown as written.
    for (auto* label : sheet.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(CommunitySearchSheetTest, ABlankQueryDisablesOpenAndReturnDoesNothing) {
    CommunitySearchSheet sheet(requestFor(home + "/Library/Caches/pip"), links);
    QSignalSpy finished(&sheet, &QDialog::finished);
    sheet.show();
    for (const auto* blank : {"", "   ", " \n\t "}) {
        SCOPED_TRACE(blank);
        sheet.queryField().setText(blank);
        EXPECT_FALSE(sheet.openButton().isEnabled());
    }
    // The last blank of the loop is still in the field here, so Return meets a query of whitespace
    // alone.
    QTest::keyClick(&sheet.queryField(), Qt::Key_Return);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(links.lastOpenedURL(), std::nullopt);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    // Exactly one finish, and it comes from Escape: the Return before it left the sheet open.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(workspace->lastOpenedURL(), std::nullopt);
}

TEST_F(CommunitySearchSheetTest, OpensTheEditedQueryEncodedAsOneParameterAndCloses) {
    CommunitySearchSheet sheet(requestFor(home + "/Library/Caches/pip"), links);
    QSignalSpy accepted(&sheet, &QDialog::accepted);
    sheet.show();
    sheet.queryField().setText("pip cache&x=1#frag");
    sheet.destinationPicker().setCurrentIndex(1);
    std::optional<QUrl> recordedWhenOpened;
    // Read from inside the workspace's callback, so the controller must have recorded the link by
    // the time the workspace reports its change, not merely by the end of the test.
    workspace->setOnChange([&] { recordedWhenOpened = links.lastOpenedURL(); });
    QTest::keyClick(&sheet.queryField(), Qt::Key_Return);

    const auto expected = sheet.editedRequest().searchURL();
    ASSERT_TRUE(expected);
    const QUrl opened = QUrl::fromEncoded(QByteArray::fromStdString(*expected), QUrl::StrictMode);
    EXPECT_EQ(workspace->lastOpenedURL(), opened);
    EXPECT_EQ(recordedWhenOpened, opened);
    EXPECT_EQ(opened.host(), "duckduckgo.com");
    const QUrlQuery query(opened);
    // Had the typed ampersand gone out unescaped, x=1 would count as a second item, and a bare #
    // would have cut the query off as a fragment.
    ASSERT_EQ(query.queryItems().size(), 1);
    // Picker index 1 adds the site filter after the user's own words, inside the same parameter.
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), "pip cache&x=1#frag site:stackoverflow.com");
    EXPECT_FALSE(opened.hasFragment());
    EXPECT_EQ(accepted.count(), 1);
}

TEST_F(CommunitySearchSheetTest, AnOpenWithoutALinkLeavesTheLastLinkAndStillCloses) {
    links.setLastOpenedURL(QUrl("https://earlier.example.com/"));
    CommunitySearchSheet sheet(requestFor(home + "/Library/Caches/pip"), links);
    QSignalSpy finished(&sheet, &QDialog::finished);
    sheet.queryField().setText(" ");
    // Called directly because a blank query disables the button. No URL results, so the earlier
    // link must survive while the sheet still closes.
    sheet.openInBrowser();
    EXPECT_EQ(links.lastOpenedURL(), QUrl("https://earlier.example.com/"));
    EXPECT_EQ(workspace->lastOpenedURL(), std::nullopt);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(CommunitySearchSheetTest, TheDescriptionStaysThatOfTheRequestAsPresented) {
    const auto request = requestFor(home + "/Library/Caches/pip");
    CommunitySearchSheet sheet(request, links);
    const auto before = sheet.redactionLines();
    sheet.queryField().setText("something else");
    sheet.destinationPicker().setCurrentIndex(3);
    EXPECT_EQ(sheet.redactionLines(), before);
    EXPECT_EQ(sheet.request(), request);
    EXPECT_EQ(sheet.editedRequest().genericPattern, request.genericPattern);
    EXPECT_EQ(sheet.editedRequest().query, "something else");
    EXPECT_EQ(sheet.editedRequest().destination, CommunitySearchDestination::reddit);
}

TEST_F(CommunitySearchSheetTest, RequestsWithTheSameFormQueryAndDestinationAreOneSheet) {
    auto first = requestFor(home + "/Library/Caches/pip");
    auto second = first;
    // The original path takes no part in the identity, so two files that reduce to the same search
    // share one sheet.
    second.originalPath = "/elsewhere";
    EXPECT_EQ(CommunitySearchSheet::identity(first), CommunitySearchSheet::identity(second));
    second.destination = CommunitySearchDestination::reddit;
    EXPECT_NE(CommunitySearchSheet::identity(first), CommunitySearchSheet::identity(second));
    EXPECT_EQ(CommunitySearchSheet::identity(first), first.genericPattern + first.query + "web");
}

TEST_F(CommunitySearchSheetTest, ALongPathTakesAtMostTwoLinesWithItsMiddleLeftOut) {
    const std::string path = home + "/" + std::string(400, 'a') + "/end-of-path";
    CommunitySearchSheet sheet(requestFor(path), links);
    sheet.show();
    auto& label = sheet.pathLabel();
    // Measured at the width the shown sheet gave the label, since the number of wrapped lines
    // depends on it.
    EXPECT_LE(label.heightForWidth(label.width()), 2 * label.fontMetrics().lineSpacing());
    EXPECT_TRUE(label.shownText().contains(QChar(0x2026)));
    EXPECT_TRUE(label.shownText().endsWith("end-of-path"));
}

} // namespace
} // namespace sorvik
