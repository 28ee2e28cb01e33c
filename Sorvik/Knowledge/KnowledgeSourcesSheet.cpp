/*
 * Builds the whole dialog in its constructor; later calls only read what was built then. The pack
 * is consulted once for its unique sources, which one pass per tier sorts into groups, so rows_
 * runs tier by tier and, within a tier, in the order the pack gave. Each row receives the link
 * controller and opens its own link, so the dialog itself only holds the rows and closes.
 */
#include "Sorvik/Knowledge/KnowledgeSourcesSheet.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

KnowledgeSourcesSheet::KnowledgeSourcesSheet(const KnowledgePack& pack, LinkController& links,
                                             QWidget* parent)
    : QDialog(parent),
      title_(localized("Sources behind the knowledge base"), "books.vertical", TextStyle::headline),
      statement_(
          localized("Sorvik keeps links, publishers and licence information. Summaries are written by "
                    "Sorvik; no text is copied from these pages, and being listed here does not mean a "
                    "publisher endorses Sorvik."),
          TextStyle::callout, Theme::secondaryLabel()),
      done_(localized("Done")) {
    setObjectName("knowledgeSourcesSheet");
    setWindowTitle(localized("Sources behind the knowledge base"));
    setFixedSize(fixedSize);
    column_.setContentsMargins(20, 20, 20, 20);
    column_.setSpacing(12);
    column_.addWidget(&title_);
    statement_.setWordWrap(true);
    column_.addWidget(&statement_);

    listColumn_.setContentsMargins(12, 8, 12, 8);
    listColumn_.setSpacing(8);
    const auto sources = pack.uniqueSources();
    // The order of the sections is the order of the tier table. A source whose tier the table did
    // not list would get no row.
    for (const auto tier : evidenceTierTable.allCases()) {
        bool headed = false;
        for (const auto& source : sources) {
            if (source.tier != tier)
                continue;
            if (!headed) {
                auto header = std::make_unique<ThemedLabel>(KnowledgeStyle::qt(sorvik::title(tier)),
                                                            TextStyle::caption, Theme::secondaryLabel());
                header->setFont(textFont(TextStyle::caption, QFont::DemiBold));
                // headers_ is still empty at the first header, so the extra gap comes only between
                // groups.
                if (!headers_.empty())
                    listColumn_.addSpacing(6);
                listColumn_.addWidget(header.get());
                // Read here because the move below leaves header null.
                sectionTitles_ << header->text();
                headers_.push_back(std::move(header));
                headed = true;
            }
            // The row takes its own copy of the source, since the local list ends with the
            // constructor.
            rows_.push_back(std::make_unique<SourceRow>(source, links));
            listColumn_.addWidget(rows_.back().get());
        }
    }
    listColumn_.addStretch(1);
    list_.setLayout(&listColumn_);
    // The scroll area becomes the parent of list_ and would delete it. As list_ is declared after
    // scroll_, it is destroyed first and leaves its parent in time.
    scroll_.setWidget(&list_);
    scroll_.setWidgetResizable(true);
    scroll_.setFrameShape(QFrame::StyledPanel);
    column_.addWidget(&scroll_, 1);

    buttons_.addStretch(1);
    buttons_.addWidget(&done_);
    done_.setDefault(true);
    done_.setAutoDefault(true);
    connect(&done_, &QPushButton::clicked, this, &QDialog::accept);
    column_.addLayout(&buttons_);
    setLayout(&column_);
}

} // namespace sorvik
