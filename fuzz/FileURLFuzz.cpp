// File URLs read from stored records: any text is refused or gives a path whose URL gives it back,
// and every absolute path without a NUL survives its URL exactly, whatever its bytes.
#include "SorvikCore/FileURL.hpp"
#include "fuzz/FuzzTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvik;
    const auto input = fuzz::text(data, size);
    if (const auto path = FileURL::decode(input))
        fuzz::require(FileURL::decode(FileURL::encode(*path)) == *path, "a decoded path survives its URL");
    if (input.starts_with('/') && input.find('\0') == std::string_view::npos)
        fuzz::require(FileURL::decode(FileURL::encode(input)) == input, "a path survives its URL");
    FileURL::lastPathComponent(input);
    FileURL::filePath(input);
    return 0;
}
