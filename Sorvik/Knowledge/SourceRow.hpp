// One cited source: its title as a link, who published it, how strong that kind of source is,
// whether its content was reused, and its licence and attribution. The link opens only when it is
// an https link with a host and the link policy allows it; the row says nothing when it does not.
#pragma once

#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Knowledge/FlowLayout.hpp"
#include "Sorvik/Knowledge/LinkButton.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "SorvikCore/SourceReference.hpp"

#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

namespace sorvik {

class SourceRow final : public QWidget {
    Q_OBJECT

public:
    SourceRow(SourceReference source, LinkController& links, QWidget* parent = nullptr);

    const SourceReference& source() const { return source_; }
    LinkButton& link() { return link_; }
    // The texts of the details line, separators included, in order.
    QStringList details() const;
    // The licence line, then the attribution line, as far as the source has them.
    QStringList notes() const;

    // Records the link as the last opened one and hands it to the browser, unless the policy
    // refuses it.
    void openSource();

private:
    std::unique_ptr<ThemedLabel> makeDetail(const QString& text, const QFont& font,
                                            const ThemeColor& color) const;
    // A detail after the first comes with the separator before it: the two never part at a line's end.
    void addDetail(const QString& text, const QFont& font, const ThemeColor& color, bool separated);
    void addNote(const std::optional<std::string>& text);

    SourceReference source_;
    LinkController& links_;
    QVBoxLayout column_;
    QHBoxLayout titleLine_;
    SymbolView symbol_;
    LinkButton link_;
    FlowLayout detailsLine_;
    // Each separator with the detail after it; declared before the labels they hold, so destroyed
    // after them.
    std::vector<std::unique_ptr<QWidget>> separated_;
    std::vector<std::unique_ptr<ThemedLabel>> details_;
    std::vector<std::unique_ptr<ThemedLabel>> notes_;
};

} // namespace sorvik
