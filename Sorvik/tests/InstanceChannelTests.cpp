/*
 * Runs the channel over real Unix sockets in a fixture folder, from both the listening and the
 * asking side. The channel lives on the main thread and depends on its event loop, while the
 * blocking client runs on a helper thread, so a request to a live channel goes through
 * whileServing. Outcomes are read in two places: the bytes or the result the client gets, and the
 * activationRequested signal on the channel. The tests without a listener need no helper thread
 * and call the client directly.
 */
#include "FuturesForTests.hpp"
#include "Sorvik/Services/InstanceChannel.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <QLocalSocket>
#include <QSignalSpy>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sorvik {
namespace {

using namespace std::chrono_literals;

// The second start runs in a thread of its own, as it would in a process of its own, while the
// main thread's event loop serves the channel.
template <class Work> auto whileServing(Work work) {
    auto result = std::async(std::launch::async, std::move(work));
    // A zero wait only looks at the state, so the main thread is not blocked by the future.
    // Running out of time here records a failure, but get() still waits for the work to end, so
    // the work needs time limits of its own.
    EXPECT_TRUE(testing::eventually([&] { return result.wait_for(0s) == std::future_status::ready; }));
    return result.get();
}

// What the instance answers to raw bytes.
QByteArray answerTo(const std::string& path, const QByteArray& request) {
    return whileServing([path, request] {
        // The socket is created inside the work, so it belongs to the thread that uses it, and its
        // waitFor calls need no event loop there.
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(path));
        if (!socket.waitForConnected(2000))
            return QByteArray("no connection");
        socket.write(request);
        socket.waitForBytesWritten(2000);
        QByteArray answer;
        // Ends when the peer closes the connection or when 2 seconds pass without data. A refusal
        // therefore reads as an empty answer.
        while (socket.waitForReadyRead(2000))
            answer += socket.readAll();
        return answer;
    });
}

TEST(InstanceChannel, ASecondStartIsHeardAndAcknowledged) {
    FixtureBuilder folder("InstanceChannel");
    const auto path = InstanceChannel::pathBeside(folder.path("Sorvik.lock"));
    EXPECT_EQ(path, folder.path("Sorvik.socket"));
    InstanceChannel channel(path);
    ASSERT_TRUE(channel.isListening());
    // Only the user may connect.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // 077 picks the group and other bits: mode 0600 gives 0 and passes, 0660 gives 060 and fails.
    EXPECT_EQ(info.st_mode & 077, 0u);

    QSignalSpy requests(&channel, &InstanceChannel::activationRequested);
    EXPECT_TRUE(whileServing([path] { return InstanceChannel::requestActivation(path, "startup-42"); }));
    ASSERT_TRUE(testing::eventually([&] { return requests.size() == 1; }));
    EXPECT_EQ(requests.at(0).at(0).toString(), "startup-42");
}

TEST(InstanceChannel, OnlyAnActivationRequestIsAnsweredAndOnlyAPlainTokenIsHandedOn) {
    FixtureBuilder folder("InstanceChannel");
    const auto path = folder.path("Sorvik.socket");
    InstanceChannel channel(path);
    ASSERT_TRUE(channel.isListening());
    struct Case {
        const char* name;
        QByteArray request;
        std::optional<QString> token; // none: refused, nothing asked of the window
    };
    // A bad token does not refuse the request: it is answered "ok" and an empty token is handed
    // on, which is why QString() and nullopt differ here. The control character literal is split
    // in two because "\x01cd" would be read as one longer hex escape.
    const Case cases[] = {
        {"no token", "activate\n", QString()},
        {"token", "activate a_b-1.2:3\n", QString("a_b-1.2:3")},
        {"control character in the token",
         "activate ab\x01"
         "cd\n",
         QString()},
        {"token too long", "activate " + QByteArray(300, 'x') + "\n", QString()},
        {"another word", "quit\n", std::nullopt},
        {"no line within the limit", QByteArray(InstanceChannel::requestLimit + 10, 'a'), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy requests(&channel, &InstanceChannel::activationRequested);
        EXPECT_EQ(answerTo(path, c.request), c.token ? QByteArray("ok\n") : QByteArray());
        // Delivers what is still queued, so that a late signal is counted before the check.
        QCoreApplication::processEvents();
        ASSERT_EQ(requests.size(), c.token ? 1 : 0);
        if (c.token) {
            EXPECT_EQ(requests.at(0).at(0).toString(), *c.token);
        }
    }
}

TEST(InstanceChannel, ASocketLeftByAnEndedInstanceIsReplaced) {
    FixtureBuilder folder("InstanceChannel");
    const auto path = folder.path("Sorvik.socket");
    {
        // A bound socket file that no process listens on any more.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        // bind creates the socket file and closing the descriptor does not remove it. The path
        // stays taken, and a plain bind to it would fail with EADDRINUSE.
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    EXPECT_FALSE(InstanceChannel::requestActivation(path, {}, 200ms)) << "nobody listens yet";
    InstanceChannel channel(path);
    EXPECT_TRUE(channel.isListening());
    EXPECT_TRUE(whileServing([path] { return InstanceChannel::requestActivation(path, {}); }));
}

TEST(InstanceChannel, NoRunningInstanceMeansNoActivation) {
    FixtureBuilder folder("InstanceChannel");
    EXPECT_FALSE(InstanceChannel::requestActivation(folder.path("Sorvik.socket"), {}, 200ms));
}

} // namespace
} // namespace sorvik
