// A category's share of a total as a bar: a capsule track across the width and a capsule in the
// category's colour over it, never thinner than a visible stub.
#pragma once

#include "SorvikCore/FileCategory.hpp"

#include <QWidget>
#include <cstdint>

namespace sorvik {

class CategoryBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 10;
    static constexpr double minimumFill = 4;

    CategoryBar(FileCategory category, std::int64_t bytes, std::int64_t total, QWidget* parent = nullptr);

    // The filled width within `width`: the bytes' share of the total, at least the stub and at
    // most the whole width. A total below 1 counts as 1.
    static double fillWidth(double width, std::int64_t bytes, std::int64_t total);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FileCategory category_;
    std::int64_t bytes_;
    std::int64_t total_;
};

} // namespace sorvik
