// One category of a scan as a row: its icon, its name, its bar against the total and its size on
// disk; read as one sentence by assistive technologies.
#pragma once

#include "Sorvik/Components/CategoryIcon.hpp"
#include "Sorvik/Scan/CategoryBar.hpp"
#include "SorvikCore/CategoryAggregate.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>
#include <cstdint>

namespace sorvik {

class CategoryBarRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int iconSize = 24;
    static constexpr int nameWidth = 190;
    static constexpr int sizeWidth = 90;

    // `total` is what the bar measures against; callers pass at least 1.
    CategoryBarRow(const CategoryAggregate& aggregate, std::int64_t total, QWidget* parent = nullptr);

    FileCategory category() const { return category_; }
    QString name() const { return name_.text(); }
    QString size() const { return size_.text(); }

private:
    FileCategory category_;
    QHBoxLayout row_;
    CategoryIcon icon_;
    QLabel name_;
    CategoryBar bar_;
    QLabel size_;
};

} // namespace sorvik
