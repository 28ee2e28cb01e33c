#include "SorvikScanner/BulkFileEnumerator.hpp"

#include "SorvikCore/UniqueFd.hpp"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <vector>

namespace sorvik {

namespace {

// Lends the calling thread's listing buffer, or a buffer of its own to a listing started by a
// visitor while the thread's buffer is still being read.
class BufferLease {
public:
    explicit BufferLease(std::size_t size) : size_(size) {
        auto& shared = threadBuffer();
        if (shared.busy) {
            own_.resize(words(size));
            data_ = own_.data();
            return;
        }
        shared.busy = true;
        shared_ = &shared;
        if (shared.words.size() < words(size))
            shared.words.resize(words(size));
        data_ = shared.words.data();
    }
    ~BufferLease() {
        if (shared_)
            shared_->busy = false;
    }
    BufferLease(const BufferLease&) = delete;
    BufferLease& operator=(const BufferLease&) = delete;

    char* data() const { return reinterpret_cast<char*>(data_); }
    std::size_t size() const { return size_; }

private:
    // Kept in 64-bit words, the alignment of a directory record.
    struct Shared {
        std::vector<std::uint64_t> words;
        bool busy = false;
    };
    static Shared& threadBuffer() {
        thread_local Shared buffer;
        return buffer;
    }
    static std::size_t words(std::size_t bytes) {
        return (bytes + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);
    }

    std::size_t size_;
    Shared* shared_ = nullptr;
    std::vector<std::uint64_t> own_;
    std::uint64_t* data_ = nullptr;
};

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The type the folder's own record gives, for an entry whose status could not be read.
RawEntryType typeOfRecord(unsigned char type) {
    switch (type) {
    case DT_REG:
        return RawEntryType::file;
    case DT_DIR:
        return RawEntryType::directory;
    case DT_LNK:
        return RawEntryType::symbolicLink;
    default:
        return RawEntryType::other;
    }
}

void describe(int folder, const dirent64& record, RawEntry& entry) {
    entry.name.assign(record.d_name);
    struct statx status;
    if (::statx(folder, record.d_name, rawEntryStatxFlags, rawEntryStatxMask, &status) == 0)
        entry.assignStatus(status);
    else
        entry.assignError(errno, typeOfRecord(record.d_type), record.d_ino);
}

// The inode the listing gives for ".", or 0 when these records do not hold it.
std::uint64_t dotInode(const char* records, std::size_t filled) {
    for (std::size_t offset = 0; offset < filled;) {
        const auto& record = *reinterpret_cast<const dirent64*>(records + offset);
        if (record.d_name[0] == '.' && record.d_name[1] == '\0')
            return record.d_ino;
        offset += record.d_reclen;
    }
    return 0;
}

// Whether the entry shows its folder on the device. An entry that is no mount of its own is on its
// folder's file system; one that names another device (a subvolume, an overlay's file) only sends
// the check to the folder itself.
bool liesOn(const RawEntry& entry, std::uint64_t device) {
    return entry.errorCode == 0 && entry.device == device &&
           (entry.attributes & (STATX_ATTR_MOUNT_ROOT | STATX_ATTR_AUTOMOUNT)) == 0;
}

ListingError openFailure(const std::string& path, int errorNumber) {
    // O_NOFOLLOW reports a final link as ELOOP, and O_DIRECTORY may see it first as ENOTDIR.
    if (errorNumber == ELOOP || errorNumber == ENOTDIR) {
        const auto entry = RawEntry::atPath(path);
        if (entry && entry->type == RawEntryType::symbolicLink)
            return ListingError(ListingError::Case::symbolicLink);
    }
    return ListingError::fromErrno(errorNumber);
}

} // namespace

BulkFileEnumerator::BulkFileEnumerator(std::int64_t bufferSize)
    : bufferSize_(std::max(bufferSize, minimumBufferSize)) {}

// The open folder's identity, checked against the one expected. Its status costs a call per
// folder, spared where the listing shows the expected folder already: "." carries the expected
// inode and the first entry lies on the expected device. Anything else (nothing expected, no ".",
// another inode or device, an entry in error, no entry at all) asks the folder itself, so that
// every mismatch is judged by the folder's own status.
ListingOutcome BulkFileEnumerator::identityOf(int folder, const std::optional<FileSystemIdentity>& expected,
                                              std::uint64_t dot, const RawEntry* first) {
    if (expected && dot == expected->fileIdentifier && first && liesOn(*first, expected->device))
        return *expected;
    struct stat status {};
    if (::fstat(folder, &status) != 0)
        return ListingError::fromErrno(errno);
    const FileSystemIdentity found{status.st_dev, status.st_ino};
    if (const auto mismatch = checkIdentity(found, expected))
        return *mismatch;
    return found;
}

ListingOutcome BulkFileEnumerator::listDirectory(const std::string& path,
                                                 const std::optional<FileSystemIdentity>& expected,
                                                 const Visitor& visit) const {
    const UniqueFd folder(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return openFailure(path, errno);
    const BufferLease buffer(static_cast<std::size_t>(bufferSize_));
    RawEntry entry;
    std::optional<ListingOutcome> identity; // checked before the first entry is handed over
    std::uint64_t dot = 0;
    for (;;) {
        const auto filled = ::getdents64(folder.get(), buffer.data(), buffer.size());
        if (filled == 0)
            break;
        if (filled < 0) {
            if (errno == EINTR)
                continue;
            return ListingError::fromErrno(errno);
        }
        // "." may come in a later buffer when the first one holds no other entry.
        if (!identity && dot == 0)
            dot = dotInode(buffer.data(), static_cast<std::size_t>(filled));
        for (std::size_t offset = 0; offset < static_cast<std::size_t>(filled);) {
            const auto& record = *reinterpret_cast<const dirent64*>(buffer.data() + offset);
            offset += record.d_reclen;
            if (isDotOrDotDot(record.d_name))
                continue;
            describe(folder.get(), record, entry);
            if (!identity) {
                identity = identityOf(folder.get(), expected, dot, &entry);
                if (std::holds_alternative<ListingError>(*identity))
                    return *identity;
            }
            visit(entry);
        }
    }
    return identity ? *identity : identityOf(folder.get(), expected, dot, nullptr);
}

} // namespace sorvik
