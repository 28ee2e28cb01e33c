// The explorer screen: the header over the storage map, the node table or, while a search text is
// entered, the search results; before any scan an invitation to scan the home folder, and while a
// scan's first results are awaited a progress indicator. It asks the model to refresh the explorer
// and the inspector when shown and whenever the search text, the tree revision or the size mode
// changes. The content is made again only when its kind changes, so the table's sort order and the
// map's animation last while their kind stays. Main thread.
#pragma once

#include "Sorvik/Explorer/ExplorerContext.hpp"
#include "Sorvik/Explorer/ExplorerHeader.hpp"

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace sorvik {

class ExplorerView : public QWidget {
    Q_OBJECT

public:
    enum class Content { empty, waiting, map, table, searchResults };

    static constexpr int mapPadding = 12;

    // `reduceMotion` is handed to the storage map.
    ExplorerView(const ExplorerContext& context, bool reduceMotion, QWidget* parent = nullptr);

    Content content() const { return content_; }
    // None without a snapshot.
    ExplorerHeader* header() { return header_.get(); }
    // The map, table, results list, progress or invitation on show.
    QWidget* body() { return body_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Content wanted() const;
    void follow();
    void refresh();
    std::unique_ptr<QWidget> makeBody(Content content);
    std::unique_ptr<QWidget> makeWaiting() const;

    ExplorerContext context_;
    const bool reduceMotion_;
    QVBoxLayout column_;
    std::unique_ptr<ExplorerHeader> header_;
    std::unique_ptr<QFrame> divider_;
    std::unique_ptr<QWidget> body_;
    Content content_ = Content::empty;
    bool built_ = false;
};

} // namespace sorvik
