// How a second start reaches the running Sorvik: the instance that holds the instance lock listens on
// a local socket beside the lock file, in the data folder that only the user can enter; a second
// start asks it to bring its window forward, then exits. Only the user's own processes are heard.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <chrono>
#include <string>

class QLocalSocket;

namespace sorvik {

// Lives on the main thread; `requestActivation` may be called from any thread.
class InstanceChannel final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* fileName = "Sorvik.socket";
    // Longer requests are cut off, and a client that has not finished its request by then is dropped.
    static constexpr qint64 requestLimit = 512;
    static constexpr std::chrono::milliseconds requestTimeout{3000};

    // The socket beside a lock file.
    static std::string pathBeside(const std::string& lockPath);

    // Listens at `path`. The caller holds the instance lock, so a socket file found there was left by
    // an instance that has ended and is replaced. Whether it listens is `isListening`; failing to is
    // logged and only costs the second start its way to this window.
    explicit InstanceChannel(const std::string& path, QObject* parent = nullptr);

    bool isListening() const { return server_.isListening(); }

    // Asks the instance listening at `path` to bring its window forward, handing on the window
    // system's activation token of this start (empty without one). True once that instance
    // acknowledged, within `timeout`.
    static bool requestActivation(const std::string& path, const QString& activationToken,
                                  std::chrono::milliseconds timeout = requestTimeout);

signals:
    // A second start asked; `activationToken` lets the window system hand focus over (may be empty).
    void activationRequested(const QString& activationToken);

private:
    void acceptConnections();
    void readRequest(QLocalSocket& client);

    QLocalServer server_;
};

} // namespace sorvik
