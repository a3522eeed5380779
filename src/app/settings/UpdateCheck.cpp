/*
 * Fetches the update feed over the network and compares it with the running version. start()
 * checks the address, keeps the version and build for later and sends the request; when the reply
 * ends, read() turns its bytes into an Outcome. Refused addresses, network errors and answers
 * alike leave through finish(), so each check that is not replaced by a newer one ends in one
 * finished signal. m_reply doubles as the sign that a check is running.
 */
#include "app/settings/UpdateCheck.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QVersionNumber>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int transferTimeoutMs = 20000;
// 64 KiB, that is 65536 bytes; a reply that grows past it is aborted.
constexpr qint64 largestFeed = 64 * 1024;
} // namespace

UpdateCheck::UpdateCheck(QObject* parent) : QObject(parent) {}

void UpdateCheck::start(const QString& feed, const QString& version, const QString& build) {
    if (m_reply) {
        // Disconnected before abort(), because abort() makes the reply emit finished, and the
        // dropped check would then report an error as if it were the new one's.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (feed.trimmed().isEmpty()) {
        finish({false,
                QCoreApplication::translate(
                    "UpdateCheck",
                    "No update feed is set, so Ovalith has nowhere to look for updates. Enter the "
                    "address of an update feed to check."),
                {}});
        return;
    }
    const QUrl url(feed.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) {
        finish({false,
                QCoreApplication::translate("UpdateCheck",
                                            "The update feed address must be an https:// address."),
                {}});
        return;
    }
    m_version = version;
    m_build = build;
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    if (m_ssl)
        request.setSslConfiguration(*m_ssl);
    m_reply = m_network.get(request);
    QNetworkReply* reply = m_reply;
    // Aborting ends the reply with an error, so an oversized feed reaches the user through the
    // error branch of the finished handler below.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > largestFeed)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // The reply is still emitting its signal here, so it must be deleted later and not
        // directly.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            finish({false,
                    QCoreApplication::translate("UpdateCheck", "Could not check for updates: ") +
                        reply->errorString(),
                    {}});
            return;
        }
        finish(read(reply->readAll(), m_version, m_build));
    });
}

UpdateCheck::Outcome UpdateCheck::read(const QByteArray& document, const QString& version,
                                       const QString& build) {
    // Text that is not JSON, or not an object, gives an empty object here and so ends in the "did
    // not say which version" answer below.
    const QJsonObject feed = QJsonDocument::fromJson(document).object();
    const QString latest = feed.value(u"version"_s).toString();
    const QVersionNumber latestNumber = QVersionNumber::fromString(latest);
    if (latestNumber.isNull())
        return {false,
                QCoreApplication::translate(
                    "UpdateCheck", "The update feed did not say which version is the latest."),
                {}};
    const QJsonValue buildValue = feed.value(u"build"_s);
    // The build may be a JSON number or a string. A missing or unreadable one becomes 0, which the
    // test below does not count as newer.
    const qint64 latestBuild =
        buildValue.isDouble() ? qint64(buildValue.toDouble()) : buildValue.toString().toLongLong();
    // Versions compare number by number, so 1.10 is newer than 1.9. The build decides only between
    // equal versions: with 1.4 build 27 running, a feed naming 1.4 build 28 is newer.
    const int order = QVersionNumber::compare(latestNumber, QVersionNumber::fromString(version));
    const bool newer = order > 0 || (order == 0 && latestBuild > 0 && !build.isEmpty() &&
                                     latestBuild > build.toLongLong());
    if (!newer)
        return {
            false,
            QCoreApplication::translate("UpdateCheck", "You have the latest version of Ovalith."),
            {}};
    QUrl download(feed.value(u"url"_s).toString(), QUrl::StrictMode);
    // An unusable link is dropped, but the new version is still reported.
    if (!download.isValid() || (download.scheme() != u"https" && download.scheme() != u"http"))
        download.clear();
    return {true,
            QCoreApplication::translate("UpdateCheck", "Ovalith %1 is available. You have %2.")
                .arg(latest, version),
            download};
}

void UpdateCheck::finish(const Outcome& outcome) {
    // Cleared before the signal, so a listener sees isRunning() as false and can start another
    // check from its handler.
    m_reply = nullptr;
    emit finished(outcome);
}
