// The one transient banner the main window lays over its content: a short message with a symbol,
// announced to assistive technologies and cleared after its life unless another banner replaced it
// first. Main thread only.
#pragma once

#include "Sorvik/Services/Announcer.hpp"
#include "Sorvik/Services/AppSection.hpp"
#include "SorvikCore/Uuid.hpp"

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace sorvik {

class BannerCenter : public QObject {
    Q_OBJECT

public:
    struct Banner {
        Uuid id; // new for every banner shown
        QString message;
        QString symbolName;
        std::optional<AppSection> opens; // the section a click on the banner opens

        bool operator==(const Banner&) const = default;
    };

    static constexpr std::chrono::milliseconds defaultLife{3000};

    explicit BannerCenter(std::shared_ptr<Announcer> announcer, std::chrono::milliseconds life = defaultLife,
                          QObject* parent = nullptr);

    // Replaces any banner at once, announces the message, and clears this banner after the life.
    void show(const QString& message, const QString& symbolName, std::optional<AppSection> opens = {});

    const std::optional<Banner>& current() const { return current_; }
    void setCurrent(std::optional<Banner> banner);

signals:
    void currentChanged();

private:
    std::shared_ptr<Announcer> announcer_;
    std::chrono::milliseconds life_;
    std::optional<Banner> current_;
};

} // namespace sorvik
