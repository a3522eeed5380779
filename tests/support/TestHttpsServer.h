#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for download tests, speaking TLS with a certificate
// made by the openssl command at test time (or plain HTTP when asked). It serves fixed bodies
// by path, answers 404 for anything else, and can misbehave on purpose.
class TestHttpsServer : public QObject {
    Q_OBJECT

public:
    enum class Scheme { https, http };
    enum class Delivery {
        whole,     // status, Content-Length, the body
        truncated, // announces the whole length, sends half and closes
        stalled,   // announces the whole length, sends half in two pieces and keeps it open
        noLength,  // no Content-Length: the body ends when the connection closes
    };

    explicit TestHttpsServer(Scheme scheme = Scheme::https, QObject* parent = nullptr);
    ~TestHttpsServer() override;

    // Listens on a free port of 127.0.0.1; false (and a failed test) when it cannot.
    bool start();
    QString baseUrl() const; // "https://127.0.0.1:PORT", no trailing slash

    void serve(const QString& path, const QByteArray& body, Delivery delivery = Delivery::whole);
    void remove(const QString& path);
    // Answers 302 with the given Location.
    void redirect(const QString& path, const QString& location);
    QStringList requestedPaths() const { return m_requested; }

    // The certificate the server presents, and a client configuration that trusts it (the
    // system's own authorities stay trusted and verification stays on).
    static QSslCertificate certificate();
    static QSslConfiguration trustingClientConfiguration();

private:
    struct Route {
        QByteArray body;
        Delivery delivery = Delivery::whole;
        QString location; // a redirect when set
    };
    void acceptPending();
    void handle(QTcpSocket* socket);

    Scheme m_scheme;
    QTcpServer* m_server = nullptr;
    QHash<QString, Route> m_routes;
    QStringList m_requested;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_sockets;
};
