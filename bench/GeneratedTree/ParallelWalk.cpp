/*
 * Adds up the entries and processor time of a tree walked by several threads. Each worker pops a
 * folder, passes it to the caller's lister and hands the subfolders back through finish, until pop
 * gives nothing. Every popped folder must be finished, since the count of folders in work decides
 * when the walk ends.
 */
#include "GeneratedTree/ParallelWalk.hpp"

#include "GeneratedTree/GeneratedTree.hpp"
#include "SorvikCore/UniqueFd.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"

#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <time.h>

namespace sorvik::bench {

namespace {

class FolderStack {
public:
    explicit FolderStack(Folder root) { stack_.push_back(std::move(root)); }

    std::optional<Folder> pop() {
        std::unique_lock lock(mutex_);
        // An empty stack alone does not end the walk, for a busy worker may still push subfolders.
        // With only the root, one worker takes it and seven wait; if it finds three folders, three
        // more can be taken.
        changed_.wait(lock, [&] { return !stack_.empty() || busy_ == 0; });
        if (stack_.empty())
            return std::nullopt;
        ++busy_;
        auto folder = std::move(stack_.back());
        stack_.pop_back();
        return folder;
    }

    void finish(std::vector<Folder>& found) {
        {
            // Pushing and lowering busy_ share one lock, so no waiter sees an empty stack and no
            // busy worker while found folders are still on their way.
            const std::lock_guard lock(mutex_);
            std::move(found.begin(), found.end(), std::back_inserter(stack_));
            --busy_;
        }
        found.clear();
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Folder> stack_;
    int busy_ = 0;
};

double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

Walked walk(const std::filesystem::path& root, const ListFolder& list) {
    FolderStack stack({root.string(), std::nullopt});
    std::mutex mutex;
    Walked walked;
    std::vector<std::jthread> workers;
    for (int t = 0; t < walkThreads; ++t)
        workers.emplace_back([&] {
            const double start = threadSeconds();
            std::vector<Folder> found;
            std::int64_t seen = 0;
            while (const auto folder = stack.pop()) {
                seen += list(*folder, found);
                stack.finish(found);
            }
            const std::lock_guard lock(mutex);
            walked.entries += seen;
            walked.processorSeconds += threadSeconds() - start;
        });
    // Clearing joins the workers, so walked is complete and needs no lock when it is returned.
    workers.clear();
    return walked;
}

Walked walk(const ListFolder& list) {
    return walk(treeRoot(), list);
}

std::int64_t listBare(const Folder& folder, std::vector<Folder>& found) {
    // One buffer per thread, made of 64-bit words so that the records read from it are aligned.
    thread_local std::vector<std::uint64_t> buffer(BulkFileEnumerator::defaultBufferSize /
                                                   sizeof(std::uint64_t));
    const UniqueFd fd(::open(folder.path.c_str(), O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    std::int64_t entries = 0;
    for (;;) {
        const auto filled = ::getdents64(fd.get(), buffer.data(), buffer.size() * sizeof(std::uint64_t));
        // Zero is the folder's end and a negative value an error; both return the count so far.
        if (filled <= 0)
            return entries;
        const auto* bytes = reinterpret_cast<const char*>(buffer.data());
        for (std::size_t offset = 0; offset < static_cast<std::size_t>(filled);) {
            const auto& record = *reinterpret_cast<const dirent64*>(bytes + offset);
            // Records vary in length. Stepping before the skips below keeps continue from reading
            // the same record again.
            offset += record.d_reclen;
            const char* name = record.d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            struct statx status;
            if (::statx(fd.get(), name, rawEntryStatxFlags, rawEntryStatxMask, &status) != 0)
                continue;
            ++entries;
            if (S_ISDIR(status.stx_mode))
                found.push_back({folder.path + "/" + name, std::nullopt});
        }
    }
}

} // namespace sorvik::bench
