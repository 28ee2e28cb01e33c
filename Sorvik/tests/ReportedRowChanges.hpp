// What a list model reported, in order: "-first..last" for removed rows, "+first..last" for inserted
// ones, "~first..last" for changed ones, "reset" and "layout".
#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <string>
#include <vector>

namespace sorvik::testing {

struct ReportedRowChanges {
    std::vector<std::string> events;
    // Ends the watch when this goes.
    QObject watch;

    explicit ReportedRowChanges(QAbstractItemModel& model) {
        const auto span = [](const char* sign, int first, int last) {
            return sign + std::to_string(first) + ".." + std::to_string(last);
        };
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved, &watch,
            [=, this](const QModelIndex&, int first, int last) { events.push_back(span("-", first, last)); });
        QObject::connect(
            &model, &QAbstractItemModel::rowsInserted, &watch,
            [=, this](const QModelIndex&, int first, int last) { events.push_back(span("+", first, last)); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &watch,
                         [=, this](const QModelIndex& top, const QModelIndex& bottom) {
                             events.push_back(span("~", top.row(), bottom.row()));
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &watch,
                         [this] { events.push_back("reset"); });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, &watch,
                         [this] { events.push_back("layout"); });
    }
};

} // namespace sorvik::testing
