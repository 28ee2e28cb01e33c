// The inspector column: what the inspected node is (and, for a folder the scan did not read whole,
// that its contents are unknown), why it is here, how sure the verdict is and what removing it would
// risk, its dates, sizes, deep metadata and the items beside it under the
// same rule, and the actions on it (review, show in the file manager, rescan, exclude). Without a
// node it shows the placeholder; with a node but no verdict yet, its header and "Analyzing…".
// Everything is read from the controllers and the page is made again when they change; only the
// open states of the Why and details cards are the panel's own, kept while it lives. Main thread.
#pragma once

#include "Sorvik/Components/DisclosureCard.hpp"
#include "Sorvik/Controllers/InspectorController.hpp"
#include "Sorvik/Explorer/ExplorerContext.hpp"
#include "Sorvik/Knowledge/KnowledgeSection.hpp"

#include <QBoxLayout>
#include <QScrollArea>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class NodeInspectorView : public QScrollArea {
    Q_OBJECT

public:
    enum class State { placeholder, analyzing, verdict };

    // What the panel shows of one node: the inspector controller's fields.
    struct Inspected {
        FileNode node;
        std::optional<ClassificationResult> verdict;
        std::optional<DeepMetadata> metadata;
        std::optional<FileNode> claimRoot;
        std::vector<FileNode> related;
    };

    NodeInspectorView(InspectorController& inspector, const ExplorerContext& context,
                      const KnowledgeSection::Services& knowledge, QWidget* parent = nullptr);

    State state() const { return state_; }
    // Shows these values, or the placeholder for none, until the controllers next change.
    void present(const std::optional<Inspected>& inspected);
    bool showsWhy() const { return showWhy_; }
    bool showsDetails() const { return showDetails_; }
    // The text before the first full stop followed by a space, with its full stop; else all of it.
    static std::string firstSentence(std::string_view explanation);
    // The first protection evidence's summary, else the summary of the verdict's level.
    static std::string protectionReason(const ClassificationResult& verdict);

private:
    void rebuild();
    std::unique_ptr<QWidget> makePage(const std::optional<Inspected>& inspected);
    std::unique_ptr<QWidget> makeHeader(const FileNode& node, const ClassificationResult* verdict) const;
    std::unique_ptr<QWidget> makeSummary(const FileNode& node, const ClassificationResult& verdict);
    // The state and reason of a node the scan did not read whole, and what that leaves unknown.
    void addStateNotice(QBoxLayout& layout, const FileNode& node) const;
    std::unique_ptr<QWidget> makeReviewButton(const FileNode& node);
    std::unique_ptr<QWidget> makeWhy(const Inspected& inspected);
    std::unique_ptr<QWidget> makeDetails(const Inspected& inspected);
    std::unique_ptr<QWidget> makeDetailsSection(const FileNode& node) const;
    std::unique_ptr<QWidget> makeMetadataSection(const DeepMetadata& metadata) const;
    std::unique_ptr<QWidget> makeRelatedSection(const std::vector<FileNode>& related);
    std::unique_ptr<QWidget> makeActions(const FileNode& node);

    InspectorController& inspector_;
    ExplorerContext context_;
    KnowledgeSection::Services knowledge_;
    State state_ = State::placeholder;
    bool showWhy_ = false;
    bool showDetails_ = false;
};

} // namespace sorvik
