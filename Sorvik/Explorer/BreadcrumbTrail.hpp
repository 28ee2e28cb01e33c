// The explorer's path as one row: a crumb for each folder from the scan root to the focused one, a
// chevron between two. Short of room, the parents give theirs up first, the farthest from the focused
// folder first, each down to its first characters and an ellipsis; the focused folder's crumb keeps its
// name longest. Where even that is too much, the parents farthest from it leave the row, so that every
// crumb shown stands whole.
#pragma once

#include "Sorvik/Explorer/BreadcrumbButton.hpp"

#include <QWidget>
#include <memory>
#include <vector>

namespace sorvik {

class BreadcrumbTrail final : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 2;

    explicit BreadcrumbTrail(QWidget* parent = nullptr);

    // Adds the next folder of the path, after a chevron unless it is the first.
    BreadcrumbButton& add(const QString& name, bool isLast);
    void clear();
    // Root first, shown or not.
    const std::vector<BreadcrumbButton*>& crumbs() const { return crumbs_; }

    // Every crumb whole.
    QSize sizeHint() const override;
    // The focused folder's crumb at its least.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    // The first crumb shown: the root's, unless the least of every crumb from it on is wider than the
    // trail.
    std::size_t firstShown() const;
    // The width of the crumbs from `first` on at their least, with the chevrons between them.
    int leastWidthFrom(std::size_t first) const;
    // The width of each crumb from `first` on, the spare room going to the focused folder's first.
    std::vector<int> widthsFrom(std::size_t first) const;

    std::vector<std::unique_ptr<QWidget>> chevrons_;
    std::vector<std::unique_ptr<BreadcrumbButton>> owned_;
    std::vector<BreadcrumbButton*> crumbs_;
};

} // namespace sorvik
