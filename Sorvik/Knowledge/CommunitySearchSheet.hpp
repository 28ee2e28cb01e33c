// Where the user prepares a web search about a place before anything leaves the computer: what will
// be sent (editable), what was left out of the path, and where to search. Only "Open in Browser"
// hands a link to the browser, and only one the link policy allows; the sheet closes either way.
#pragma once

#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Knowledge/ElidedPathLabel.hpp"
#include "Sorvik/Knowledge/TintedPanel.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "SorvikKnowledge/CommunitySearchRequest.hpp"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

namespace sorvik {

class CommunitySearchSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int fixedWidth = 520;

    CommunitySearchSheet(CommunitySearchRequest request, LinkController& links, QWidget* parent = nullptr);

    // Two requests with the same generic form, query and destination are the same sheet.
    static std::string identity(const CommunitySearchRequest& request);

    const CommunitySearchRequest& request() const { return request_; }
    // The request as presented with the query as typed and the destination as chosen.
    CommunitySearchRequest editedRequest() const;

    QLineEdit& queryField() { return query_; }
    QComboBox& destinationPicker() { return destination_; }
    QPushButton& openButton() { return open_; }
    QPushButton& cancelButton() { return cancel_; }
    TintedPanel& redactionBox() { return redactions_; }
    // The lines under "What was left out", in order.
    QStringList redactionLines() const;
    ElidedPathLabel& pathLabel() { return path_; }

    // Opens the edited request's link when there is one and the policy allows it, then closes.
    void openInBrowser();

private:
    void refreshOpen();

    const CommunitySearchRequest request_;
    LinkController& links_;
    QVBoxLayout column_;
    SymbolLabel title_;
    ThemedLabel explanation_;
    QVBoxLayout sent_;
    ThemedLabel sentHeading_;
    QLineEdit query_;
    ThemedLabel editNote_;
    TintedPanel redactions_;
    ThemedLabel leftOutHeading_;
    std::vector<std::unique_ptr<SymbolLabel>> redactionLines_;
    QGridLayout forms_;
    ThemedLabel pathTitle_;
    ElidedPathLabel path_;
    ThemedLabel genericTitle_;
    ThemedLabel generic_;
    QHBoxLayout where_;
    ThemedLabel whereTitle_;
    QComboBox destination_;
    ThemedLabel note_;
    QHBoxLayout buttons_;
    QPushButton cancel_;
    QPushButton open_;
};

} // namespace sorvik
