#pragma once

#include "app/shell/InstanceMessage.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running application per user. The first launch listens on a per-user local socket; a
// later launch hands its message to it and ends. Only processes of the same user may talk to
// the socket: the folder is private and every peer's credentials are checked. A socket file
// left by a crashed instance is noticed (nobody answers on it) and replaced.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/<application id>.socket, or the same name in a private 0700 folder
    // under the temporary folder when there is no runtime folder. Empty when no private place
    // could be made.
    static QString socketPath();

    // Hands `message` to the running instance and waits for its receipt. False when none runs
    // (or it did not confirm in time).
    static bool sendToRunning(const InstanceMessage& message, int timeoutMs = 3000);
    // The same, to the socket at `path`.
    static bool sendTo(const QString& path, const InstanceMessage& message, int timeoutMs = 3000);

    // Starts serving. False when another instance answers on the socket already (or the socket
    // cannot be made); a stale socket file is removed first.
    bool listen();

signals:
    void messageReceived(const InstanceMessage& message);

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);

    QLocalServer* m_server;
};
