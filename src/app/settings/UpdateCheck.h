#pragma once

#include "settings/Preference.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

namespace prefs {
// The address of the update feed; none by default, so nothing is asked of any server.
inline const Preference<QString> updateFeedURL{"updateFeedURL", {}};
} // namespace prefs

// "Check for Updates": reads the update feed, a small JSON document at an https:// address,
//   {"version": "1.5.0", "build": "212", "url": "https://.../download"}
// ("build" and "url" are optional), and tells the user whether it names a newer version than
// the running one. It never downloads or replaces the program.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        bool newerAvailable = false;
        QString message;
        QUrl downloadUrl;
    };

    explicit UpdateCheck(QObject* parent = nullptr);

    // Starts a check of `feed` against the running `version` and `build`; a check under way is
    // dropped. An empty or unusable address finishes at once.
    void start(const QString& feed, const QString& version, const QString& build);
    bool isRunning() const { return m_reply; }
    // The feed's answer read against the running version.
    static Outcome read(const QByteArray& document, const QString& version, const QString& build);
    // For tests with their own certificate authority.
    void setSslConfiguration(const QSslConfiguration& configuration) { m_ssl = configuration; }

signals:
    void finished(const UpdateCheck::Outcome& outcome);

private:
    void finish(const Outcome& outcome);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    std::optional<QSslConfiguration> m_ssl;
    QString m_version;
    QString m_build;
};
