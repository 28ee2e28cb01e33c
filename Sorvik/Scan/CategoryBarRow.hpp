// One category of a scan as a row: its icon, its name, its bar against the total and its size on
// disk; read as one sentence by assistive technologies. The rows of a list give their names one
// width, the widest name's, so that their bars line up; a name is cut short only where the row has
// no room for it.
#pragma once

#include "Sorvik/Components/CategoryIcon.hpp"
#include "Sorvik/Components/ElidedLabel.hpp"
#include "Sorvik/Scan/CategoryBar.hpp"
#include "SorvikCore/CategoryAggregate.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

namespace sorvik {

class CategoryBarRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int iconSize = 24;
    static constexpr int nameWidth = 190;
    static constexpr int sizeWidth = 90;

    // `total` is what the bar measures against; callers pass at least 1.
    CategoryBarRow(const CategoryAggregate& aggregate, std::int64_t total, QWidget* parent = nullptr);

    // Gives every row the width of the widest name, and no less than `nameWidth`.
    static void alignNames(const std::vector<std::unique_ptr<CategoryBarRow>>& rows);

    FileCategory category() const { return category_; }
    // The name as shown.
    QString name() const { return name_.text(); }
    QLabel& nameLabel() { return name_; }
    QString size() const { return size_.text(); }

private:
    FileCategory category_;
    QHBoxLayout row_;
    CategoryIcon icon_;
    ElidedLabel name_;
    CategoryBar bar_;
    QLabel size_;
};

} // namespace sorvik
