// The inspector's explanation of a verdict: a headline, how strong the evidence is, the evidence
// found on disk, what the knowledge base says about the place, the sources it cites and what stays
// uncertain; then a community search prepared in a sheet, and the user's verdict on the explanation,
// stored on this computer only. Computes no verdict: everything comes from the result it is given.
// Main thread only; recording a verdict waits for the store elsewhere and is never cancelled.
#pragma once

#include "Sorvik/Components/ElidedLabel.hpp"
#include "Sorvik/Components/SymbolButton.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Controllers/KnowledgeController.hpp"
#include "Sorvik/Knowledge/CommunitySearchSheet.hpp"
#include "Sorvik/Knowledge/EvidenceGroup.hpp"
#include "Sorvik/Knowledge/EvidenceTierBadge.hpp"
#include "Sorvik/Knowledge/FlowLayout.hpp"
#include "Sorvik/Knowledge/KnowledgeConflictsBlock.hpp"
#include "Sorvik/Knowledge/KnowledgeEntryBlock.hpp"
#include "Sorvik/Knowledge/SourceRow.hpp"
#include "Sorvik/Knowledge/TintedPanel.hpp"
#include "Sorvik/Services/AppActions.hpp"
#include "Sorvik/Services/BannerCenter.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "SorvikCore/ClassificationResult.hpp"

#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sorvik {

class KnowledgeSection final : public QWidget {
    Q_OBJECT

public:
    // What the section works with, all outliving it.
    struct Services {
        KnowledgeController& knowledge;
        LinkController& links;
        BannerCenter& banners;
        AppActions& actions;
    };

    // The evidence listed under "What we found here" and under "Which app it belongs to"; every
    // other kind (what the providers, the knowledge base and the user's feedback added) is not.
    static const std::array<Evidence::Kind, 16> foundHereKinds;
    static const std::array<Evidence::Kind, 4> ownershipKinds;

    // `path` is the inspected node's.
    KnowledgeSection(ClassificationResult classification, std::string path, Services services,
                     QWidget* parent = nullptr);

    // The verdict as recorded for this item: under the generic pattern of a redactor that knows no
    // extra names, so that the knowledge controller finds it again.
    static ClassificationFeedback makeFeedback(const ClassificationResult& classification,
                                               std::string_view path, const KnowledgeController& knowledge,
                                               FeedbackVerdict verdict);

    const ClassificationResult& classification() const { return classification_; }
    ThemedLabel& headline() { return headline_; }
    EvidenceTierBadge& tierBadge() { return tierBadge_; }
    QWidget* communityBadge() { return communityBadge_.get(); }
    SymbolLabel* sourceCount() { return sourceCount_.get(); }
    ThemedLabel* lastVerified() { return lastVerified_.get(); }
    EvidenceGroup* foundHere() { return foundHere_.get(); }
    EvidenceGroup* ownership() { return ownership_.get(); }
    KnowledgeEntryBlock* entryBlock() { return entry_.get(); }
    KnowledgeConflictsBlock* conflictsBlock() { return conflicts_.get(); }
    const std::vector<std::unique_ptr<SourceRow>>& sourceRows() const { return sourceRows_; }
    TintedPanel* uncertaintyBox() { return uncertainty_.get(); }
    QString uncertaintyText() const;
    SymbolButton& searchButton() { return search_; }
    SymbolButton& feedbackButton(FeedbackVerdict verdict);
    ElidedLabel& storedLabel() { return stored_; }
    bool showAllEvidence() const { return showAllEvidence_; }
    bool feedbackSaved() const { return feedbackSaved_; }
    const std::optional<CommunitySearchRequest>& searchRequest() const { return searchRequest_; }
    // The sheet shown while a search is being prepared.
    CommunitySearchSheet* searchSheet() { return sheet_.get(); }

    void setShowAllEvidence();
    // Prepares the search about this place on the web and shows it in the sheet; sends nothing.
    void startCommunitySearch();
    // Records the verdict; says in a banner whether it was stored.
    QFuture<void> submitFeedback(FeedbackVerdict verdict);

private:
    std::unique_ptr<EvidenceGroup> makeGroup(const QString& title, std::string symbolName,
                                             std::span<const Evidence::Kind> kinds) const;
    void addAssessment();
    void addSources();
    void addUncertainty();
    void addActions();
    void refreshStored();
    void setFeedbackSaved();

    const ClassificationResult classification_;
    const std::string path_;
    Services services_;
    bool showAllEvidence_ = false;
    bool feedbackSaved_ = false;
    std::optional<CommunitySearchRequest> searchRequest_;

    QVBoxLayout column_;
    ThemedLabel headline_;
    FlowLayout badges_;
    EvidenceTierBadge tierBadge_;
    std::unique_ptr<QWidget> communityBadge_;
    std::unique_ptr<SymbolLabel> sourceCount_;
    std::unique_ptr<ThemedLabel> lastVerified_;
    std::unique_ptr<EvidenceGroup> foundHere_;
    std::unique_ptr<EvidenceGroup> ownership_;
    std::unique_ptr<KnowledgeEntryBlock> entry_;
    std::unique_ptr<KnowledgeConflictsBlock> conflicts_;
    std::unique_ptr<QWidget> sources_;
    std::unique_ptr<QVBoxLayout> sourcesColumn_;
    std::unique_ptr<SymbolLabel> sourcesHeading_;
    std::vector<std::unique_ptr<SourceRow>> sourceRows_;
    std::unique_ptr<TintedPanel> uncertainty_;
    std::unique_ptr<SymbolLabel> uncertaintyLabel_;
    QVBoxLayout actions_;
    SymbolButton search_;
    FlowLayout feedbackRow_;
    ElidedLabel feedbackQuestion_;
    SymbolButton accurate_;
    SymbolButton inaccurate_;
    ElidedLabel stored_;
    std::unique_ptr<CommunitySearchSheet> sheet_;
};

} // namespace sorvik
