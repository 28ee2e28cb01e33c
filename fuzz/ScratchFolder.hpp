// A private folder for the targets whose readers take a file rather than bytes: emptied for every
// input and removed when the run ends.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace sorvik::fuzz {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : root_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, emptied of what the last input left there.
    const std::filesystem::path& fresh() {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directory(root_);
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all);
        return root_;
    }

private:
    std::filesystem::path root_;
};

} // namespace sorvik::fuzz
