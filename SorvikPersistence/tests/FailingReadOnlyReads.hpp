// While it lives, every read of a database file opened read-only fails with an error of input or
// output, as a failing disk gives: SQLite's default file system is replaced by one that hands such a
// file a copy of its methods whose read fails. Files opened for writing read as ever.
#pragma once

#include <sqlite3.h>
#include <stdexcept>

namespace sorvik::testing {

class FailingReadOnlyReads {
public:
    FailingReadOnlyReads() : base_(sqlite3_vfs_find(nullptr)), vfs_(*base_) {
        vfs_.zName = "sorvik-failing-reads";
        vfs_.pAppData = this;
        vfs_.xOpen = &open;
        if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK)
            throw std::runtime_error("the failing file system could not be registered");
    }
    FailingReadOnlyReads(const FailingReadOnlyReads&) = delete;
    FailingReadOnlyReads& operator=(const FailingReadOnlyReads&) = delete;
    ~FailingReadOnlyReads() { sqlite3_vfs_unregister(&vfs_); }

private:
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto& self = *static_cast<FailingReadOnlyReads*>(vfs->pAppData);
        const int result = self.base_->xOpen(self.base_, name, file, flags, outFlags);
        if (result != SQLITE_OK || (flags & SQLITE_OPEN_MAIN_DB) == 0 || (flags & SQLITE_OPEN_READONLY) == 0)
            return result;
        self.failing_ = *file->pMethods;
        self.failing_.xRead = [](sqlite3_file*, void*, int, sqlite3_int64) { return SQLITE_IOERR_READ; };
        file->pMethods = &self.failing_;
        return result;
    }

    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
    sqlite3_io_methods failing_{};
};

} // namespace sorvik::testing
