// The card of a running scan: what is scanned, the folder being read, how far the scan has come
// and how long it has run, the figures found so far and the control that stops it. Holds no
// progress of its own: it draws the scan controller's latest snapshot.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/StatTile.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "Sorvik/Scan/CategoryBarRow.hpp"
#include "Sorvik/Scan/ScanOrbit.hpp"
#include "SorvikCore/ScanProgress.hpp"
#include "SorvikCore/ScanSession.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <vector>

namespace sorvik {

class ScanProgressPanel : public Card {
    Q_OBJECT

public:
    static constexpr std::size_t maximumCategories = 6;

    // `reduceMotion` keeps the orbit's turning arcs still.
    ScanProgressPanel(ScanController& scan, bool reduceMotion, QWidget* parent = nullptr);

    static QString title(bool rescanning, const std::optional<ScanSession>& session);
    static QString progressText(const ScanProgress& progress);

    // Draws a snapshot; the panel calls it with the controller's latest, or an empty one.
    void display(const ScanProgress& progress);

    const ScanOrbit& orbit() const { return orbit_; }
    QString titleText() const { return title_.text(); }
    const QString& currentPath() const { return path_; }
    QString progressLine() const { return progress_.text(); }
    const StatTile& tile(std::size_t index) const { return *tiles_[index]; }
    // Empty while nothing was found.
    const std::vector<std::unique_ptr<CategoryBarRow>>& categoryRows() const { return rows_; }
    bool showsFoundSoFar() const { return found_.isVisibleTo(this); }
    QPushButton& cancelButton() { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void showCategories(const std::vector<CategoryAggregate>& categories, std::int64_t allocatedBytes);
    void elidePath();
    void refreshIcons();

    ScanController& scan_;
    QHBoxLayout header_;
    ScanOrbit orbit_;
    QVBoxLayout text_;
    QLabel title_;
    ThemedLabel pathLabel_;
    ThemedLabel progress_;
    QPushButton cancel_;
    QHBoxLayout tileRow_;
    std::vector<std::unique_ptr<StatTile>> tiles_;
    QWidget found_;
    QVBoxLayout foundColumn_;
    ThemedLabel foundTitle_;
    std::vector<std::unique_ptr<CategoryBarRow>> rows_;
    std::vector<CategoryAggregate> shownCategories_;
    QString path_;
};

} // namespace sorvik
