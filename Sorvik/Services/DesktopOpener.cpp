#include "Sorvik/Services/DesktopOpener.hpp"

#include "SorvikCore/UniqueFd.hpp"

#include <QSocketNotifier>
#include <QTimer>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sorvik {

namespace {

// Watches one opener process through its pidfd, which becomes readable when it exits, and reaps it.
class ExitWatch final : public QObject {
public:
    ExitWatch(pid_t pid, UniqueFd pidfd, std::function<void(bool)> done, QObject* context)
        : QObject(context), pid_(pid), pidfd_(std::move(pidfd)), done_(std::move(done)),
          notifier_(pidfd_.get(), QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, &ExitWatch::finish);
    }

private:
    void finish() {
        notifier_.setEnabled(false);
        int status = 0;
        const bool reaped = ::waitpid(pid_, &status, WNOHANG) == pid_;
        done_(reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0);
        deleteLater();
    }

    pid_t pid_;
    UniqueFd pidfd_;
    std::function<void(bool)> done_;
    QSocketNotifier notifier_;
};

std::optional<pid_t> spawnOpener(const QUrl& url) {
    auto argument = url.toString(QUrl::FullyEncoded).toStdString();
    std::string program = "xdg-open";
    char* const argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return std::nullopt;
    return pid;
}

} // namespace

bool DesktopOpener::open(const QUrl& url, QObject* context, std::function<void(bool)> done) {
    const auto pid = spawnOpener(url);
    if (!pid)
        return false;
    UniqueFd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, *pid, 0)));
    if (!pidfd) {
        // A kernel without pidfds: the process was started, and that is all that can be known. It
        // is reaped when the application ends.
        QTimer::singleShot(0, context, [done = std::move(done)] { done(true); });
        return true;
    }
    // Owned by the context; deletes itself once it has answered.
    new ExitWatch(*pid, std::move(pidfd), std::move(done), context);
    return true;
}

} // namespace sorvik
