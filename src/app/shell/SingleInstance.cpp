/*
 * Holds both ends of the handover between launches, which meet at the path from socketPath. The
 * sender writes one frame and blocks until a receipt byte comes back. The server checks each
 * peer's user, collects its bytes until a frame is complete, then answers with the receipt and
 * emits the message.
 */
#include "app/shell/SingleInstance.h"

#include "platform/ApplicationId.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char receipt = '\x01';
const char* const bufferProperty = "ovalithFrameBuffer";

// Only a process of our own user may hand us files to compress.
bool peerIsSameUser(qintptr descriptor) {
    // The kernel records these credentials when the peer connects, so they do not depend on
    // anything the peer sends.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

// A folder only we can enter: made with 0700, or an existing one that is ours and private.
bool isPrivateFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    ::mkdir(name.constData(), 0700);
    struct stat info {};
    // lstat does not follow a symbolic link, so a link at this path is refused. mkdir failing on
    // an existing folder is fine, as these checks decide. Mode 0755 leaves 055 after the mask and
    // is refused; 0700 leaves 0.
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() {
    const QString name = applicationId() + u".socket"_s;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A runtime folder that fails the check is passed over too, giving a path such as
    // /tmp/ovalith-1000 for user 1000.
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime + u'/' + name;
    const QString folder = QDir::tempPath() + u"/ovalith-"_s + QString::number(::getuid());
    if (!isPrivateFolder(folder))
        return {};
    return folder + u'/' + name;
}

bool SingleInstance::sendToRunning(const InstanceMessage& message, int timeoutMs) {
    return sendTo(socketPath(), message, timeoutMs);
}

bool SingleInstance::sendTo(const QString& path, const InstanceMessage& message, int timeoutMs) {
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    // The timeout applies to each wait separately, so with 3000 ms the connect, write and read
    // steps can take about 9 seconds together.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(message.frame());
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.read(1) == QByteArray(1, receipt);
}

bool SingleInstance::listen() {
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    // Listening would quietly take the name over, so first ask whether anyone answers on it:
    // silence means no socket or one left by a crash, which is replaced.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(1000))
        return false;
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Connected before the user check, so a refused socket is also deleted once abort
        // disconnects it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes may have arrived before readyRead was connected, and no new signal would announce
        // them.
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket* socket) {
    // Unfinished bytes are kept on the socket itself, so connections never mix their frames.
    QByteArray buffer = socket->property(bufferProperty).toByteArray() + socket->readAll();
    if (buffer.size() > qsizetype(InstanceMessage::maxPayloadBytes) + 4) {
        socket->abort();
        return;
    }
    bool malformed = false;
    while (std::optional<InstanceMessage> message = InstanceMessage::takeFrame(buffer, malformed)) {
        // The receipt is flushed before the signal, so slow receivers do not keep the sender
        // waiting.
        socket->write(QByteArray(1, receipt));
        socket->flush();
        emit messageReceived(*message);
    }
    if (malformed) {
        socket->abort();
        return;
    }
    socket->setProperty(bufferProperty, buffer);
}
