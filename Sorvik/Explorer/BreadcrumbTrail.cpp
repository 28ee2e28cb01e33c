/*
 * Lays out a row of crumbs and chevrons by hand, without a QLayout. Each crumb added and each
 * resize runs place(), which asks firstShown() where the row starts and widthsFrom() how wide each
 * crumb may be, then sets the geometry. All of it rests on one index rule: chevron i stands
 * between crumbs i and i + 1, so there is one chevron fewer than crumbs. owned_ keeps the crumbs
 * alive, and crumbs_ lists the same ones in the same order as plain pointers.
 */
#include "Sorvik/Explorer/BreadcrumbTrail.hpp"

#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <algorithm>

namespace sorvik {

BreadcrumbTrail::BreadcrumbTrail(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

BreadcrumbButton& BreadcrumbTrail::add(const QString& name, bool isLast) {
    if (!owned_.empty()) {
        auto chevron =
            std::make_unique<SymbolView>("chevron.compact.right", 12, Theme::tertiaryLabel(), this);
        chevron->setObjectName("breadcrumbChevron");
        chevrons_.push_back(std::move(chevron));
    }
    auto& crumb = *owned_.emplace_back(std::make_unique<BreadcrumbButton>(name, isLast, this));
    crumbs_.push_back(&crumb);
    // The parent's layout learns that the hints have grown. place() still runs by itself, because
    // no resize event comes when the trail keeps its size.
    updateGeometry();
    place();
    return crumb;
}

void BreadcrumbTrail::clear() {
    // The plain pointers go first, so crumbs_ never points at a destroyed crumb.
    crumbs_.clear();
    owned_.clear();
    chevrons_.clear();
    updateGeometry();
}

QSize BreadcrumbTrail::sizeHint() const {
    int width = 0;
    int height = 0;
    for (std::size_t index = 0; index < crumbs_.size(); ++index) {
        if (index > 0)
            width += chevrons_[index - 1]->sizeHint().width() + 2 * spacing;
        width += crumbs_[index]->sizeHint().width();
        height = std::max(height, crumbs_[index]->sizeHint().height());
    }
    return {width, height};
}

QSize BreadcrumbTrail::minimumSizeHint() const {
    return {crumbs_.empty() ? 0 : leastWidthFrom(crumbs_.size() - 1), sizeHint().height()};
}

int BreadcrumbTrail::leastWidthFrom(std::size_t first) const {
    int width = 0;
    for (auto index = first; index < crumbs_.size(); ++index) {
        if (index > first)
            width += chevrons_[index - 1]->sizeHint().width() + 2 * spacing;
        width += crumbs_[index]->minimumSizeHint().width();
    }
    return width;
}

std::size_t BreadcrumbTrail::firstShown() const {
    std::size_t first = 0;
    // Three crumbs of at least 30 with chevrons 8 wide need 3 * 30 + 2 * (8 + 2 * 2) = 114. In a
    // trail 100 wide the root drops out and the other two need 72, so the result is 1. The test on
    // first + 1 keeps the last crumb however narrow the trail is, and gives 0 for an empty one.
    while (first + 1 < crumbs_.size() && leastWidthFrom(first) > width())
        ++first;
    return first;
}

std::vector<int> BreadcrumbTrail::widthsFrom(std::size_t first) const {
    std::vector<int> widths;
    for (auto index = first; index < crumbs_.size(); ++index)
        widths.push_back(crumbs_[index]->minimumSizeHint().width());
    // Negative when even the last crumb's least width is too much; the loop then does not run and
    // the crumb keeps that width.
    auto spare = width() - leastWidthFrom(first);
    // The focused folder first, then its parents from the nearest to the root.
    for (auto shown = widths.size(); shown-- > 0 && spare > 0;) {
        // With 50 to spare and a last crumb 30 short of its full width, that crumb takes 30 and
        // its parent gets at most the other 20.
        const auto more = std::min(spare, crumbs_[first + shown]->sizeHint().width() - widths[shown]);
        widths[shown] += more;
        spare -= more;
    }
    return widths;
}

void BreadcrumbTrail::place() {
    const auto first = firstShown();
    const auto widths = widthsFrom(first);
    const auto middle = height() / 2;
    const auto centred = [middle](QWidget& part, int x, int width) {
        const auto height = part.sizeHint().height();
        part.setGeometry(x, middle - height / 2, width, height);
        // Needed for a part hidden at a narrower width, and for one added after the trail is
        // already on screen.
        part.show();
    };
    // A chevron stands before the crumb after it.
    for (std::size_t index = 0; index < first; ++index) {
        // The chevron of the same index follows the hidden crumb, so the first crumb shown has
        // none before it.
        crumbs_[index]->hide();
        chevrons_[index]->hide();
    }
    int x = 0;
    for (auto index = first; index < crumbs_.size(); ++index) {
        if (index > first) {
            auto& chevron = *chevrons_[index - 1];
            x += spacing;
            centred(chevron, x, chevron.sizeHint().width());
            x += chevron.width() + spacing;
        }
        centred(*crumbs_[index], x, widths[index - first]);
        x += widths[index - first];
    }
}

void BreadcrumbTrail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

} // namespace sorvik
