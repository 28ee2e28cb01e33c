// A named pipe that another program of the user leaves in the data folder, where the store keeps
// its files, and a look at whether it is still there, untouched.
#pragma once

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace sorvik::testing {

class NamedPipe {
public:
    explicit NamedPipe(std::string path) : path_(std::move(path)) {
        EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << path_ << ": " << std::strerror(errno);
        struct stat info {};
        ::lstat(path_.c_str(), &info);
        inode_ = info.st_ino;
    }

    const std::string& path() const { return path_; }
    // The same pipe stands at the path.
    bool stands() const {
        struct stat info {};
        return ::lstat(path_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode) && info.st_ino == inode_;
    }

private:
    std::string path_;
    ino_t inode_ = 0;
};

} // namespace sorvik::testing
