#include "Sorvik/Knowledge/KnowledgeSettings.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikCore/NumberFormatting.hpp"
#include "SorvikKnowledge/KnowledgePackDescriptor.hpp"

#include <QSignalBlocker>

namespace sorvik {

using KnowledgeStyle::qt;

namespace {

constexpr int cardPadding = 14;

enum DetailRow { name, version, origin, locations, sources, community, oldest, rowCount };

QString number(std::int64_t value) {
    return qt(NumberFormatting::grouped(value));
}

} // namespace

KnowledgeSettings::KnowledgeSettings(KnowledgeController& knowledge, SettingsStore& settings,
                                     LinkController& links, AppActions& actions, QWidget* parent)
    : QWidget(parent), knowledge_(knowledge), settings_(settings), links_(links), actions_(actions),
      enabled_(localized("Explain items using Sorvik's file knowledge")),
      summary_(QString(), TextStyle::body), showSources_(localized("Show Sources and Attribution…")),
      detailsHeader_(localized("Details"), "list.bullet.rectangle"),
      storedTitle_(localized("Stored on this computer"), TextStyle::body),
      storedCount_(QString(), TextStyle::body),
      sharing_(localized("Prepare feedback for sharing with the developer")),
      export_(localized("Export Redacted Feedback…")), delete_(localized("Delete All Feedback")) {
    setObjectName("knowledgeSettings");
    column_.setContentsMargins(20, 20, 20, 20);
    column_.setSpacing(8);

    auto& switchCard = addCard();
    enabled_.setObjectName("knowledgeEnabledToggle");
    connect(&enabled_, &QCheckBox::toggled, this, [this](bool on) {
        settings_.update([on](UserSettings& changed) { changed.intelligence.knowledgeBaseEnabled = on; });
        actions_.applyKnowledgeRefiner();
    });
    switchCard.content().addWidget(&enabled_);
    addCaption(switchCard.content(),
               localized("A file inside Sorvik that adds explanations and links. It never makes "
                         "anything look safer, and it needs no network connection."));

    addHeader(localized("Active knowledge"));
    auto& activeCard = addCard();
    summary_.setObjectName("knowledgeSummaryLine");
    summary_.setWordWrap(true);
    activeCard.content().addWidget(&summary_);
    showSources_.setObjectName("showKnowledgeSources");
    connect(&showSources_, &QPushButton::clicked, this, &KnowledgeSettings::showSources);
    activeCard.content().addWidget(&showSources_, 0, Qt::AlignLeft);
    detailsHeader_.setObjectName("knowledgeDetails");
    connect(&detailsHeader_, &DisclosureHeader::clicked, this, [this] {
        detailsHeader_.setExpanded(!detailsHeader_.isExpanded());
        detailsContent_.setVisible(detailsHeader_.isExpanded());
    });
    activeCard.content().addWidget(&detailsHeader_);
    detailsGrid_.setContentsMargins(0, 0, 0, 0);
    detailsGrid_.setHorizontalSpacing(16);
    detailsGrid_.setColumnStretch(1, 1);
    for (const auto* label : {"Name", "Version", "Comes from", "Locations described", "Sources",
                              "From community reports", "Oldest check"})
        addDetailRow(localized(label));
    detailsContent_.setLayout(&detailsGrid_);
    detailsContent_.setVisible(false);
    activeCard.content().addWidget(&detailsContent_);

    addHeader(localized("Updates"));
    buildUpdates(addCard());

    addHeader(localized("Your feedback"));
    auto& feedbackCard = addCard();
    storedRow_.addWidget(&storedTitle_);
    storedRow_.addStretch(1);
    storedRow_.addWidget(&storedCount_);
    feedbackCard.content().addLayout(&storedRow_);
    sharing_.setObjectName("feedbackSharingToggle");
    connect(&sharing_, &QCheckBox::toggled, this, [this](bool on) {
        settings_.update([on](UserSettings& changed) { changed.intelligence.feedbackSharingOptIn = on; });
    });
    feedbackCard.content().addWidget(&sharing_);
    addCaption(
        feedbackCard.content(),
        localized("Off by default. Feedback stays on this computer; turning this on only lets you export an "
                  "anonymous file — no paths, file names or notes — to send yourself."));
    connect(&export_, &QPushButton::clicked, this, &KnowledgeSettings::exportFeedback);
    connect(&delete_, &QPushButton::clicked, this, &KnowledgeSettings::deleteAllFeedback);
    feedbackButtons_.addWidget(&export_);
    feedbackButtons_.addWidget(&delete_);
    feedbackButtons_.addStretch(1);
    feedbackCard.content().addLayout(&feedbackButtons_);
    column_.addStretch(1);
    setLayout(&column_);

    connect(&knowledge_, &KnowledgeController::baseChanged, this, &KnowledgeSettings::refreshKnowledge);
    connect(&knowledge_, &KnowledgeController::lastMessageChanged, this, &KnowledgeSettings::refreshMessage);
    connect(&knowledge_, &KnowledgeController::lastMessageIsErrorChanged, this,
            &KnowledgeSettings::refreshMessage);
    connect(&knowledge_, &KnowledgeController::feedbackChanged, this, &KnowledgeSettings::refreshFeedback);
    connect(&settings_, &SettingsStore::settingsChanged, this, [this] {
        refreshSwitches();
        refreshFeedback();
    });
    refreshSwitches();
    refreshKnowledge();
    refreshMessage();
    refreshFeedback();
}

ThemedLabel& KnowledgeSettings::addHeader(const QString& title) {
    auto header = std::make_unique<ThemedLabel>(title, TextStyle::subheadline, Theme::secondaryLabel());
    header->setFont(textFont(TextStyle::subheadline, QFont::DemiBold));
    column_.addSpacing(8);
    column_.addWidget(header.get());
    headers_.push_back(std::move(header));
    return *headers_.back();
}

Card& KnowledgeSettings::addCard() {
    cards_.push_back(std::make_unique<Card>(QBoxLayout::TopToBottom, cardPadding, 8));
    column_.addWidget(cards_.back().get());
    return *cards_.back();
}

ThemedLabel& KnowledgeSettings::addCaption(QBoxLayout& layout, const QString& text) {
    captions_.push_back(KnowledgeStyle::wrapping(text, TextStyle::caption, Theme::secondaryLabel()));
    layout.addWidget(captions_.back().get());
    return *captions_.back();
}

void KnowledgeSettings::addDetailRow(const QString& label) {
    const int row = static_cast<int>(detailLabels_.size());
    detailLabels_.push_back(std::make_unique<ThemedLabel>(label, TextStyle::body));
    detailValues_.push_back(
        std::make_unique<ThemedLabel>(QString(), TextStyle::body, Theme::secondaryLabel()));
    detailValues_.back()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detailValues_.back()->setWordWrap(true);
    detailsGrid_.addWidget(detailLabels_.back().get(), row, 0);
    detailsGrid_.addWidget(detailValues_.back().get(), row, 1);
}

void KnowledgeSettings::buildUpdates(Card& card) {
    if (knowledge_.installer()) {
        install_ = std::make_unique<QPushButton>(localized("Install Knowledge Update…"));
        install_->setObjectName("installKnowledgePack");
        connect(install_.get(), &QPushButton::clicked, this, &KnowledgeSettings::installUpdate);
        builtIn_ = std::make_unique<QPushButton>(localized("Use Built-in Knowledge"));
        connect(builtIn_.get(), &QPushButton::clicked, this, &KnowledgeSettings::useBuiltInKnowledge);
        updateButtons_.addWidget(install_.get());
        updateButtons_.addWidget(builtIn_.get());
        updateButtons_.addStretch(1);
        card.content().addLayout(&updateButtons_);
    } else {
        noInstaller_ = std::make_unique<ThemedLabel>(
            localized("This build uses only the knowledge that ships with the app."), TextStyle::callout,
            Theme::secondaryLabel());
        noInstaller_->setWordWrap(true);
        card.content().addWidget(noInstaller_.get());
    }
    addCaption(card.content(),
               localized("Sorvik never downloads anything. An update is a file you choose, it is "
                         "checked before it is used, and a failed update leaves the current "
                         "knowledge untouched."));
    messageSlot_.setContentsMargins(0, 0, 0, 0);
    card.content().addLayout(&messageSlot_);
}

QList<std::pair<QString, QString>> KnowledgeSettings::details() const {
    QList<std::pair<QString, QString>> rows;
    for (std::size_t row = 0; row < detailLabels_.size(); ++row)
        if (!detailLabels_[row]->isHidden())
            rows.append({detailLabels_[row]->text(), detailValues_[row]->text()});
    return rows;
}

void KnowledgeSettings::showSources() {
    sheet_ = std::make_unique<KnowledgeSourcesSheet>(knowledge_.base().pack(), links_, this);
    sheet_->setWindowModality(Qt::WindowModal);
    connect(sheet_.get(), &QDialog::finished, this, [this] {
        // The sheet is still finishing the press that closed it.
        sheet_.release()->deleteLater();
    });
    sheet_->open();
}

void KnowledgeSettings::installUpdate() {
    knowledge_.chooseAndInstallPack();
    actions_.applyKnowledgeRefiner();
}

void KnowledgeSettings::useBuiltInKnowledge() {
    knowledge_.useBuiltInKnowledge();
    actions_.applyKnowledgeRefiner();
}

void KnowledgeSettings::exportFeedback() {
    knowledge_.exportFeedback(settings_.settings().intelligence.feedbackSharingOptIn);
}

QFuture<void> KnowledgeSettings::deleteAllFeedback() {
    // The controller outlives the pane, so the refiner is applied even when the window has closed.
    return knowledge_.removeAllFeedback().then(&knowledge_,
                                               [&actions = actions_] { actions.applyKnowledgeRefiner(); });
}

void KnowledgeSettings::refreshKnowledge() {
    const KnowledgePackDescriptor pack(knowledge_.base().pack(), knowledge_.base().origin());
    const auto originName = qt(title(pack.origin));
    summary_.setText(
        localized("%lld locations described · version %@ · %@",
                  {pack.entryCount, NumberFormatting::grouped(pack.version), originName.toStdString()}));
    const QString values[rowCount] = {
        qt(pack.title),
        number(pack.version),
        originName,
        number(pack.entryCount),
        number(pack.sourceCount),
        number(pack.communityEntryCount),
        pack.oldestVerification ? qt(DateFormatting::abbreviated(*pack.oldestVerification)) : QString(),
    };
    for (int row = 0; row < rowCount; ++row)
        detailValues_[static_cast<std::size_t>(row)]->setText(values[row]);
    detailLabels_[oldest]->setHidden(!pack.oldestVerification);
    detailValues_[oldest]->setHidden(!pack.oldestVerification);
    if (builtIn_)
        builtIn_->setEnabled(pack.origin == KnowledgePackOrigin::installed);
}

void KnowledgeSettings::refreshMessage() {
    message_.reset();
    const auto& text = knowledge_.lastMessage();
    if (!text)
        return;
    const bool isError = knowledge_.lastMessageIsError();
    message_ =
        std::make_unique<SymbolLabel>(*text, isError ? "exclamationmark.triangle" : "checkmark.circle",
                                      TextStyle::callout, isError ? Theme::warning() : Theme::success());
    message_->setObjectName("knowledgeMessage");
    messageSlot_.addWidget(message_.get());
}

void KnowledgeSettings::refreshFeedback() {
    const auto count = static_cast<std::int64_t>(knowledge_.feedback().size());
    storedCount_.setText(number(count));
    export_.setEnabled(settings_.settings().intelligence.feedbackSharingOptIn && count > 0);
    delete_.setEnabled(count > 0);
}

void KnowledgeSettings::refreshSwitches() {
    const auto& intelligence = settings_.settings().intelligence;
    const QSignalBlocker quietEnabled(enabled_);
    const QSignalBlocker quietSharing(sharing_);
    enabled_.setChecked(intelligence.knowledgeBaseEnabled);
    sharing_.setChecked(intelligence.feedbackSharingOptIn);
}

} // namespace sorvik
