// A file category as a rounded tile in the category's colour with its symbol in white. Decoration:
// the category's name always stands beside it.
#pragma once

#include "SorvikCore/FileCategory.hpp"

#include <QWidget>

namespace sorvik {

class CategoryIcon : public QWidget {
    Q_OBJECT

public:
    CategoryIcon(FileCategory category, int size, QWidget* parent = nullptr);

    FileCategory category() const { return category_; }
    void setCategory(FileCategory category);

    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FileCategory category_;
    int size_;
};

} // namespace sorvik
