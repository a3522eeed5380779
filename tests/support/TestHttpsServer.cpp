/*
 * Answers HTTP requests on the loopback address from a table of routes, over TLS or plain TCP.
 * start() listens, acceptPending takes each connection, and handle collects its bytes until the
 * request head is complete, notes the path and replies. A delivery mode can leave out the length,
 * cut the body short or let it stall, to test how clients cope. Everything runs on Qt signals, so
 * an event loop must be turning while a client waits.
 */
#include "support/TestHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Identity {
    QSslCertificate certificate;
    QSslKey key;
};

// Made once per test program: an EC key and a self-signed certificate for 127.0.0.1.
const Identity& identity() {
    // The static runs openssl on first use only. All servers in the program share the result, so a
    // client that trusts certificate() can reach any of them.
    static const Identity made = [] {
        Identity result;
        QTemporaryDir folder;
        const QString keyPath = folder.filePath(u"key.pem"_s);
        const QString certificatePath = folder.filePath(u"certificate.pem"_s);
        QProcess openssl;
        // Puts openssl's error output into the readAll() of the failure message below.
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        // -nodes leaves the key without a passphrase, so it can be loaded directly. The
        // alternative name lists the IP address because clients compare the host in the URL with
        // it.
        openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                                     u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-keyout"_s,
                                     keyPath, u"-out"_s, certificatePath, u"-days"_s, u"2"_s,
                                     u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s,
                                     u"subjectAltName=IP:127.0.0.1,DNS:localhost"_s});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            ADD_FAILURE() << "openssl could not make a certificate: "
                          << openssl.readAll().toStdString();
            // The empty identity is kept as well, so openssl is not tried again in this program.
            return result;
        }
        QFile keyFile(keyPath);
        QFile certificateFile(certificatePath);
        if (keyFile.open(QIODevice::ReadOnly))
            result.key = QSslKey(keyFile.readAll(), QSsl::Ec);
        if (certificateFile.open(QIODevice::ReadOnly))
            result.certificate = QSslCertificate(certificateFile.readAll());
        return result;
    }();
    return made;
}

QByteArray reasonPhrase(int status) {
    return status == 200 ? "OK" : status == 302 ? "Found" : status == 404 ? "Not Found" : "Error";
}

} // namespace

TestHttpsServer::TestHttpsServer(Scheme scheme, QObject* parent)
    : QObject(parent), m_scheme(scheme) {}

// A stalled reply leaves its connection open, and abort() drops it without waiting. The pointers
// of sockets already deleted have become null.
TestHttpsServer::~TestHttpsServer() {
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_sockets))
        if (socket)
            socket->abort();
}

QSslCertificate TestHttpsServer::certificate() {
    return identity().certificate;
}

// A self-signed certificate is its own authority, so adding it lets the client keep verification
// switched on.
QSslConfiguration TestHttpsServer::trustingClientConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(certificate());
    return configuration;
}

bool TestHttpsServer::start() {
    if (m_scheme == Scheme::https) {
        auto* server = new QSslServer(this);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(identity().certificate);
        configuration.setPrivateKey(identity().key);
        // The server asks for no client certificate.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(configuration);
        m_server = server;
    } else {
        m_server = new QTcpServer(this);
    }
    // Over TLS a connection can be queued later than newConnection, once the handshake is done, so
    // both signals are used. A call that finds the queue empty does nothing.
    connect(m_server, &QTcpServer::newConnection, this, &TestHttpsServer::acceptPending);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this,
            &TestHttpsServer::acceptPending);
    // Port 0 lets the system pick a free port, so servers running side by side do not collide;
    // baseUrl() reports the choice.
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        ADD_FAILURE() << "the test server cannot listen: " << m_server->errorString().toStdString();
        return false;
    }
    return true;
}

QString TestHttpsServer::baseUrl() const {
    return u"%1://127.0.0.1:%2"_s.arg(m_scheme == Scheme::https ? u"https"_s : u"http"_s)
        .arg(m_server ? m_server->serverPort() : 0);
}

// A second call for the same path replaces the answer. The path must equal the request's target
// exactly, query included: "/a" does not answer "/a?x=1".
void TestHttpsServer::serve(const QString& path, const QByteArray& body, Delivery delivery) {
    m_routes.insert(path, {body, delivery, {}});
}

// A location that is not empty is what makes handle() answer 302.
void TestHttpsServer::redirect(const QString& path, const QString& location) {
    m_routes.insert(path, {{}, Delivery::whole, location});
}

void TestHttpsServer::remove(const QString& path) {
    m_routes.remove(path);
}

// One signal may stand for several connections, so the queue is emptied.
void TestHttpsServer::acceptPending() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_sockets.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { handle(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that arrived before readyRead was connected may bring no further signal, so they
        // are handled now.
        if (socket->bytesAvailable() > 0)
            handle(socket);
    }
}

// A request can arrive in pieces; they are gathered per socket until the blank line that ends the
// head.
void TestHttpsServer::handle(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
    // `buffer` refers to the entry removed here and must not be used afterwards; requestLine is a
    // separate value.
    m_buffers.remove(socket);
    const QByteArrayList parts = requestLine.split(' ');
    // "GET /tool.zip HTTP/1.1" gives "/tool.zip". The method is not looked at.
    const QString path = parts.size() >= 2 ? QString::fromUtf8(parts.at(1)) : QString();
    // Noted before the lookup, so paths that end in 404 are listed too.
    m_requested.append(path);

    const auto route = m_routes.constFind(path);
    const bool redirects = route != m_routes.cend() && !route->location.isEmpty();
    const int status = route == m_routes.cend() ? 404 : redirects ? 302 : 200;
    const QByteArray body =
        route == m_routes.cend() ? QByteArray("<h1>Not Found</h1>") : route->body;
    const Delivery delivery = route == m_routes.cend() ? Delivery::whole : route->delivery;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                      "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
    if (redirects)
        head += "Location: " + route->location.toUtf8() + "\r\n";
    // Without a length, the client learns the body's end only from the closing connection. The
    // truncated and stalled modes announce the full size.
    if (delivery != Delivery::noLength)
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "\r\n";

    switch (delivery) {
    case Delivery::whole:
    case Delivery::noLength:
        socket->write(head + body);
        socket->disconnectFromHost(); // after what was written has gone out
        break;
    case Delivery::truncated:
        // For 1000 bytes the head promises 1000, but 500 follow before the close.
        socket->write(head + body.left(body.size() / 2));
        socket->disconnectFromHost();
        break;
    // For 1000 bytes, 250 go out at once and 250 after 300 ms; then nothing more comes and the
    // connection stays open.
    case Delivery::stalled: {
        // A second piece a little later, so the client sees the transfer progress before it
        // stops (clients space their progress reports out in time).
        socket->write(head + body.left(body.size() / 4));
        // The client may hang up within the 300 ms and the socket be deleted, which makes this
        // pointer null.
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(300, this, [guarded, body] {
            if (guarded)
                guarded->write(body.mid(body.size() / 4, body.size() / 4));
        });
        break;
    }
    }
}
