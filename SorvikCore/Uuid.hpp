// A 128-bit identifier written as 36 upper-case hexadecimal characters in 8-4-4-4-12 groups.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

class Uuid {
public:
    Uuid() = default;
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A random (version 4) identifier.
    static Uuid random();
    // Accepts either letter case; anything but the 8-4-4-4-12 form gives none.
    static std::optional<Uuid> parse(std::string_view text);

    std::string string() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

} // namespace sorvik

template <> struct std::hash<sorvik::Uuid> { std::size_t operator()(const sorvik::Uuid& id) const noexcept; };
