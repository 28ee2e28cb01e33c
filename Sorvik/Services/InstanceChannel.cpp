/*
 * Carries a one-line request from a second start to the running instance over a local socket. The
 * listening side checks the peer's user, reads a line holding the request word and an optional
 * token, acknowledges it and emits the signal. The asking side blocks on its own socket until the
 * acknowledgement arrives or a wait fails, so it needs no event loop.
 */
#include "Sorvik/Services/InstanceChannel.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SorvikLog.hpp"

#include <QLocalSocket>
#include <QTimer>
#include <filesystem>
#include <sys/socket.h>
#include <unistd.h>

namespace sorvik {

namespace {

constexpr QByteArrayView requestWord = "activate";
constexpr QByteArrayView acknowledgement = "ok\n";

// Whatever else a peer sends is ignored.
bool isFromThisUser(const QLocalSocket& client) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // The kernel supplies the peer's credentials, so the client cannot simply claim a user id. A
    // failed query counts as a foreign user.
    return ::getsockopt(static_cast<int>(client.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                        &length) == 0 &&
           credentials.uid == ::getuid();
}

// Tokens are short printable words; anything else is not handed to the window system.
QString acceptedToken(QByteArrayView token) {
    // A token of 256 bytes passes; one of 257 becomes empty, and the activation still goes ahead
    // without it.
    constexpr qsizetype longest = 256;
    if (token.size() > longest)
        return {};
    for (const char c : token)
        if (c <= ' ' || c > '~')
            return {};
    return QString::fromLatin1(token);
}

} // namespace

std::string InstanceChannel::pathBeside(const std::string& lockPath) {
    return PathUtilities::appendingComponent(fileName,
                                             std::filesystem::path(lockPath).parent_path().string());
}

InstanceChannel::InstanceChannel(const std::string& path, QObject* parent) : QObject(parent) {
    const auto name = QString::fromStdString(path);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left behind would make `listen` fail because the address is in use.
    QLocalServer::removeServer(name);
    if (!server_.listen(name))
        SorvikLog::app.error("Instance channel unavailable: " + server_.errorString().toStdString());
    connect(&server_, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnections);
}

void InstanceChannel::acceptConnections() {
    while (auto* client = server_.nextPendingConnection()) {
        // The server owns the socket; it goes once the client is gone or has taken too long.
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // The client is the timer's context, so a socket already deleted is never aborted.
        QTimer::singleShot(requestTimeout, client, [client] { client->abort(); });
        if (!isFromThisUser(*client)) {
            client->abort();
            continue;
        }
        // Connected only after the user check, so a foreign peer's request is never parsed.
        connect(client, &QLocalSocket::readyRead, this, [this, client] { readRequest(*client); });
    }
}

void InstanceChannel::readRequest(QLocalSocket& client) {
    // A request may arrive in pieces. An incomplete line stays buffered for the next `readyRead`,
    // unless it has already reached the limit.
    if (!client.canReadLine()) {
        if (client.bytesAvailable() >= requestLimit)
            client.abort();
        return;
    }
    const auto line = client.readLine(requestLimit).trimmed();
    // "activate abc" has its space at 8, giving the word "activate" and the token "abc". Without a
    // space the index is -1 and the whole line is the word.
    const auto space = line.indexOf(' ');
    const auto word = QByteArrayView(line).first(space < 0 ? line.size() : space);
    if (word != requestWord) {
        client.abort();
        return;
    }
    client.write(acknowledgement.data(), acknowledgement.size());
    // Closes only after the pending acknowledgement is written; `abort` would discard it.
    client.disconnectFromServer();
    emit activationRequested(space < 0 ? QString() : acceptedToken(QByteArrayView(line).sliced(space + 1)));
}

bool InstanceChannel::requestActivation(const std::string& path, const QString& activationToken,
                                        std::chrono::milliseconds timeout) {
    QLocalSocket socket;
    const auto wait = static_cast<int>(timeout.count());
    socket.connectToServer(QString::fromStdString(path));
    if (!socket.waitForConnected(wait))
        return false;
    auto request = requestWord.toByteArray();
    if (!activationToken.isEmpty())
        request += ' ' + activationToken.toLatin1();
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(wait))
        return false;
    QByteArray answer;
    // The answer may also come in pieces: after "o", only the two missing bytes are read.
    while (answer.size() < acknowledgement.size() && socket.waitForReadyRead(wait))
        answer += socket.read(acknowledgement.size() - answer.size());
    return answer == acknowledgement;
}

} // namespace sorvik
