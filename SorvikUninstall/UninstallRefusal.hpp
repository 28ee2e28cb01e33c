// Why Sorvik will not help remove an application.
#pragma once

#include <string>

namespace sorvik {

struct UninstallRefusal {
    enum class Case { applicationIsRunning, protectedLocation, systemApplication };

    Case which = Case::systemApplication;
    // The application's name when running; the ready-made explanation for a protected location.
    std::string payload;

    static UninstallRefusal running(std::string name) {
        return {Case::applicationIsRunning, std::move(name)};
    }
    static UninstallRefusal protectedLocation(std::string explanation) {
        return {Case::protectedLocation, std::move(explanation)};
    }
    static UninstallRefusal system() { return {Case::systemApplication, {}}; }

    std::string message() const;

    friend bool operator==(const UninstallRefusal&, const UninstallRefusal&) = default;
};

} // namespace sorvik
